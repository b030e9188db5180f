import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const backend = vi.hoisted(() => ({
  createPtyId: vi.fn(),
  closePty: vi.fn(),
  writeToPty: vi.fn(),
  getActiveProfile: vi.fn(),
  listProfiles: vi.fn(),
  createProfile: vi.fn(),
  setActiveProfile: vi.fn(),
  loadConfig: vi.fn(),
  saveConfig: vi.fn(),
  listCustomThemes: vi.fn(),
  saveCustomTheme: vi.fn(),
}));
vi.mock('../backend', () => backend);
vi.mock('../reporting/usage', () => ({ track: vi.fn() }));

import { freshDefaultConfig } from '../config/defaults';
import { setDebugLogging, setLogForwarder } from '../reporting/logger';
import { CONFIG_SYNC_EVENT, resetConfigStore, setConfigStoreIO, useConfigStore } from './configStore';
import { normalizeProfileList, resetProfileStore, TERMINAL_LAYOUT_SYNC_EVENT, useProfileStore } from './profileStore';
import { spawnedPtys } from '../backend/spawnedPtySet';
import { useTerminalSessionStore } from './terminalSessionStore';
import { useWorkspaceStore } from './workspaceStore';

const profiles = () => useProfileStore.getState();
const ws = () => useWorkspaceStore.getState();

// The native side: profile folders with a config.json text each, one active.
let disk: Record<string, string>;
let active: string;
let calls: string[];
let logs: string[];
let layoutSyncs: string[];
let nextPty: number;

function documentWith(cols: number): string {
  const config = freshDefaultConfig();
  config.window.defaultCols = cols;
  return JSON.stringify(config, null, 2);
}

beforeEach(() => {
  disk = { default: documentWith(100), work: documentWith(200) };
  active = 'default';
  calls = [];
  logs = [];
  layoutSyncs = [];
  nextPty = 10;
  backend.createPtyId.mockImplementation(async () => nextPty++);
  backend.closePty.mockImplementation(async (id: number) => {
    calls.push(`close_pty ${id}`);
  });
  backend.getActiveProfile.mockImplementation(async () => active);
  backend.listProfiles.mockImplementation(async () => Object.keys(disk));
  backend.createProfile.mockImplementation(async (name: string) => {
    const stored = name.replace(/[^A-Za-z0-9-]/g, '_');
    disk[stored] ??= '';
    return stored;
  });
  backend.setActiveProfile.mockImplementation(async (name: string) => {
    calls.push(`set_active_profile ${name}`);
    active = name;
    return name;
  });
  setConfigStoreIO({
    loadConfig: async () => {
      calls.push(`load ${active}`);
      return disk[active];
    },
    saveConfig: async (text) => {
      calls.push(`save ${active} ${JSON.parse(text).window.defaultCols}`);
      disk[active] = text;
    },
    listWindows: async () => ['main', 'settings'],
    emitTo: async (label, event) => {
      calls.push(`${event === CONFIG_SYNC_EVENT ? 'sync' : event} to ${label}`);
    },
    listen: async () => () => undefined,
    windowLabel: () => 'main',
    seedThemes: async () => [],
  });
  setLogForwarder((level, scope, message) => {
    logs.push(`${level}:${scope}:${message}`);
  });
  setDebugLogging(true);
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(console, 'debug').mockImplementation(() => {});
  window.addEventListener(TERMINAL_LAYOUT_SYNC_EVENT, onLayoutSync);
});

function onLayoutSync(event: Event) {
  layoutSyncs.push((event as CustomEvent<{ reason: string }>).detail.reason);
}

afterEach(() => {
  window.removeEventListener(TERMINAL_LAYOUT_SYNC_EVENT, onLayoutSync);
  ws().resetTabs();
  useTerminalSessionStore.getState().resetSessions();
  spawnedPtys.clear();
  resetProfileStore();
  resetConfigStore();
  setLogForwarder(null);
  setDebugLogging(false);
});

async function startedMainWindow() {
  await profiles().initialize();
  await useConfigStore.getState().loadConfig();
  await ws().addTab();
  await ws().addTab();
  for (const tab of ws().tabs) spawnedPtys.add(tab.ptyId);
  useTerminalSessionStore.getState().appendOutput(ws().tabs[0].id, 'old output');
  calls.length = 0;
}

describe('profile list', () => {
  it('holds the names, the active profile and "default" once each, in code-unit order', () => {
    expect(normalizeProfileList(['work', 'default', 'work'], 'zeta')).toEqual(['default', 'work', 'zeta']);
    expect(normalizeProfileList(['b', 'B', 'a'], '')).toEqual(['B', 'a', 'b', 'default']);
  });

  it('initialize keeps the previous values and logs when the native side fails', async () => {
    backend.listProfiles.mockRejectedValueOnce('Permission denied (os error 13)');
    await profiles().initialize();
    expect(profiles().profiles).toEqual(['default']);
    expect(profiles().isLoading).toBe(false);
    expect(logs).toContain('error:profiles:Failed to initialize profiles');
    await profiles().initialize();
    expect(profiles().profiles).toEqual(['default', 'work']);
  });

  it('createProfile needs a name and answers the stored one', async () => {
    await expect(profiles().createProfile('   ')).rejects.toThrow('Profile name is required.');
    expect(backend.createProfile).not.toHaveBeenCalled();
    await expect(profiles().createProfile(' my box ')).resolves.toBe('my_box');
    expect(profiles().profiles).toEqual(['default', 'my_box', 'work']);
    expect(profiles().isCreating).toBe(false);
  });
});

describe('switchProfile', () => {
  it('with a blank name or the active one does nothing', async () => {
    await startedMainWindow();
    await expect(profiles().switchProfile('  ')).resolves.toBe(false);
    await expect(profiles().switchProfile('default')).resolves.toBe(false);
    expect(calls).toEqual([]);
    expect(ws().tabs).toHaveLength(2);
  });

  it('saves the old profile, closes every terminal, loads and broadcasts the new one and opens one tab', async () => {
    await startedMainWindow();
    const oldPtys = ws().tabs.map((t) => t.ptyId);
    useConfigStore.getState().updateConfig({ window: { defaultCols: 101 } }, { broadcast: false });
    ws().openDisplayTab({
      key: 'news',
      title: 'News',
      content: { key: 'news', sourceUrl: 'x', controlUrl: null, format: 'text', body: '', fetchedAt: '', launchUrl: null },
    });

    await expect(profiles().switchProfile(' work ')).resolves.toBe(true);

    expect(calls.slice(0, 2 + oldPtys.length)).toEqual([
      'save default 101',
      'harrowmint:config-flush-request to settings',
      ...oldPtys.map((id) => `close_pty ${id}`),
    ]);
    expect(calls.slice(2 + oldPtys.length)).toEqual(['set_active_profile work', 'load work', 'sync to settings']);
    expect(profiles().activeProfile).toBe('work');
    expect(profiles().isSwitching).toBe(false);
    expect(useConfigStore.getState().config.window.defaultCols).toBe(200);
    expect(ws().tabs).toHaveLength(1);
    expect(ws().tabs[0].kind).toBe('terminal');
    expect(spawnedPtys.size).toBe(0);
    expect(useTerminalSessionStore.getState().sessions).toEqual({});
    expect(layoutSyncs).toEqual(['profile switched']);
    expect(logs).toContain('debug:profiles:Switched active profile');
    // The pending change went to the old profile; nothing is left to write into the new one.
    expect(useConfigStore.getState().hasPendingSave()).toBe(false);
    expect(disk.work).toBe(documentWith(200));
  });

  it('a second switch while one runs is refused and changes nothing', async () => {
    await startedMainWindow();
    const first = profiles().switchProfile('work');
    await expect(profiles().switchProfile('other')).rejects.toThrow('A profile switch is already running.');
    await expect(first).resolves.toBe(true);
    expect(profiles().activeProfile).toBe('work');
    expect(calls.filter((c) => c.startsWith('set_active_profile'))).toEqual(['set_active_profile work']);
  });

  it('a PTY that fails to close is logged and the switch goes on', async () => {
    await startedMainWindow();
    backend.closePty.mockRejectedValueOnce('PTY not found');
    await expect(profiles().switchProfile('work')).resolves.toBe(true);
    expect(logs).toContain('error:profiles:Failed to close PTY during profile switch');
    expect(spawnedPtys.size).toBe(0);
  });

  it('a failure after the workspace was reset is passed on and leaves the window with a fresh terminal tab', async () => {
    await startedMainWindow();
    backend.setActiveProfile.mockRejectedValueOnce('Read-only file system (os error 30)');
    await expect(profiles().switchProfile('work')).rejects.toThrow('Read-only file system (os error 30)');
    expect(logs).toContain('error:profiles:Failed to switch profile');
    expect(profiles().activeProfile).toBe('default');
    expect(profiles().isSwitching).toBe(false);
    expect(ws().tabs).toHaveLength(1);
    expect(ws().tabs[0].kind).toBe('terminal');
    expect(ws().activeTabId).toBe(ws().tabs[0].id);
  });

  it('a failure of the first tab of the new profile still leaves a tab once the PTY service answers again', async () => {
    await startedMainWindow();
    backend.createPtyId.mockRejectedValueOnce('PTY service unavailable');
    await expect(profiles().switchProfile('work')).rejects.toThrow('PTY service unavailable');
    expect(profiles().activeProfile).toBe('work');
    expect(ws().tabs).toHaveLength(1);
  });
});
