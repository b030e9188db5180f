import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

// The host's window table, as the native window commands keep it.
const host = vi.hoisted(() => {
  const state = {
    windows: new Map<string, { url: string; title: string }>([['main', { url: '/', title: 'Harrowmint' }]]),
    calls: [] as Array<[string, Record<string, unknown>]>,
    emits: [] as Array<[string, string, unknown]>,
    failCreate: null as string | null,
  };
  const invoke = vi.fn(async (command: string, args: Record<string, unknown> = {}) => {
    state.calls.push([command, args]);
    const label = args.label as string;
    switch (command) {
      case 'plugin:window|list':
        return [...state.windows.keys()];
      case 'plugin:window|create':
        if (state.failCreate) throw state.failCreate;
        if (state.windows.has(label)) throw `a window with the label \`${label}\` already exists`;
        state.windows.set(label, { url: args.url as string, title: args.title as string });
        return null;
      case 'plugin:window|show':
        if (!state.windows.has(label)) throw `window \`${label}\` not found`;
        return null;
      case 'plugin:window|navigate':
        if (!state.windows.has(label)) throw `window \`${label}\` not found`;
        state.windows.get(label)!.url = args.url as string;
        return null;
      default:
        throw `command ${command} not found`;
    }
  });
  return { state, invoke };
});

vi.mock('../bridge', async (original) => ({
  ...(await original<object>()),
  invoke: host.invoke,
  isNativeHost: () => true,
  currentWindowLabel: () => 'main',
  listen: vi.fn(async () => () => undefined),
  emit: vi.fn(async () => undefined),
  emitTo: vi.fn(async (label: string, event: string, payload: unknown) => {
    host.state.emits.push([label, event, payload]);
  }),
}));

import { resetConfigStore, setConfigStoreIO, useConfigStore } from '../stores/configStore';
import { useNotificationStore } from '../reporting/notifications';
import {
  forgetWebPageAddresses,
  hashPageAddress,
  openAssistantWindow,
  openSettingsWindow,
  openWebPageWindow,
  webPageWindowLabel,
} from './windows';

const created = () => host.state.calls.filter(([c]) => c === 'plugin:window|create').map(([, a]) => a);
const commands = () => host.state.calls.map(([c, a]) => (a.label ? `${c} ${a.label}` : c));

beforeEach(() => {
  vi.useFakeTimers();
  host.state.windows = new Map([['main', { url: '/', title: 'Harrowmint' }]]);
  host.state.calls = [];
  host.state.emits = [];
  host.state.failCreate = null;
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

afterEach(() => {
  resetConfigStore();
  forgetWebPageAddresses();
  useNotificationStore.getState().clear();
  vi.useRealTimers();
});

describe('window openers', () => {
  it('create each window once with its size, centred and above the main window, then bring it forward', async () => {
    await openSettingsWindow('ai');
    await openAssistantWindow();
    await openWebPageWindow('https://example.org/a', '   ');
    expect(created()).toEqual([
      {
        label: 'settings',
        url: '/index.html?settingsTab=ai',
        title: 'Settings',
        width: 1160,
        height: 920,
        minWidth: 860,
        minHeight: 640,
        center: true,
        transientFor: 'main',
      },
      {
        label: 'assistant',
        url: '/',
        title: 'AI Help',
        width: 1080,
        height: 820,
        minWidth: 720,
        minHeight: 520,
        center: true,
        transientFor: 'main',
      },
      {
        label: webPageWindowLabel('https://example.org/a'),
        url: 'https://example.org/a',
        title: 'Web Page',
        width: 1180,
        height: 860,
        minWidth: 720,
        minHeight: 520,
        center: true,
        transientFor: 'main',
      },
    ]);
    host.state.calls = [];
    await openAssistantWindow();
    await openWebPageWindow('https://example.org/a', 'Docs');
    expect(commands()).toEqual([
      'plugin:window|list',
      'plugin:window|show assistant',
      'plugin:window|list',
      `plugin:window|show ${webPageWindowLabel('https://example.org/a')}`,
    ]);
  });

  it('settings: sends the tab at once and 180 ms later, also to a window already open', async () => {
    await openSettingsWindow();
    expect(host.state.emits).toEqual([['settings', 'harrowmint:settings-open-tab', { tab: 'themes' }]]);
    vi.advanceTimersByTime(180);
    expect(host.state.emits).toHaveLength(2);
    await openSettingsWindow('shaders & lab');
    vi.advanceTimersByTime(180);
    expect(host.state.emits.slice(2)).toEqual([
      ['settings', 'harrowmint:settings-open-tab', { tab: 'shaders & lab' }],
      ['settings', 'harrowmint:settings-open-tab', { tab: 'shaders & lab' }],
    ]);
    expect(created()).toHaveLength(1);
    expect(created()[0].url).toBe('/index.html?settingsTab=themes');
  });

  it('write the pending configuration change before the window is created or shown', async () => {
    const order: string[] = [];
    setConfigStoreIO({
      saveConfig: async () => {
        order.push('save');
      },
      holdConfig: async () => undefined,
      listWindows: async () => [],
      emitTo: async () => undefined,
      windowLabel: () => 'main',
    });
    useConfigStore.setState({ loaded: true }); // as after the window's first load
    host.invoke.mockImplementationOnce(async (command: string) => {
      order.push(command);
      return [];
    });
    useConfigStore.getState().updateConfig({ window: { defaultCols: 90 } });
    await openSettingsWindow();
    expect(order).toEqual(['save', 'plugin:window|list']);
    expect(useConfigStore.getState().hasPendingSave()).toBe(false);
    vi.advanceTimersByTime(1000);
    expect(order.filter((o) => o === 'save')).toHaveLength(1);
  });

  it('a web-page label that collides with another address navigates that window to the new one', async () => {
    // "Aa" and "BB" hash alike, so both addresses get the same label.
    const first = 'https://example.org/Aa';
    const second = 'https://example.org/BB';
    const label = webPageWindowLabel(first);
    expect(webPageWindowLabel(second)).toBe(label);
    await openWebPageWindow(first, 'A');
    host.state.calls = [];
    await openWebPageWindow(second, 'B');
    expect(commands()).toEqual(['plugin:window|list', `plugin:window|navigate ${label}`, `plugin:window|show ${label}`]);
    expect(host.state.windows.get(label)!.url).toBe(second);
    host.state.calls = [];
    await openWebPageWindow(second, 'B');
    expect(commands()).toEqual(['plugin:window|list', `plugin:window|show ${label}`]);
    await openWebPageWindow(first, 'A');
    expect(host.state.windows.get(label)!.url).toBe(first);
  });

  it('a failure shows a red notification, prints the console line and is passed on', async () => {
    host.state.failCreate = 'GTK could not create the window';
    await expect(openAssistantWindow()).rejects.toThrow('GTK could not create the window');
    host.state.failCreate = ' ';
    await expect(openSettingsWindow()).rejects.toThrow('Failed to create window: settings');
    expect(useNotificationStore.getState().notifications.map((n) => [n.color, n.message])).toEqual([
      ['red', 'GTK could not create the window'],
      ['red', 'Failed to create window: settings'],
    ]);
    expect(console.error).toHaveBeenCalledWith('Failed to open AI Help window', expect.any(Error));
    expect(console.error).toHaveBeenCalledWith('Failed to open Settings window', expect.any(Error));
    expect(host.state.emits).toEqual([]);
  });

  it('a web-page window opens only http and https addresses', async () => {
    for (const url of ['harrowmint://localhost/index.html', 'file:///etc/passwd', 'javascript:alert(1)', '/index.html']) {
      await expect(openWebPageWindow(url, 'x')).rejects.toThrow('Only http and https addresses open in a web page window.');
    }
    expect(created()).toEqual([]);
    await openWebPageWindow('http://127.0.0.1:8080/docs', 'Local docs');
    expect(created()).toHaveLength(1);
  });
});

describe('page address hash', () => {
  it.each([
    ['', '0'],
    ['a', '2p'],
    ['https://example.org/', Math.abs(javaHash('https://example.org/')).toString(36)],
    ['x'.repeat(500), Math.abs(javaHash('x'.repeat(500))).toString(36)],
  ])('%j', (url, expected) => {
    expect(hashPageAddress(url)).toBe(expected);
    expect(webPageWindowLabel(url)).toBe(`web-page-${expected}`);
  });
});

// The same rule written the slow way, with explicit 32-bit wrapping.
function javaHash(text: string): number {
  let h = 0;
  for (const c of text) {
    for (let i = 0; i < c.length; i += 1) {
      h = Number(BigInt.asIntN(32, BigInt(h) * 31n + BigInt(c.charCodeAt(i))));
    }
  }
  return h;
}
