// Several windows' configuration stores over one event bus and one disk, as in the app:
// what one window shows must end on disk and in every window, whatever closes or switches.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { freshDefaultConfig } from '../config/defaults';
import type { AppConfig } from '../config/types';
import { setLogForwarder } from '../reporting/logger';
import {
  CONFIG_FLUSH_REQUEST_EVENT,
  SAVE_DEBOUNCE_MS,
  WINDOW_CLOSE_REQUESTED_EVENT,
  configStoreIO,
  createConfigStore,
  type ConfigStore,
} from './configStore';

type Handler = (payload: unknown) => void;

// The native side: profile folders with a config.json each (the native rule refusing a
// document of a profile that is no longer active included), and events between windows,
// delivered in order a moment after they are sent.
function world(labels: string[]) {
  const disk = {
    active: 'default',
    files: { default: serialized({ window: { defaultCols: 100 } }), work: serialized({ window: { defaultCols: 200 } }) } as Record<string, string>,
    refused: [] as string[],
  };
  const open = new Set(labels);
  const handlers = new Map<string, Map<string, Set<Handler>>>();
  const pages = new Map<string, EventTarget>();
  const closeReady: string[] = [];
  const on = (label: string, event: string) => {
    const byEvent = handlers.get(label) ?? new Map<string, Set<Handler>>();
    handlers.set(label, byEvent);
    const set = byEvent.get(event) ?? new Set<Handler>();
    byEvent.set(event, set);
    return set;
  };
  const deliver = (to: string, event: string, payload: unknown) => {
    if (!open.has(to)) throw new Error(`window \`${to}\` not found`);
    const copy = JSON.parse(JSON.stringify(payload));
    setTimeout(() => {
      if (open.has(to)) for (const handler of [...on(to, event)]) handler(copy);
    }, 1);
  };
  const io = (label: string) => {
    const page = new EventTarget();
    pages.set(label, page);
    return configStoreIO({
      loadConfig: async () => disk.files[disk.active] ?? '',
      saveConfig: async (text, { profile }) => {
        if (profile !== null && profile !== disk.active) {
          disk.refused.push(`${label}:${profile}`);
          throw new Error(`The configuration was loaded for profile '${profile}', which is no longer active.`);
        }
        disk.files[disk.active] = text;
      },
      activeProfile: async () => disk.active,
      listWindows: async () => [...open],
      emitTo: async (to, event, payload) => deliver(to, event, payload),
      listen: async <T,>(event: string, handler: (payload: T) => void) => {
        const set = on(label, event);
        const h = handler as Handler;
        set.add(h);
        return () => set.delete(h);
      },
      windowLabel: () => label,
      seedThemes: async () => [],
      closeReady: async () => {
        closeReady.push(label);
      },
      pageEvents: () => page as unknown as Window,
    });
  };
  const stores = Object.fromEntries(labels.map((label) => [label, createConfigStore(io(label))])) as Record<string, ConfigStore>;
  const stored = (profile = disk.active): AppConfig => JSON.parse(disk.files[profile]);
  // The host asking a window to finish, as before it destroys it.
  const requestClose = (label: string) => deliver(label, WINDOW_CLOSE_REQUESTED_EVENT, { label });
  // The window's page is gone: its timers and listeners with it.
  const close = (label: string) => {
    open.delete(label);
    handlers.delete(label);
    stores[label].getState().reset();
  };
  return { disk, stores, stored, requestClose, close, closeReady, pages, deliver };
}

function serialized(patch: { window: Partial<AppConfig['window']> }): string {
  const config = freshDefaultConfig();
  return JSON.stringify({ ...config, window: { ...config.window, ...patch.window } }, null, 2);
}

async function started(w: ReturnType<typeof world>) {
  for (const store of Object.values(w.stores)) {
    await store.getState().startConfigSync();
    await store.getState().loadConfig();
  }
}

const windowOf = (store: ConfigStore) => store.getState().config.window;

beforeEach(() => {
  vi.useFakeTimers();
  setLogForwarder(() => undefined);
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(console, 'debug').mockImplementation(() => {});
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  setLogForwarder(null);
});

describe('windows editing at the same moment', () => {
  it.each([
    [['main', 'settings']],
    [['main', 'settings', 'assistant']],
  ])('changes of different keys in %j both end on disk and in every window', async (labels) => {
    const w = world(labels);
    await started(w);
    w.stores.main.getState().updateConfig({ window: { defaultCols: 91 } });
    w.stores.settings.getState().updateConfig({ window: { defaultRows: 41 } });
    if (w.stores.assistant) w.stores.assistant.getState().updateTheme({ terminal: { fontSize: 17 } });
    await vi.advanceTimersByTimeAsync(SAVE_DEBOUNCE_MS * 3);

    const expected = { cols: 91, rows: 41, size: w.stores.assistant ? 17 : freshDefaultConfig().theme.terminal.fontSize };
    const seen = (config: AppConfig) => ({
      cols: config.window.defaultCols,
      rows: config.window.defaultRows,
      size: config.theme.terminal.fontSize,
    });
    expect(seen(w.stored())).toEqual(expected);
    for (const label of labels) expect(seen(w.stores[label].getState().config), label).toEqual(expected);
    for (const label of labels) expect(w.stores[label].getState().hasPendingSave(), label).toBe(false);
  });

  it('a later change of the same key in another window wins everywhere', async () => {
    const w = world(['main', 'settings']);
    await started(w);
    w.stores.settings.getState().updateConfig({ window: { defaultCols: 80 } });
    await vi.advanceTimersByTimeAsync(100);
    w.stores.main.getState().updateConfig({ window: { defaultCols: 81 } });
    await vi.advanceTimersByTimeAsync(SAVE_DEBOUNCE_MS * 3);
    expect(w.stored().window.defaultCols).toBe(81);
    expect([windowOf(w.stores.main).defaultCols, windowOf(w.stores.settings).defaultCols]).toEqual([81, 81]);
  });
});

describe('a window that goes right after a change', () => {
  it.each(['close request', 'pagehide'])('leaves the change on disk (%s, 50 ms later)', async (how) => {
    const w = world(['main', 'settings']);
    await started(w);
    w.stores.settings.getState().updateConfig({ window: { defaultRows: 33 } });
    await vi.advanceTimersByTimeAsync(50);
    if (how === 'close request') {
      w.requestClose('settings');
      await vi.advanceTimersByTimeAsync(5);
      expect(w.closeReady).toEqual(['settings']);
    } else {
      w.pages.get('settings')!.dispatchEvent(new Event('pagehide'));
      await vi.advanceTimersByTimeAsync(0);
    }
    w.close('settings');
    await vi.advanceTimersByTimeAsync(SAVE_DEBOUNCE_MS * 3);
    expect(w.stored().window.defaultRows).toBe(33);
    expect(windowOf(w.stores.main).defaultRows).toBe(33);
  });

  it('a close request with nothing pending is answered at once and writes nothing', async () => {
    const w = world(['main', 'settings']);
    await started(w);
    const before = w.disk.files.default;
    w.requestClose('settings');
    await vi.advanceTimersByTimeAsync(5);
    expect(w.closeReady).toEqual(['settings']);
    expect(w.disk.files.default).toBe(before);
  });
});

describe('a profile switch while another window holds a change', () => {
  // The steps of the profile store's switch that touch configuration documents.
  async function switchTo(w: ReturnType<typeof world>, profile: string) {
    const main = w.stores.main.getState();
    await main.saveConfig();
    await main.flushOtherWindows();
    w.disk.active = profile;
    await main.loadConfig({ broadcast: true });
  }

  it('the other window writes it to the old profile first; the new profile gets only its own document', async () => {
    const w = world(['main', 'settings']);
    await started(w);
    w.stores.settings.getState().updateConfig({ window: { defaultRows: 55 } });
    await vi.advanceTimersByTimeAsync(100);
    const switching = switchTo(w, 'work');
    await vi.advanceTimersByTimeAsync(50);
    await switching;
    await vi.advanceTimersByTimeAsync(SAVE_DEBOUNCE_MS * 3);

    expect(w.stored('default').window.defaultRows).toBe(55);
    expect(w.stored('work').window.defaultCols).toBe(200);
    expect(w.stored('work').window.defaultRows).toBe(freshDefaultConfig().window.defaultRows);
    expect(windowOf(w.stores.settings).defaultCols).toBe(200);
    expect(w.disk.refused).toEqual([]);
  });

  it('a window that never answers cannot write the old profile into the new one', async () => {
    const w = world(['main', 'settings']);
    await started(w);
    // The settings page hears nothing (its listeners gone), and its change comes while the
    // switch runs: its write falls due after the new profile is active.
    for (const unlisten of w.stores.settings.getState().internal.unlisten) unlisten();
    const switching = switchTo(w, 'work');
    await vi.advanceTimersByTimeAsync(1300);
    w.stores.settings.getState().updateConfig({ window: { defaultRows: 56 } });
    await vi.advanceTimersByTimeAsync(300);
    await switching;
    expect(w.disk.active).toBe('work');
    await vi.advanceTimersByTimeAsync(SAVE_DEBOUNCE_MS * 3);

    expect(w.disk.refused).toEqual(['settings:default']);
    expect(w.stored('work').window.defaultRows).toBe(freshDefaultConfig().window.defaultRows);
    expect(w.stored('work').window.defaultCols).toBe(200);
  });

  it('a flush request reaches every other window and waits for their writes', async () => {
    const w = world(['main', 'settings', 'assistant']);
    await started(w);
    w.stores.settings.getState().updateConfig({ window: { defaultRows: 57 } });
    w.stores.assistant.getState().updateConfig({ window: { defaultCols: 58 } });
    await vi.advanceTimersByTimeAsync(5);
    let done = false;
    const flushing = w.stores.main.getState().flushOtherWindows().then(() => {
      done = true;
    });
    await vi.advanceTimersByTimeAsync(20);
    expect(done).toBe(true);
    await flushing;
    expect([w.stored().window.defaultRows, w.stored().window.defaultCols]).toEqual([57, 58]);
    expect(w.stores.settings.getState().hasPendingSave()).toBe(false);
    expect(CONFIG_FLUSH_REQUEST_EVENT).toBe('harrowmint:config-flush-request');
  });
});
