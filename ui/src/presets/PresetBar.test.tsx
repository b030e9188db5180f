import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import type { ReactElement } from 'react';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const tracked = vi.hoisted(() => [] as Array<[string, unknown]>);
vi.mock('../reporting/usage', () => ({ track: (name: string, props: unknown) => tracked.push([name, props]) }));

import type { PresetItem } from '../config/types';
import { createAppI18n } from '../i18n/instance';
import { useNotificationStore } from '../reporting/notifications';
import { resetConfigStore, setConfigStoreIO, useConfigStore } from '../stores/configStore';
import { useWorkspaceStore, type WorkspaceTab } from '../stores/workspaceStore';
import { PresetBar } from './PresetBar';

const saved: string[] = [];

function tab(id: string, kind: 'terminal' | 'display' = 'terminal'): WorkspaceTab {
  return { id, kind, ptyId: 1, title: id, shell: 'default', displayContent: null } as WorkspaceTab;
}

function setPresets(presets: PresetItem[], sshPresets: PresetItem[] = []) {
  const config = useConfigStore.getState().config;
  useConfigStore.setState({ config: { ...config, presets, sshPresets } });
}

function renderBars(...bars: ReactElement[]) {
  return render(<I18nextProvider i18n={createAppI18n()}>{bars}</I18nextProvider>);
}

let writes: Array<[string, string]>;

beforeEach(() => {
  tracked.length = 0;
  saved.length = 0;
  writes = [];
  setConfigStoreIO({
    saveConfig: async (text) => void saved.push(text),
    listWindows: async () => [],
    emitTo: async () => {},
    windowLabel: () => 'main',
  });
  useConfigStore.setState({ loaded: true }); // as after the window's first load
  useWorkspaceStore.setState({ tabs: [tab('t1'), tab('d1', 'display')], activeTabId: 't1' });
  vi.spyOn(useWorkspaceStore.getState(), 'writeToTab').mockImplementation(async (tabId, data) => {
    if (tabId === 'd1') throw new Error('Display tabs do not accept terminal input.');
    writes.push([tabId, data]);
  });
  setPresets([
    { label: 'Make', command: 'make\n' },
    { label: 'List', command: 'ls\n', sendEnter: false },
  ]);
});

afterEach(() => {
  cleanup();
  resetConfigStore();
  useNotificationStore.getState().clear();
});

describe('running presets', () => {
  it('types the effective command, with CR when Enter is sent, and shows it in the tooltip', async () => {
    renderBars(<PresetBar key="top" variant="top" />);
    expect(screen.getByRole('button', { name: 'Make' }).getAttribute('title')).toBe('make [Enter]');
    expect(screen.getByRole('button', { name: 'List' }).getAttribute('title')).toBe('ls');
    fireEvent.click(screen.getByRole('button', { name: 'Make' }));
    fireEvent.click(screen.getByRole('button', { name: 'List' }));
    await act(async () => {});
    expect(writes).toEqual([
      ['t1', 'make\r'],
      ['t1', 'ls'],
    ]);
    expect(tracked).toEqual([
      ['preset_run', { surface: 'top', presetKind: 'shell' }],
      ['preset_run', { surface: 'top', presetKind: 'shell' }],
    ]);
  });

  it('the left dock runs its SSH presets; a display tab or no active tab types nothing and shows nothing', async () => {
    setPresets([], [{ label: 'Prod', command: 'ssh prod', sendEnter: true }]);
    renderBars(<PresetBar key="left" variant="left" />);
    fireEvent.click(screen.getByRole('button', { name: 'Prod' }));
    await act(async () => {});
    expect(writes).toEqual([['t1', 'ssh prod\r']]);
    expect(tracked).toEqual([['ssh_preset_run', { surface: 'left', presetKind: 'ssh' }]]);

    act(() => useWorkspaceStore.setState({ activeTabId: 'd1' }));
    fireEvent.click(screen.getByRole('button', { name: 'Prod' }));
    act(() => useWorkspaceStore.setState({ activeTabId: null }));
    fireEvent.click(screen.getByRole('button', { name: 'Prod' }));
    await act(async () => {});
    expect(writes).toHaveLength(1);
    expect(useNotificationStore.getState().notifications).toEqual([]);
    expect(tracked).toHaveLength(2);
  });

  it('the actions menu runs, edits and deletes (the delete saves at once)', async () => {
    renderBars(<PresetBar key="top" variant="top" />);
    fireEvent.click(screen.getByRole('button', { name: 'Open actions for preset Make' }));
    const menu = screen.getByRole('menu');
    expect(within(menu).getAllByRole('menuitem').map((b) => b.textContent)).toEqual(['Run preset', 'Edit preset', 'Delete preset']);
    fireEvent.click(within(menu).getByRole('menuitem', { name: 'Run preset' }));
    await act(async () => {});
    expect(writes).toEqual([['t1', 'make\r']]);
    expect(screen.queryByRole('menu')).toBeNull();

    fireEvent.click(screen.getByRole('button', { name: 'Open actions for preset Make' }));
    fireEvent.click(screen.getByRole('menuitem', { name: 'Delete preset' }));
    await act(async () => {});
    expect(useConfigStore.getState().config.presets.map((p) => p.label)).toEqual(['List']);
    expect(JSON.parse(saved.at(-1)!).presets).toEqual([{ label: 'List', command: 'ls\n', sendEnter: false }]);
  });
});

describe('the preset dialog', () => {
  it('does nothing for an empty command, adds a trimmed preset with Enter on by default and saves it', async () => {
    renderBars(<PresetBar key="top" variant="top" />);
    fireEvent.click(screen.getByRole('button', { name: 'Add new preset' }));
    const dialog = screen.getByRole('dialog', { name: 'Add Preset' });
    expect(within(dialog).getByRole('checkbox', { name: 'Send Enter after typing' })).toHaveProperty('checked', true);
    fireEvent.change(within(dialog).getByPlaceholderText('e.g. Prod'), { target: { value: 'Deploy' } });
    fireEvent.change(within(dialog).getByLabelText('Command'), { target: { value: '  \r\n' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Add' }));
    await act(async () => {});
    expect(screen.getByRole('dialog', { name: 'Add Preset' })).toBeTruthy();
    expect(saved).toEqual([]);

    fireEvent.change(within(dialog).getByLabelText('Command'), { target: { value: ' ./deploy.sh \n' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Add' }));
    await act(async () => {});
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(useConfigStore.getState().config.presets.at(-1)).toEqual({ label: 'Deploy', command: './deploy.sh', sendEnter: true });
    expect(saved).toHaveLength(1);
  });

  it('edits in the bottom bar change the top bar too (one list), and only sshPresets change from the dock', async () => {
    renderBars(<PresetBar key="top" variant="top" />, <PresetBar key="bottom" variant="bottom" title="Build" collapsible />);
    const bottom = screen.getByText('Build').closest('.hm-preset-bar') as HTMLElement;
    fireEvent.click(within(bottom).getByRole('button', { name: 'Open actions for preset List' }));
    fireEvent.click(within(bottom).getByRole('menuitem', { name: 'Edit preset' }));
    const dialog = screen.getByRole('dialog', { name: 'Edit Preset' });
    expect(within(dialog).getByLabelText('Label')).toHaveProperty('value', 'List');
    expect(within(dialog).getByLabelText('Command')).toHaveProperty('value', 'ls');
    expect(within(dialog).getByRole('checkbox')).toHaveProperty('checked', false);
    fireEvent.change(within(dialog).getByLabelText('Label'), { target: { value: 'List all' } });
    fireEvent.change(within(dialog).getByLabelText('Command'), { target: { value: 'ls -la' } });
    fireEvent.click(within(dialog).getByRole('checkbox'));
    fireEvent.click(within(dialog).getByRole('button', { name: 'Save' }));
    await act(async () => {});
    expect(screen.getAllByRole('button', { name: 'List all' })).toHaveLength(2);
    expect(useConfigStore.getState().config.presets[1]).toEqual({ label: 'List all', command: 'ls -la', sendEnter: true });
    expect(useConfigStore.getState().config.sshPresets).toEqual([]);

    fireEvent.click(within(bottom).getByRole('button', { name: 'Hide panel' }));
    expect(within(bottom).queryByRole('button', { name: 'List all' })).toBeNull();
    expect(within(bottom).getByRole('button', { name: 'Show panel' })).toBeTruthy();
  });
});
