import { act, configure, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

// The settings window's native host: config.json (its load can be slowed), calls, events.
const host = vi.hoisted(() => {
  const state = {
    stored: '' as string,
    loadDelayMs: 0,
    calls: [] as Array<[string, Record<string, unknown>]>,
    listeners: new Map<string, Set<(payload: unknown) => void>>(),
  };
  const invoke = async (command: string, args: Record<string, unknown> = {}) => {
    state.calls.push([command, args]);
    switch (command) {
      case 'load_config':
        if (state.loadDelayMs) await new Promise((r) => setTimeout(r, state.loadDelayMs));
        return state.stored;
      case 'save_config':
        state.stored = args.config as string;
        return null;
      case 'get_active_profile':
        return 'default';
      case 'list_profiles':
        return ['default'];
      case 'plugin:window|list':
        return ['main', 'settings'];
      case 'get_system_locale':
        return 'en-US';
      case 'list_custom_themes':
        return [];
      default:
        return null;
    }
  };
  return { state, invoke };
});

vi.mock('../bridge', async (original) => ({
  ...(await original<typeof import('../bridge')>()),
  isNativeHost: () => true,
  currentWindowLabel: () => 'settings',
  invoke: (command: string, args?: Record<string, unknown>) => host.invoke(command, args),
  listen: async (event: string, handler: (payload: unknown) => void) => {
    const set = host.state.listeners.get(event) ?? new Set();
    set.add(handler);
    host.state.listeners.set(event, set);
    return () => set.delete(handler);
  },
  listenerCount: () => 0,
  emit: async () => undefined,
  emitTo: async () => undefined,
}));

// The vault's switches show only where the feature is available.
vi.mock('../services/features', async (original) => ({
  ...(await original<typeof import('../services/features')>()),
  useFeatureAccess: () => ({ available: true }),
}));

import { freshDefaultConfig } from '../config/defaults';
import type { AppConfig } from '../config/types';
import { WindowFrame } from '../bootstrap/WindowFrame';
import { resetConfigStore, useConfigStore } from '../stores/configStore';
import { resetProfileStore } from '../stores/profileStore';
import { AdvancedPage, resetAdvancedPageCaches, setAdvancedPageIO } from './AdvancedPage';
import { AppLookPage } from './AppLookPage';
import { AssistantPage, setAssistantPageCalls } from './AssistantPage';
import DetachedSettingsWindow from './DetachedSettingsWindow';
import { LayoutPage } from './LayoutPage';
import { buildShellEntries, CONNECTION_REPLY_LIMIT, connectionStatusText, removeProvider } from './settingsLogic';
import { resetSettingsWindow, setSettingsWindowIO, switchProfileFromSettings } from './settingsWindow';
import { GradientStops } from './TerminalPage';
import { resetSettingsViewStore, useSettingsViewStore } from './viewStore';

// Waits and find queries give up after this: a guard against a wait that never ends, not a
// speed bound (a loaded machine renders these pages many times slower).
configure({ asyncUtilTimeout: 30_000 });

function storedText(patch: (config: AppConfig) => void): string {
  const config = freshDefaultConfig();
  config.localization.firstRunLanguageConfirmed = true;
  patch(config);
  return JSON.stringify(config);
}

const calls = (name: string) => host.state.calls.filter(([c]) => c === name);
const config = () => useConfigStore.getState().config;

beforeEach(() => {
  host.state.stored = storedText(() => undefined);
  host.state.loadDelayMs = 0;
  host.state.calls = [];
  host.state.listeners.clear();
  resetConfigStore();
  resetProfileStore();
  resetSettingsViewStore();
  resetSettingsWindow();
  resetAdvancedPageCaches();
  setAdvancedPageIO({
    getShellInfo: async () => ({ defaultShell: '/bin/bash', availableShells: [], wslAvailable: false, platform: 'linux' }),
    getConfigPath: async () => '/home/u/.harrowmint/config.json',
    loadAutomation: async () => ({ connection: null, cliInstallInfo: null, helperPath: null, errors: [] }),
  });
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  setAssistantPageCalls(undefined);
  setAdvancedPageIO(null);
  setSettingsWindowIO(null);
  window.history.replaceState(null, '', '/');
});

describe('the settings window', () => {
  it('shows a neutral loading state and no control until the first load ends, then the loaded settings: "Revert & Close" keeps them', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    host.state.loadDelayMs = 500;
    host.state.stored = storedText((c) => {
      c.assistant.apiKey = 'sk-loaded';
      c.assistant.namedProviders = [{ id: 'p1', name: 'Mine', endpoint: 'https://x.test/v1/chat/completions', apiKey: 'sk-loaded', model: 'm' }];
      c.assistant.activeProviderId = 'p1';
    });
    window.history.replaceState(null, '', '/index.html?settingsTab=layout');
    render(
      <WindowFrame label="settings">
        <DetachedSettingsWindow />
      </WindowFrame>,
    );
    await act(() => vi.advanceTimersByTimeAsync(50));
    expect(screen.getByTestId('settings-loading').textContent).toBe('Loading settings…');
    expect(screen.queryByTestId('settings-tab')).toBeNull();
    expect(screen.queryByText('Revert & Close')).toBeNull();
    await act(() => vi.advanceTimersByTimeAsync(1000));
    expect(screen.queryByTestId('settings-loading')).toBeNull();
    expect(screen.getByTestId('settings-tab').dataset.tab).toBe('layout');
    expect(useSettingsViewStore.getState().snapshot?.assistant.apiKey).toBe('sk-loaded');
    await act(async () => fireEvent.click(screen.getByText('Revert & Close')));
    await act(() => vi.advanceTimersByTimeAsync(1000));
    expect(calls('plugin:window|close')).toHaveLength(1);
    const stored = JSON.parse(host.state.stored) as AppConfig;
    expect([stored.assistant.apiKey, stored.assistant.namedProviders.map((p) => p.id)]).toEqual(['sk-loaded', ['p1']]);
    expect(config().assistant.apiKey).toBe('sk-loaded');
  });

  it('opened after the load, "Revert & Close" writes the snapshot back at once; Escape saves the changes', async () => {
    window.history.replaceState(null, '', '/index.html?settingsTab=app-look');
    render(
      <WindowFrame label="settings">
        <DetachedSettingsWindow />
      </WindowFrame>,
    );
    await screen.findByLabelText('Accent');
    await act(async () => {
      for (let i = 0; i < 10 && !useSettingsViewStore.getState().snapshot; i += 1) await new Promise((r) => setTimeout(r, 10));
    });
    const before = config().theme.app.shell.accent;
    fireEvent.change(screen.getByLabelText('Accent'), { target: { value: '#123456' } });
    expect(config().theme.app.shell.accent).toBe('#123456');
    // The opener's second request (180 ms later) moves the open view; it keeps its snapshot.
    await act(async () => (globalThis as { openSettings?: (tab: string) => void }).openSettings!('layout'));
    expect(screen.getByTestId('settings-tab').dataset.tab).toBe('layout');
    await act(async () => fireEvent.click(screen.getByText('Revert & Close')));
    expect(JSON.parse(host.state.stored).theme.app.shell.accent).toBe(before);
    expect(config().theme.app.shell.accent).toBe(before);

    // Open again, change, Escape: written as it is.
    await act(async () => (globalThis as { openSettings?: (tab: string) => void }).openSettings!('app-look'));
    fireEvent.change(screen.getByLabelText('Accent'), { target: { value: '#654321' } });
    await act(async () => fireEvent.keyDown(window, { key: 'Escape' }));
    expect(JSON.parse(host.state.stored).theme.app.shell.accent).toBe('#654321');
    expect(screen.queryByTestId('settings-view')).toBeNull();
  });

  it('a preview never reaches the file: Save reverts it first, and any other change ends it', async () => {
    await act(() => useConfigStore.getState().loadConfig());
    const store = useConfigStore.getState();
    const original = config().theme.terminal.background;
    store.startPreview({ theme: { terminal: { background: '#abcdef' } } });
    expect(config().theme.terminal.background).toBe('#abcdef');
    store.updateConfig({ window: { defaultRows: 41 } });
    expect(config().theme.terminal.background).toBe(original);
    expect(store.isPreviewing()).toBe(false);
    store.startPreview({ theme: { terminal: { background: '#abcdef' } } });
    await act(() => useConfigStore.getState().saveConfig());
    const written = JSON.parse(host.state.stored);
    expect(written.theme.terminal.background).toBe(original);
    expect(written.window.defaultRows).toBe(41);
    store.startPreview({ theme: { terminal: { background: '#fedcba' } } });
    expect(store.keepPreview()).toBe(true);
    await act(() => useConfigStore.getState().flushPendingSave());
    expect(JSON.parse(host.state.stored).theme.terminal.background).toBe('#fedcba');
    // What another window sends ends a preview: the window shows the sender's document.
    await act(() => useConfigStore.getState().startConfigSync());
    store.startPreview({ theme: { terminal: { background: '#010203' } } });
    const fromMain = freshDefaultConfig();
    fromMain.window.defaultRows = 55;
    act(() => {
      for (const fn of host.state.listeners.get('harrowmint:config-sync') ?? []) fn({ sourceWindowLabel: 'main', config: fromMain });
    });
    expect(store.isPreviewing()).toBe(false);
    expect([config().window.defaultRows, config().theme.terminal.background]).toEqual([55, fromMain.theme.terminal.background]);
  });

  it('a profile switch the main window does not answer gives its own message and keeps the window open', async () => {
    setSettingsWindowIO({ bridgeRequest: () => Promise.reject(new Error('Timed out waiting for profiles:switch from main.')) });
    await expect(switchProfileFromSettings('work')).rejects.toThrow('The main window did not answer the profile switch.');
    expect(calls('plugin:window|close')).toHaveLength(0);
    const asked: unknown[] = [];
    setSettingsWindowIO({ bridgeRequest: async <T,>(kind: string, payload: unknown, timeoutMs: number) => (asked.push([kind, payload, timeoutMs]), { changed: true } as T) });
    await expect(switchProfileFromSettings('work')).resolves.toBe(true);
    expect(asked).toEqual([['profiles:switch', { profile: 'work' }, 30_000]]);
    expect(calls('plugin:window|close')).toHaveLength(1);
  });
});

describe('the appearance pages', () => {
  it('"Panel BG" sets seven colours', () => {
    render(<AppLookPage />);
    fireEvent.change(screen.getByLabelText('Panel BG'), { target: { value: '#224466' } });
    const app = config().theme.app;
    expect([
      app.shell.backgroundSecondary,
      app.presetDock.background,
      app.presetDock.headerBackground,
      app.settings.background,
      app.settings.headerBackground,
      app.assistant.background,
      app.assistant.headerBackground,
    ]).toEqual(Array(7).fill('#224466'));
  });

  it.each([
    ['layout', 'Height', '100', (c: AppConfig) => c.theme.app.tabs.height, 100],
    ['layout', 'Height', '', (c: AppConfig) => c.theme.app.tabs.height, 36],
    ['layout', 'Idle before fade (ms)', '40000', (c: AppConfig) => c.layout.leftPresetDockAutoHideMs, 30000],
    ['layout', 'Idle before fade (ms)', '', (c: AppConfig) => c.layout.leftPresetDockAutoHideMs, 4000],
    ['layout', 'Rest-state opacity', '0.1', (c: AppConfig) => c.layout.leftPresetDockOpacity, 0.2],
    ['layout', 'Gap Scale', '1.75', (c: AppConfig) => c.theme.app.layout.gapScale, 1.75],
    ['advanced', 'Quick Secrets Auto-Lock', '500', (c: AppConfig) => c.features.secretVaultAutoLockMinutes, 240],
    ['advanced', 'Quick Secrets Auto-Lock', 'x', (c: AppConfig) => c.features.secretVaultAutoLockMinutes, 15],
    ['advanced', 'Default Cols', '', (c: AppConfig) => c.window.defaultCols, 120],
  ])('%s "%s" typed as "%s" stores the number it reads as', async (page, label, typed, read, expected) => {
    useConfigStore.getState().updateConfig({ features: { secretVaultEnabled: true, secretVaultAutoLockMinutes: 10 } });
    render(page === 'layout' ? <LayoutPage /> : <AdvancedPage />);
    const field = (await screen.findAllByLabelText(label))[0];
    fireEvent.change(field, { target: { value: typed } });
    expect(read(config())).toBe(expected);
  });

  it('a clamping field keeps what is being typed: "4" on the way to "4000" is not replaced by 500', () => {
    render(<LayoutPage />);
    const field = screen.getByLabelText('Idle before fade (ms)') as HTMLInputElement;
    for (const typed of ['4', '40', '400']) {
      fireEvent.change(field, { target: { value: typed } });
      expect(field.value).toBe(typed);
      expect(config().layout.leftPresetDockAutoHideMs).toBe(500);
    }
    fireEvent.change(field, { target: { value: '4000' } });
    expect(config().layout.leftPresetDockAutoHideMs).toBe(4000);
    fireEvent.change(field, { target: { value: '40000' } });
    fireEvent.blur(field);
    expect([field.value, config().layout.leftPresetDockAutoHideMs]).toEqual(['30000', 30000]);
  });

  it('four legacy stops show four rows; removing one writes a three-entry list', () => {
    useConfigStore.getState().updateTheme({
      terminal: { useGradient: true, gradientColors: [], gradientStart: '#111111', gradientEnd: '#222222', gradientColorC: '', gradientColorD: '#444444' },
    });
    render(<GradientStops />);
    expect(screen.getAllByRole('button', { name: /Remove stop/ })).toHaveLength(4);
    fireEvent.click(screen.getByRole('button', { name: 'Remove stop 2' }));
    expect(config().theme.terminal.gradientColors).toEqual(['#111111', '#8a2be2', '#444444']);
    fireEvent.click(screen.getByRole('button', { name: 'Remove stop 1' }));
    expect(config().theme.terminal.gradientColors).toEqual(['#8a2be2', '#444444']);
    expect((screen.getByRole('button', { name: 'Remove stop 1' }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(screen.getByRole('button', { name: 'Add stop' }));
    expect(config().theme.terminal.gradientColors).toEqual(['#8a2be2', '#444444', '#444444']);
  });
});

describe('the shell list', () => {
  it('keeps detected shells once each; a custom "/bin/zsh" takes the detected zsh entry\'s place', () => {
    const info = {
      defaultShell: '/bin/bash',
      wslAvailable: false,
      platform: 'linux',
      availableShells: [
        { label: 'bash', command: '/bin/bash' },
        { label: 'zsh', command: '/bin/zsh' },
        { label: 'Bash again', command: '/BIN/BASH' },
        { label: ' ', command: '/bin/sh' },
        { label: 'fish', command: '/usr/bin/fish' },
      ],
    };
    const entries = buildShellEntries(info, [
      { id: 'c1', label: 'My zsh', command: ' /bin/zsh ' },
      { id: 'c2', label: 'Wrapper', command: '/opt/wrap.sh --login' },
      { id: '', label: 'No id', command: '/bin/x' },
    ]);
    expect(entries.map((e) => [e.id, e.label, e.command])).toEqual([
      ['detected:/bin/bash', 'bash', '/bin/bash'],
      ['c1', 'My zsh', '/bin/zsh'],
      ['detected:/usr/bin/fish', 'fish', '/usr/bin/fish'],
      ['c2', 'Wrapper', '/opt/wrap.sh --login'],
    ]);
  });

  it('removing the custom profile that is the default shell returns it to "default"', async () => {
    useConfigStore.getState().updateConfig({ window: { defaultShell: '/opt/a.sh', customShellProfiles: [{ id: 'a', label: 'A', command: '/opt/a.sh' }] } });
    render(<AdvancedPage />);
    const row = document.querySelector('[data-shell-profile="a"]') as HTMLElement;
    fireEvent.click(within(row).getByText('Remove'));
    expect(config().window.defaultShell).toBe('default');
    expect(config().window.customShellProfiles).toEqual([]);
  });
});

describe('AI Help', () => {
  const three = () => {
    const a = freshDefaultConfig().assistant;
    a.namedProviders = [
      { id: 'a', name: 'A', endpoint: 'https://a.test/v1/chat/completions', apiKey: 'ka', model: 'ma' },
      { id: 'b', name: 'B', endpoint: 'https://openrouter.ai/api/v1/chat/completions', apiKey: 'kb', model: 'mb' },
      { id: 'c', name: 'C', endpoint: 'https://c.test/v1/chat/completions', apiKey: 'kc', model: 'mc' },
    ];
    a.activeProviderId = 'a';
    a.idleDetection.providerId = 'a';
    a.idleDetection.model = 'override';
    return a;
  };

  it('removing the active one of three providers makes the first remaining one active with its settings', () => {
    const next = removeProvider(three(), 'a');
    expect(next.namedProviders.map((p) => p.id)).toEqual(['b', 'c']);
    expect([next.activeProviderId, next.endpoint, next.apiKey, next.model, next.provider]).toEqual([
      'b',
      'https://openrouter.ai/api/v1/chat/completions',
      'kb',
      'mb',
      'openrouter',
    ]);
    expect([next.idleDetection.providerId, next.idleDetection.model]).toEqual(['b', '']);
    const last = removeProvider(removeProvider(next, 'b'), 'c');
    expect([last.activeProviderId, last.namedProviders]).toEqual(['', []]);
  });

  it('editing the active provider changes the live settings too; another provider changes only itself', () => {
    useConfigStore.getState().updateConfig({ assistant: { ...three(), endpoint: 'https://a.test/v1/chat/completions', apiKey: 'ka', model: 'ma' } });
    render(<AssistantPage />);
    const row = (id: string) => document.querySelector(`[data-provider-id="${id}"]`) as HTMLElement;
    fireEvent.change(within(row('a')).getByLabelText('Endpoint'), { target: { value: 'https://openrouter.ai/api/v1/chat/completions' } });
    fireEvent.change(within(row('a')).getByLabelText('API Key'), { target: { value: 'ka-2' } });
    fireEvent.change(within(row('c')).getByLabelText('API Key'), { target: { value: 'kc-2' } });
    const a = config().assistant;
    expect([a.endpoint, a.apiKey, a.provider, a.model]).toEqual(['https://openrouter.ai/api/v1/chat/completions', 'ka-2', 'openrouter', 'ma']);
    expect(a.namedProviders.map((p) => p.apiKey)).toEqual(['ka-2', 'kb', 'kc-2']);
    fireEvent.click(within(row('c')).getByTitle('Select this provider'));
    expect([config().assistant.activeProviderId, config().assistant.apiKey, config().assistant.provider]).toEqual(['c', 'kc-2', 'custom']);
  });

  it('"+ Groq" selects the new provider; discovery asks for an endpoint and key', async () => {
    render(<AssistantPage />);
    fireEvent.click(screen.getByText('+ Groq'));
    const a = config().assistant;
    const added = a.namedProviders[a.namedProviders.length - 1];
    expect([a.activeProviderId, a.model, a.apiKey, added.name]).toEqual([added.id, 'llama-3.3-70b-versatile', '', 'Groq']);
    expect((await screen.findByTestId('discovery-status')).textContent).toBe('Add an endpoint and API key to auto-load model ids from the provider.');
  });

  it('discovers once, 350 ms after the last key; a late answer is dropped', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const asked: string[] = [];
    const answers: Array<(v: { endpoint: string; models: string[] }) => void> = [];
    setAssistantPageCalls({
      complete: async () => ({ content: '', model: '' }),
      models: (request) => {
        asked.push(request.apiKey);
        return new Promise((resolve) => answers.push(resolve));
      },
    });
    render(<AssistantPage />);
    const keyField = () => screen.getAllByLabelText('API Key')[0];
    for (const key of ['s', 'sk', 'sk-1']) {
      fireEvent.change(keyField(), { target: { value: key } });
      await act(() => vi.advanceTimersByTimeAsync(100));
    }
    expect(asked).toEqual([]);
    await act(() => vi.advanceTimersByTimeAsync(250));
    expect(asked).toEqual(['sk-1']);
    // A change while the answer is on its way: that answer is stale.
    fireEvent.change(keyField(), { target: { value: 'sk-2' } });
    await act(async () => answers[0]({ endpoint: 'https://e/v1/models', models: ['old'] }));
    expect(screen.queryByTestId('discovery-status')).toBeNull();
    await act(() => vi.advanceTimersByTimeAsync(350));
    expect(asked).toEqual(['sk-1', 'sk-2']);
    await act(async () => answers[1]({ endpoint: 'https://e/v1/models', models: ['m1', 'm2'] }));
    expect(screen.getByTestId('discovery-status').textContent).toBe('Loaded 2 model ids from https://e/v1/models');
  });

  it('a 300-character test reply is shown at 140 characters', async () => {
    useConfigStore.getState().updateConfig({ assistant: three() });
    useConfigStore.getState().updateConfig({ assistant: { endpoint: 'https://a.test/v1/chat/completions', apiKey: 'ka', model: 'ma' } });
    const reply = `${'word  \n'.repeat(20)}${'x'.repeat(160)}`.slice(0, 300);
    setAssistantPageCalls({ complete: async () => ({ content: reply, model: 'm-live' }), models: async () => ({ endpoint: 'e', models: [] }) });
    render(<AssistantPage />);
    await act(async () => fireEvent.click(screen.getByText('Test AI provider connection')));
    const text = screen.getByTestId('connection-status').textContent!;
    const expected = reply.replace(/\s+/g, ' ').slice(0, CONNECTION_REPLY_LIMIT);
    expect(text).toBe(`Live provider response from m-live: ${expected}`);
    expect(expected).toHaveLength(140);
    expect(connectionStatusText('   ', '')).toBe('Live provider response received');
  });
});
