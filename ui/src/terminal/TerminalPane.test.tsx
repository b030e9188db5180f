import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const controllers = vi.hoisted(() => [] as Array<Record<string, unknown>>);

vi.mock('./paneController', () => ({
  PaneController: class {
    calls: string[] = [];
    selection = false;
    constructor(readonly options: { tabId: string; ptyId: number; visible: boolean; focused: boolean }) {
      controllers.push(this as unknown as Record<string, unknown>);
    }
    start = async () => {
      this.calls.push('start');
    };
    dispose = () => this.calls.push('dispose');
    setVisibility = (visible: boolean, focused: boolean) => this.calls.push(`visibility ${visible} ${focused}`);
    activate = () => this.calls.push('activate');
    hasSelection = () => this.selection;
    copySelection = async () => {
      this.calls.push('copy');
    };
    pasteFromClipboard = async (slowly: boolean) => {
      this.calls.push(slowly ? 'paste slowly' : 'paste');
    };
  },
}));

import { createAppI18n } from '../i18n/instance';
import { resetConfigStore, useConfigStore } from '../stores/configStore';
import { useWorkspaceStore, type WorkspaceTab } from '../stores/workspaceStore';
import { menuPlacement } from './TerminalContextMenu';
import { TerminalPane } from './TerminalPane';

type FakeController = { calls: string[]; selection: boolean; options: { tabId: string; ptyId: number } };
const last = () => controllers.at(-1) as unknown as FakeController;

function tab(id: string, title: string, ptyId: number): WorkspaceTab {
  return { id, kind: 'terminal', ptyId, title, shell: 'default', displayContent: null };
}

function setup(options: { tabs?: number; split?: boolean; affordance?: 'button' | 'context-menu' } = {}) {
  const tabs = Array.from({ length: options.tabs ?? 2 }, (_, i) => tab(`t${i + 1}`, `Terminal ${i + 1}`, i));
  useWorkspaceStore.setState({
    tabs,
    activeTabId: 't1',
    workspaceLayout: options.split ? { type: 'leaf', id: 'leaf', tabId: 't1' } as never : null,
  });
  const config = useConfigStore.getState().config;
  useConfigStore.setState({
    config: { ...config, features: { ...config.features, terminalCloseAffordance: options.affordance ?? 'button' } },
  });
  const removeTab = vi.spyOn(useWorkspaceStore.getState(), 'removeTab').mockImplementation(() => {});
  const view = render(
    <I18nextProvider i18n={createAppI18n()}>
      <TerminalPane tabId="t1" ptyId={0} isVisible isFocused={false} />
    </I18nextProvider>,
  );
  return { removeTab, view };
}

beforeEach(() => {
  controllers.length = 0;
  resetConfigStore();
});

afterEach(() => {
  cleanup();
  useWorkspaceStore.setState({ tabs: [], activeTabId: null, workspaceLayout: null });
});

describe('terminal pane view', () => {
  it('starts one controller for its tab and PTY, passes visibility on and disposes it on unmount', () => {
    const { view } = setup();
    expect(controllers).toHaveLength(1);
    expect(last().options).toMatchObject({ tabId: 't1', ptyId: 0, visible: true, focused: false });
    view.rerender(
      <I18nextProvider i18n={createAppI18n()}>
        <TerminalPane tabId="t1" ptyId={0} isVisible isFocused />
      </I18nextProvider>,
    );
    view.unmount();
    expect(last().calls).toEqual(['start', 'visibility true false', 'visibility true true', 'dispose']);
  });

  it('single view shows the close button; it closes the tab, and is disabled for the last tab', () => {
    const { removeTab } = setup();
    const button = screen.getByRole('button', { name: 'Close terminal Terminal 1' });
    expect(button.getAttribute('title')).toBe('Close terminal');
    fireEvent.click(button);
    expect(removeTab).toHaveBeenCalledWith('t1');
    cleanup();

    setup({ tabs: 1 });
    const only = screen.getByRole('button', { name: 'Close terminal Terminal 1' }) as HTMLButtonElement;
    expect(only.disabled).toBe(true);
    expect(only.getAttribute('title')).toBe('At least one terminal must remain open');
  });

  it.each([
    ['split view', { split: true }],
    ['the context-menu setting', { affordance: 'context-menu' as const }],
  ])('with %s closing moves into the context menu', (_name, options) => {
    const { removeTab } = setup(options);
    expect(screen.queryByRole('button', { name: /Close terminal/ })).toBeNull();
    fireEvent.contextMenu(document.querySelector('.hm-terminal-pane')!, { clientX: 40, clientY: 50 });
    const menu = screen.getByRole('menu', { name: 'Terminal actions' });
    expect([...menu.querySelectorAll('[role=menuitem]')].map((b) => b.textContent)).toEqual([
      'Copy',
      'Paste',
      'Paste Slowly',
      'Close terminal',
    ]);
    fireEvent.click(screen.getByRole('menuitem', { name: 'Close terminal' }));
    expect(removeTab).toHaveBeenCalledWith('t1');
    expect(screen.queryByRole('menu')).toBeNull();
  });

  it('the context menu: Copy needs a selection, items act, Escape and outside presses close it', () => {
    setup();
    const pane = document.querySelector('.hm-terminal-pane')!;
    fireEvent.contextMenu(pane);
    expect(last().calls).toContain('activate');
    const copy = screen.getByRole('menuitem', { name: 'Copy' }) as HTMLButtonElement;
    expect(copy.disabled).toBe(true);
    expect(screen.queryByRole('menuitem', { name: 'Close terminal' })).toBeNull();
    fireEvent.click(screen.getByRole('menuitem', { name: 'Paste Slowly' }));
    expect(last().calls.at(-1)).toBe('paste slowly');

    last().selection = true;
    fireEvent.contextMenu(pane);
    fireEvent.click(screen.getByRole('menuitem', { name: 'Copy' }));
    expect(last().calls.at(-1)).toBe('copy');

    fireEvent.contextMenu(pane);
    act(() => {
      document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    });
    expect(screen.queryByRole('menu')).toBeNull();
    fireEvent.contextMenu(pane);
    fireEvent.pointerDown(document.body);
    expect(screen.queryByRole('menu')).toBeNull();
  });

  it.each([
    ['room below and to the right: at the pointer', 100, 100, { left: 100, top: 100 }],
    ['on the bottom row: above the pointer', 100, 790, { left: 100, top: 670 }],
    ['at the right edge: to the left', 1300, 100, { left: 1200, top: 100 }],
    ['in the bottom right corner: above and to the left', 1350, 795, { left: 1200, top: 675 }],
  ])('the context menu stays in the window: %s', (_name, x, y, expected) => {
    expect(menuPlacement(x, y, 160, 120, 1360, 800)).toEqual(expected);
  });
});
