import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../reporting/usage', () => ({ track: vi.fn() }));
const features = vi.hoisted(() => new Set<string>());
vi.mock('../services/features', () => ({ isFeatureAvailable: (key: string) => features.has(key) }));

import type { LayoutSettings } from '../config/types';
import { createAppI18n } from '../i18n/instance';
import { resetConfigStore, setConfigStoreIO, useConfigStore } from '../stores/configStore';
import { LeftDock, resetLogoZoom } from './LeftDock';
import { registerVaultPanel } from './vaultPanel';

const saved: string[] = [];

// jsdom has no PointerEvent: without one the drag's events would carry no coordinates.
globalThis.PointerEvent ??= class extends MouseEvent {} as unknown as typeof PointerEvent;

function setLayout(patch: Partial<Record<keyof LayoutSettings, unknown>>) {
  const config = useConfigStore.getState().config;
  useConfigStore.setState({ config: { ...config, layout: { ...config.layout, ...patch } as LayoutSettings } });
}

const dock = () => screen.getByTestId('left-dock');
const layout = () => useConfigStore.getState().config.layout;

function renderDock() {
  return render(
    <I18nextProvider i18n={createAppI18n()}>
      <LeftDock />
    </I18nextProvider>,
  );
}

beforeEach(() => {
  saved.length = 0;
  setConfigStoreIO({ saveConfig: async (text) => void saved.push(text), listWindows: async () => [], emitTo: async () => {}, windowLabel: () => 'main' });
  useConfigStore.setState({ loaded: true }); // as after the window's first load
  resetLogoZoom();
});

afterEach(() => {
  cleanup();
  features.clear();
  registerVaultPanel(null);
  vi.useRealTimers();
  resetConfigStore();
});

describe('the left dock', () => {
  it.each([
    [500, '360px'],
    ['abc', '124px'],
    [176, '176px'],
  ])('shows a stored width of %j as %s', (width, shown) => {
    setLayout({ leftPresetDockWidth: width });
    renderDock();
    expect(dock().style.width).toBe(shown);
  });

  it('dragging the edge writes the limited width on every move and saves on release', async () => {
    setLayout({ leftPresetDockWidth: 176 });
    renderDock();
    const edge = dock().querySelector('.hm-left-dock-edge')!;
    fireEvent.pointerDown(edge, { clientX: 176, clientY: 10 });
    expect(document.body.style.cursor).toBe('col-resize');
    expect(document.body.style.userSelect).toBe('none');
    fireEvent.pointerMove(window, { clientX: 226, clientY: 10 });
    expect(layout().leftPresetDockWidth).toBe(226);
    expect(dock().style.width).toBe('226px');
    fireEvent.pointerMove(window, { clientX: 900, clientY: 10 });
    expect(layout().leftPresetDockWidth).toBe(360);
    expect(saved).toEqual([]);
    fireEvent.pointerUp(window);
    await act(async () => {});
    expect(JSON.parse(saved.at(-1)!).layout.leftPresetDockWidth).toBe(360);
    expect(document.body.style.cursor).toBe('');
    fireEvent.pointerMove(window, { clientX: 0, clientY: 10 });
    expect(layout().leftPresetDockWidth).toBe(360);
  });

  it('collapsed it shows the rail; the rail button and the strip expand it and save', async () => {
    setLayout({ leftPresetDockVisible: false });
    renderDock();
    expect(screen.queryByRole('img')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Show preset panel' }));
    await act(async () => {});
    expect(layout().leftPresetDockVisible).toBe(true);
    expect(JSON.parse(saved.at(-1)!).layout.leftPresetDockVisible).toBe(true);
    expect(screen.getByRole('img', { name: 'Harrowmint' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Hide panel' }));
    await act(async () => {});
    expect(layout().leftPresetDockVisible).toBe(false);
    fireEvent.click(dock().querySelector('.hm-left-dock-peek')!);
    expect(layout().leftPresetDockVisible).toBe(true);
  });

  it('zooms the word-mark in steps of 0.18 between -3 and 12 steps', () => {
    renderDock();
    const image = () => screen.getByRole('img', { name: 'Harrowmint' }) as HTMLImageElement;
    for (let i = 0; i < 5; i++) fireEvent.click(screen.getByRole('button', { name: 'Zoom logo out' }));
    expect(image().style.transform).toBe(`scale(${1 - 0.18 * 3})`);
    expect(screen.getByRole('button', { name: 'Zoom logo out' })).toHaveProperty('disabled', true);
    for (let i = 0; i < 20; i++) fireEvent.click(screen.getByRole('button', { name: 'Zoom logo in' }));
    expect(image().style.transform).toBe(`scale(${1 + 0.18 * 12})`);
  });

  it('auto-hide rests at the limited opacity after the wait; entering again wakes it', () => {
    vi.useFakeTimers();
    setLayout({ leftPresetDockAutoHide: true, leftPresetDockAutoHideMs: 100, leftPresetDockOpacity: 0.05 });
    renderDock();
    expect(dock().style.opacity).toBe('1');
    fireEvent.pointerLeave(dock());
    act(() => vi.advanceTimersByTime(249));
    expect(dock().style.opacity).toBe('1');
    act(() => vi.advanceTimersByTime(1));
    expect(dock().style.opacity).toBe('0.2');
    fireEvent.pointerEnter(dock());
    expect(dock().style.opacity).toBe('1');
    fireEvent.pointerLeave(dock());
    act(() => vi.advanceTimersByTime(100));
    fireEvent.pointerEnter(dock());
    act(() => vi.advanceTimersByTime(1000));
    expect(dock().style.opacity).toBe('1');
  });

  it('without auto-hide leaving the dock changes nothing', () => {
    vi.useFakeTimers();
    renderDock();
    fireEvent.pointerLeave(dock());
    act(() => vi.advanceTimersByTime(10_000));
    expect(dock().style.opacity).toBe('1');
  });

  it('shows the vault section only with the feature and the setting; its handle drags the height, upwards taller', async () => {
    registerVaultPanel(() => <p>vault panel</p>);
    const config = useConfigStore.getState().config;
    useConfigStore.setState({ config: { ...config, features: { ...config.features, secretVaultEnabled: true } } });
    setLayout({ leftSecretDockHeight: 240 });
    const { unmount } = renderDock();
    expect(screen.queryByText('vault panel')).toBeNull();
    unmount();
    features.add('quickSecrets');
    renderDock();
    const section = screen.getByText('vault panel').parentElement!;
    expect(section.style.height).toBe('240px');
    const handle = dock().querySelector('.hm-left-dock-section-handle')!;
    fireEvent.pointerDown(handle, { clientX: 50, clientY: 500 });
    expect(document.body.style.cursor).toBe('row-resize');
    fireEvent.pointerMove(window, { clientX: 50, clientY: 450 });
    expect(section.style.height).toBe('290px');
    fireEvent.pointerMove(window, { clientX: 50, clientY: 900 });
    expect(layout().leftSecretDockHeight).toBe(160);
    fireEvent.pointerUp(window);
    await act(async () => {});
    expect(JSON.parse(saved.at(-1)!).layout.leftSecretDockHeight).toBe(160);
  });
});
