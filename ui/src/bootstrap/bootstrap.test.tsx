import { act, configure, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { useDirection } from '@mantine/core';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

// One window of the native host: its label, a config.json, PTY ids, events by name.
const host = vi.hoisted(() => {
  const state = {
    label: 'main',
    stored: '' as string,
    calls: [] as Array<[string, Record<string, unknown>]>,
    listeners: new Map<string, Set<(payload: unknown) => void>>(),
    nextPty: 1,
  };
  const invoke = async (command: string, args: Record<string, unknown> = {}) => {
    state.calls.push([command, args]);
    switch (command) {
      case 'load_config':
        return state.stored;
      case 'save_config':
        state.stored = args.config as string;
        return null;
      case 'get_active_profile':
        return 'default';
      case 'list_profiles':
        return ['default'];
      case 'create_pty_id':
        return state.nextPty++;
      case 'list_custom_themes':
        return [];
      case 'plugin:window|list':
        return ['main', 'settings'];
      case 'get_system_locale':
        return 'en-US';
      case 'unavailable_font_families':
        return (args.families as string[]).filter((name) => ['Segoe UI', 'Tahoma', 'Geneva', 'Verdana'].includes(name));
      default:
        return null;
    }
  };
  const deliver = (event: string, payload: unknown) => {
    for (const fn of state.listeners.get(event) ?? []) fn(payload);
  };
  return { state, invoke, deliver };
});

vi.mock('../bridge', async (original) => ({
  ...(await original<object>()),
  isNativeHost: () => true,
  currentWindowLabel: () => host.state.label,
  invoke: (command: string, args?: Record<string, unknown>) => host.invoke(command, args),
  listen: async (event: string, handler: (payload: unknown) => void) => {
    const set = host.state.listeners.get(event) ?? new Set();
    set.add(handler);
    host.state.listeners.set(event, set);
    return () => set.delete(handler);
  },
  listenerCount: (event: string) => host.state.listeners.get(event)?.size ?? 0,
  emit: async () => undefined,
  emitTo: async (label: string, event: string, payload: unknown) => {
    host.state.calls.push(['emit_to', { label, event, payload }]);
  },
}));
vi.mock('../reporting/usage', () => ({ track: vi.fn() }));
vi.mock('../workspace/siteServices', () => ({ installSiteServices: () => () => undefined }));

installWorkspaceDomStubs();

import { freshDefaultConfig } from '../config/defaults';
import { setDebugLogging, setLogForwarder } from '../reporting/logger';
import { useNotificationStore } from '../reporting/notifications';
import { resetConfigStore, useConfigStore } from '../stores/configStore';
import { resetProfileStore } from '../stores/profileStore';
import { releaseStartupGate, resetStartupGate } from '../stores/startupGate';
import { useWorkspaceStore } from '../stores/workspaceStore';
import { bootstrap, MISSING_ROOT_MESSAGE, rootKindForLabel, type RootLoaders } from './index';
import App from '../workspace/App';
import { resetWorkspaceStart } from '../workspace/startup';
import DetachedSettingsWindow from '../settings/DetachedSettingsWindow';
import { createTestHook, installTestHook } from './testHook';
import { WindowFrame } from './WindowFrame';
import { installWorkspaceDomStubs } from '../workspace/testDom';

// Waits and find queries give up after this: a guard against a wait that never ends, not a
// speed bound (a loaded machine renders these pages many times slower).
configure({ asyncUtilTimeout: 30_000 });

function documentText(patch: (config: ReturnType<typeof freshDefaultConfig>) => void): string {
  const config = freshDefaultConfig();
  config.localization.firstRunLanguageConfirmed = true;
  patch(config);
  return JSON.stringify(config, null, 2);
}

const commandNames = () => host.state.calls.map(([c]) => c);

beforeEach(() => {
  host.state.label = 'main';
  host.state.stored = documentText(() => undefined);
  host.state.calls = [];
  host.state.listeners.clear();
  host.state.nextPty = 1;
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  vi.spyOn(console, 'debug').mockImplementation(() => {});
  document.body.innerHTML = '<div id="root"></div>';
});

afterEach(() => {
  cleanup();
  useWorkspaceStore.getState().resetTabs();
  resetWorkspaceStart();
  resetConfigStore();
  resetProfileStore();
  resetStartupGate();
  useNotificationStore.getState().clear();
  setLogForwarder(null);
  setDebugLogging(false);
  document.body.innerHTML = '';
});

const markerLoaders = (): RootLoaders => ({
  main: async () => ({ default: () => <p>main view</p> }),
  settings: async () => ({ default: () => <p>settings view</p> }),
  assistant: async () => ({ default: () => <p>assistant view</p> }),
});

describe('bootstrap', () => {
  it.each([
    ['main', 'main view'],
    ['settings', 'settings view'],
    ['assistant', 'assistant view'],
    ['web-page-abc', 'main view'],
    [null, 'main view'],
  ])('label %j mounts the %s', async (label, text) => {
    document.title = 'other';
    const root = await bootstrap({ windowLabel: () => label, loaders: markerLoaders() });
    // The view is loaded lazily: on a busy machine it can take more than one turn to appear.
    await waitFor(() => expect(document.getElementById('root')!.textContent).toContain(text));
    expect(document.getElementById('root')!.querySelectorAll('h1')).toHaveLength(0); // the placeholder is gone
    // The product name first, then the localised title of the window's kind (set once the
    // language is ready, which can come a turn after the view).
    await waitFor(() => expect(document.title).toBe({ settings: 'Settings', assistant: 'AI Help' }[label ?? ''] ?? 'Harrowmint'));
    expect(document.documentElement.dataset.host).toBe('native');
    act(() => root!.unmount());
  });

  it('a label that cannot be read counts as none', async () => {
    expect(rootKindForLabel(null)).toBe('main');
    const root = await bootstrap({
      windowLabel: () => {
        throw new Error('no bridge');
      },
      loaders: markerLoaders(),
    });
    await act(async () => undefined);
    expect(document.getElementById('root')!.textContent).toContain('main view');
    act(() => root!.unmount());
  });

  it('a page without the root element reports it and mounts nothing', async () => {
    document.body.innerHTML = '<div id="app"></div>';
    await expect(bootstrap({ windowLabel: () => 'main', loaders: markerLoaders() })).resolves.toBeNull();
    expect(console.error).toHaveBeenCalledWith('Failed to bootstrap Harrowmint', new Error(MISSING_ROOT_MESSAGE));
    expect(document.body.innerHTML).toBe('<div id="app"></div>');
  });
});

describe('main window root', () => {
  it('starts in order, adopts the loaded configuration without broadcasting and opens one terminal tab', async () => {
    host.state.stored = documentText((c) => (c.window.defaultCols = 132));
    render(
      <WindowFrame label="main">
        <App />
      </WindowFrame>,
    );
    await waitFor(() => expect(useWorkspaceStore.getState().tabs).toHaveLength(1));
    const names = commandNames();
    expect(names.indexOf('get_active_profile')).toBeLessThan(names.indexOf('load_config'));
    expect(names.indexOf('load_config')).toBeLessThan(names.indexOf('create_pty_id'));
    expect(names).not.toContain('save_config');
    expect(names).not.toContain('emit_to');
    expect(useConfigStore.getState().config.window.defaultCols).toBe(132);
    // The main window forwards its log to the native debug log.
    const logged = host.state.calls.filter(([c]) => c === 'debug_log').map(([, a]) => a.message);
    expect(logged).toEqual(expect.arrayContaining(['Loading active profile and persisted config', 'Config load completed']));
    const workspace = document.getElementById('terminal-workspace')!;
    expect(workspace.className).toBe('single-view');
    expect(workspace.querySelector('[data-active="true"]')!.getAttribute('data-tab-id')).toBe(useWorkspaceStore.getState().activeTabId);
    // The tab list reached the native side: first empty, then with the new tab.
    const syncs = host.state.calls.filter(([c]) => c === 'sync_control_state').map(([, a]) => a.payload as { tabs: unknown[] });
    expect(syncs[0].tabs).toEqual([]);
    expect(syncs.at(-1)!.tabs).toHaveLength(1);
  });

  it('before the language is confirmed shows the choice and starts the workspace only after it', async () => {
    host.state.stored = documentText((c) => (c.localization.firstRunLanguageConfirmed = false));
    render(
      <WindowFrame label="main">
        <App />
      </WindowFrame>,
    );
    const dialog = await screen.findByRole('dialog', { name: 'Choose your app language' });
    expect(commandNames()).not.toContain('create_pty_id');
    fireEvent.click(dialog.querySelector('button')!);
    await waitFor(() => expect(useWorkspaceStore.getState().tabs).toHaveLength(1));
    expect(JSON.parse(host.state.stored).localization.firstRunLanguageConfirmed).toBe(true);
    expect(screen.queryByRole('dialog', { name: 'Choose your app language' })).toBeNull();
    // The reply e-mail question follows once there is a workspace.
    expect(screen.getByRole('dialog', { name: 'Optional reply email' })).toBeTruthy();
  });

  // Runs after the tests above: the window's handlers stay installed for the page.
  it('the main window loads its settings, applies its theme and asks for its first terminal id while its module loads, starts before its first render and seeds the house themes after its start-up', async () => {
    let arrive = () => undefined as void;
    const moduleArrives = new Promise<void>((resolve) => (arrive = resolve));
    const seen: string[] = [];
    const loaders: RootLoaders = {
      ...markerLoaders(),
      main: async () => {
        await moduleArrives;
        const app = await import('../workspace/App');
        const start = () => {
          seen.push(`start, view drawn: ${document.querySelector('.hm-app') !== null}`);
          return app.start();
        };
        return { default: app.default, start };
      },
    };
    document.documentElement.style.removeProperty('--font-shell');
    const booting = bootstrap({ windowLabel: () => 'main', loaders });
    await waitFor(() => expect(commandNames()).toContain('load_config'));
    // The theme's properties are in place before the first render, without the families the system lacks.
    await waitFor(() => expect(document.documentElement.style.getPropertyValue('--font-shell')).toMatch(/, sans-serif$/));
    expect(document.documentElement.style.getPropertyValue('--font-shell')).not.toMatch(/Segoe UI'/);
    expect(document.querySelector('.hm-app')).toBeNull();
    // The first tab's id is asked for meanwhile (no language to choose); its shell waits for the window's start.
    await waitFor(() => expect(commandNames()).toContain('create_pty_id'));
    expect(commandNames()).not.toContain('spawn_pty');
    arrive();
    const root = await booting;
    await waitFor(() => expect(useWorkspaceStore.getState().tabs).toHaveLength(1));
    expect(seen).toEqual(['start, view drawn: false']);
    expect(commandNames().filter((name) => name === 'create_pty_id')).toHaveLength(1);
    expect(commandNames().filter((name) => name === 'load_config')).toHaveLength(1);
    // Until the first prompt is drawn the house themes wait.
    expect(commandNames()).not.toContain('list_custom_themes');
    releaseStartupGate();
    await waitFor(() => expect(commandNames()).toContain('list_custom_themes'));
    act(() => root!.unmount());
  });
});

describe('settings window root', () => {
  it('shows the tab of its address and of each open-tab event, and adopts syncs from other windows', async () => {
    host.state.label = 'settings';
    window.history.replaceState(null, '', '/index.html?settingsTab=ai%20help');
    render(
      <WindowFrame label="settings">
        <DetachedSettingsWindow />
      </WindowFrame>,
    );
    await waitFor(() => expect(screen.getByTestId('settings-tab').dataset.tab).toBe('ai help'));
    await waitFor(() => expect(commandNames()).toContain('load_config'));
    await waitFor(() => expect(host.state.listeners.get('harrowmint:settings-open-tab')?.size).toBe(1));
    act(() => host.deliver('harrowmint:settings-open-tab', { tab: 'shaders' }));
    await waitFor(() => expect(screen.getByTestId('settings-tab').dataset.tab).toBe('shaders'));
    act(() => host.deliver('harrowmint:settings-open-tab', {}));
    await waitFor(() => expect(screen.getByTestId('settings-tab').dataset.tab).toBe('themes'));

    const fromMain = freshDefaultConfig();
    fromMain.window.defaultRows = 55;
    act(() => host.deliver('harrowmint:config-sync', { sourceWindowLabel: 'main', config: fromMain }));
    expect(useConfigStore.getState().config.window.defaultRows).toBe(55);
    expect(commandNames()).not.toContain('save_config');
    expect(commandNames()).not.toContain('emit_to');
    window.history.replaceState(null, '', '/');
  });

  it('a failed save shows one notification in the window', async () => {
    host.state.label = 'settings';
    render(
      <WindowFrame label="settings">
        <DetachedSettingsWindow />
      </WindowFrame>,
    );
    await waitFor(() => expect(commandNames()).toContain('load_config'));
    const invoke = host.invoke;
    host.invoke = async (command, args) => {
      if (command === 'save_config') throw 'Disk quota exceeded (os error 122)';
      return invoke(command, args);
    };
    try {
      await act(async () => {
        await useConfigStore.getState().saveConfig();
        await useConfigStore.getState().saveConfig();
      });
      const alerts = screen.getAllByRole('alert');
      expect(alerts).toHaveLength(1);
      expect(alerts[0].textContent).toContain('Disk quota exceeded');
    } finally {
      host.invoke = invoke;
    }
  });
});

describe('window direction', () => {
  function DirectionProbe() {
    return <span data-testid="mantine-dir">{useDirection().dir}</span>;
  }

  it("Mantine's direction follows each language chosen, and back", async () => {
    host.state.label = 'settings';
    render(
      <WindowFrame label="settings">
        <DirectionProbe />
      </WindowFrame>,
    );
    const probe = screen.getByTestId('mantine-dir');
    const choose = (manualLocale: string) =>
      act(() =>
        useConfigStore
          .getState()
          .updateConfig({ localization: { mode: 'manual', manualLocale } }, { persist: false, broadcast: false }),
      );
    for (const [code, dir] of [['ar', 'rtl'], ['de', 'ltr'], ['ar', 'rtl'], ['en', 'ltr']] as const) {
      choose(code);
      await waitFor(() => expect(probe.textContent).toBe(dir));
      expect(document.documentElement.dir).toBe(dir);
      expect(document.documentElement.lang).toBe(code);
    }
  });
});

describe('test hook and secrets', () => {
  it('is installed only in an automated run', () => {
    const plain = { navigator: { webdriver: false } } as unknown as Window;
    expect(installTestHook('main', plain)).toBe(false);
    expect(plain.__HARROWMINT_TEST__).toBeUndefined();
    const automated = { navigator: { webdriver: true } } as unknown as Window;
    expect(installTestHook('main', automated)).toBe(true);
    expect(automated.__HARROWMINT_TEST__!.windowLabel).toBe('main');
    const hook = createTestHook('main');
    hook.updateConfig({ window: { defaultCols: 3 } }, { persist: false, broadcast: false });
    expect(hook.config().window.defaultCols).toBe(3);
    expect(hook.state().saveError).toBeNull();
  });

});
