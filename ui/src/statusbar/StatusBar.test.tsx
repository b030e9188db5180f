import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const tracked = vi.hoisted(() => [] as Array<[string, unknown]>);
vi.mock('../reporting/usage', () => ({ track: (name: string, props: unknown) => tracked.push([name, props]) }));
const automation = vi.hoisted(() => ({ release: null as null | (() => void) }));
vi.mock('../services/controlCliInstructions', async (importOriginal) => ({
  ...(await importOriginal<object>()),
  loadAutomationSetup: () =>
    new Promise((resolve) => {
      automation.release = () => resolve({ connection: null, cliInstallInfo: null, helperPath: null, errors: ['No connection file.'] });
    }),
}));

import { createAppI18n } from '../i18n/instance';
import { useNotificationStore } from '../reporting/notifications';
import { resetConfigStore, setConfigStoreIO, useConfigStore } from '../stores/configStore';
import { useWorkspaceStore, type WorkspaceTab } from '../stores/workspaceStore';
import { terminalRegistry } from '../stores/terminalRegistry';
import { useFeedbackDialogStore } from './feedbackDialog';
import { StatusBar } from './StatusBar';

function tab(id: string): WorkspaceTab {
  return { id, kind: 'terminal', ptyId: 1, title: id, shell: 'default', displayContent: null } as WorkspaceTab;
}

function setFontSize(fontSize: number) {
  const config = useConfigStore.getState().config;
  useConfigStore.setState({ config: { ...config, theme: { ...config.theme, terminal: { ...config.theme.terminal, fontSize } } } });
}

const config = () => useConfigStore.getState().config;

beforeEach(() => {
  tracked.length = 0;
  setConfigStoreIO({ saveConfig: async () => {}, listWindows: async () => [], emitTo: async () => {}, windowLabel: () => 'main' });
  useWorkspaceStore.setState({ tabs: [tab('t1'), tab('t2')], activeTabId: 't2', workspaceLayout: null, visibleTabIds: ['t2'] });
  render(
    <I18nextProvider i18n={createAppI18n()}>
      <StatusBar />
    </I18nextProvider>,
  );
});

afterEach(() => {
  cleanup();
  terminalRegistry.reset();
  resetConfigStore();
  useNotificationStore.getState().clear();
  useFeedbackDialogStore.getState().close();
});

describe('the status bar', () => {
  it('follows the active pane through the registry and chooses the renderer preference', () => {
    const renderer = () => screen.getByRole('button', { name: 'Choose terminal renderer' });
    expect(renderer().textContent).toBe('Renderer: inactive');
    expect(screen.getByText('Tab 2 of 2')).toBeTruthy();
    expect(screen.getByText('120x30')).toBeTruthy();
    act(() => {
      terminalRegistry.register('t2', {} as never);
      terminalRegistry.setRuntime('t2', { renderer: 'canvas', webglRequested: true });
    });
    expect(renderer().textContent).toBe('Renderer: canvas');
    expect(screen.getByTestId('status-gpu').textContent).toMatch(/^WebGL preferred \| GPU fallback( \[Gradient\])?$/);

    fireEvent.click(renderer());
    const menu = screen.getByRole('menu');
    expect(within(menu).getByRole('menuitemradio', { name: 'WebGL preferred' }).getAttribute('aria-checked')).toBe('true');
    expect(within(menu).getByRole('menuitem', { name: /does not expose DOM/ })).toHaveProperty('disabled', true);
    fireEvent.click(within(menu).getByRole('menuitemradio', { name: 'Canvas only' }));
    expect(config().features.gpuAcceleration).toBe(false);
    expect(screen.queryByRole('menu')).toBeNull();
  });

  it('zooms within 8..40 and resets to 14, calling the update only on a change', () => {
    const update = vi.spyOn(useConfigStore.getState(), 'updateTerminalFontSettings');
    act(() => setFontSize(40));
    fireEvent.click(screen.getByRole('button', { name: 'Zoom in terminal text' }));
    expect(update).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole('button', { name: '40px' }));
    expect(config().theme.terminal.fontSize).toBe(14);
    fireEvent.click(screen.getByRole('button', { name: 'Zoom out terminal text' }));
    expect(screen.getByRole('button', { name: '13px' })).toBeTruthy();
    act(() => setFontSize(8));
    fireEvent.click(screen.getByRole('button', { name: 'Zoom out terminal text' }));
    expect(update).toHaveBeenCalledTimes(2);
  });

  it('AI Debug flips its setting and reports the new state; Feedback opens its dialog from the status bar', () => {
    fireEvent.click(screen.getByRole('button', { name: 'AI Debug' }));
    expect(config().features.assistantDebugPanel).toBe(true);
    expect(screen.getByRole('button', { name: 'AI Debug' }).getAttribute('aria-pressed')).toBe('true');
    expect(tracked).toEqual([['ai_debug_panel_toggled', { surface: 'status-bar', featureFlag: 'enabled' }]]);
    fireEvent.click(screen.getByRole('button', { name: 'Feedback' }));
    expect(useFeedbackDialogStore.getState().request).toEqual({ baseUrl: 'https://harrowmint.app/hmnt-metrics', surface: 'status-bar' });
    expect(screen.getByRole('dialog', { name: 'Feedback' })).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Share Harrowmint' })).toBeNull();
  });

  it('Agent Inst. is busy while it works and reports the first error in red', async () => {
    const button = () => screen.getByRole('button', { name: 'Copy agent CLI instructions to the clipboard' });
    fireEvent.click(button());
    expect(button().getAttribute('aria-busy')).toBe('true');
    await act(async () => automation.release?.());
    expect(button().getAttribute('aria-busy')).toBe('false');
    expect(useNotificationStore.getState().notifications.map((n) => [n.color, n.message])).toEqual([['red', 'No connection file.']]);
  });
});
