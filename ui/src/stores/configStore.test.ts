import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { freshDefaultConfig } from '../config/defaults';
import { serializeConfig } from '../config/normalize';
import type { AppConfig } from '../config/types';
import { setDebugLogging, setLogForwarder } from '../reporting/logger';
import { useNotificationStore } from '../reporting/notifications';
import { BRIDGE_MESSAGE_LIMIT_BYTES } from '../bridge';
import {
  CONFIG_SYNC_EVENT,
  LOAD_FAILED_NOTIFICATION_ID,
  RESET_NOTIFICATION_ID,
  SAVE_FAILED_NOTIFICATION_ID,
  TOO_LARGE_ERROR,
  TOO_LARGE_NOTIFICATION_ID,
  resetConfigStore,
  setConfigStoreIO,
  useConfigStore,
  type ConfigSyncPayload,
} from './configStore';

interface Saved {
  config: AppConfig;
  keepPrevious: boolean;
}

interface Held extends Saved {
  profile: string | null;
}

const CONFIG_PATH = '/home/u/.harrowmint/profiles/default/config.json';

// One window's view of the native side: a config.json text, other windows, events.
function fakeWindow(options: { label?: string; windows?: string[]; stored?: string | null } = {}) {
  const label = options.label ?? 'main';
  const state = {
    stored: options.stored === undefined ? '' : options.stored,
    loadError: null as string | null,
    saveError: null as string | null,
    saved: [] as Saved[],
    held: [] as Held[],
    kept: [] as string[],
    emitted: [] as Array<{ label: string; event: string; payload: ConfigSyncPayload }>,
    handler: null as ((payload: unknown) => void) | null,
    loadGate: null as Promise<void> | null,
  };
  setConfigStoreIO({
    loadConfig: async () => {
      if (state.loadGate) await state.loadGate;
      if (state.loadError) throw state.loadError;
      return state.stored;
    },
    saveConfig: async (text, opts) => {
      if (state.saveError) throw state.saveError;
      state.saved.push({ config: JSON.parse(text), keepPrevious: opts.keepPrevious });
      // As the native side answers: where the replaced file was kept, when there was one.
      const kept = opts.keepPrevious && state.stored !== null ? `${CONFIG_PATH}.unreadable-${state.saved.length}` : null;
      if (kept) state.kept.push(state.stored!);
      state.stored = text;
      return kept;
    },
    holdConfig: async (text, opts) => {
      state.held.push({ config: JSON.parse(text), keepPrevious: opts.keepPrevious, profile: opts.profile });
    },
    configPath: async () => CONFIG_PATH,
    listWindows: async () => options.windows ?? ['main', 'settings', 'assistant'],
    emitTo: async (to, event, payload) => {
      state.emitted.push({ label: to, event, payload: payload as ConfigSyncPayload });
    },
    listen: async (event, handler) => {
      if (event !== CONFIG_SYNC_EVENT) return () => undefined;
      state.handler = handler as (payload: unknown) => void;
      return () => {
        state.handler = null;
      };
    },
    windowLabel: () => label,
    seedThemes: async () => [],
    activeProfile: async () => 'default',
    pageEvents: () => null,
  });
  return state;
}

const store = () => useConfigStore.getState();

// A window whose first load has ended on a seeded document, nothing sent or written yet.
async function loadedWindow(options: Parameters<typeof fakeWindow>[0] = {}) {
  const win = fakeWindow({ stored: storedDocument({}), ...options });
  await store().loadConfig();
  win.emitted.length = 0;
  return win;
}

// Lets pending promise callbacks run without moving the fake clock.
async function settle() {
  for (let i = 0; i < 5; i += 1) await Promise.resolve();
}

function storedDocument(patch: Record<string, unknown>): string {
  const config = freshDefaultConfig() as unknown as Record<string, unknown>;
  return JSON.stringify({ ...config, ...patch }, null, 2);
}

let forwarded: string[];

beforeEach(() => {
  vi.useFakeTimers();
  forwarded = [];
  setLogForwarder((level, scope, message) => {
    forwarded.push(`${level}:${scope}:${message}`);
  });
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});

afterEach(() => {
  resetConfigStore();
  useNotificationStore.getState().clear();
  setLogForwarder(null);
  setDebugLogging(false);
  vi.useRealTimers();
});

describe('debounced save', () => {
  it('ten updates 100 ms apart cost one write, 400 ms after the last, holding all ten', async () => {
    const win = await loadedWindow();
    for (let i = 1; i <= 10; i += 1) {
      store().updateConfig({ window: { defaultCols: 100 + i } });
      if (i === 5) store().updateEffects({ scanlinesEnabled: true });
      vi.advanceTimersByTime(100);
      await settle();
    }
    expect(win.saved).toHaveLength(0);
    vi.advanceTimersByTime(299);
    await settle();
    expect(win.saved).toHaveLength(0);
    vi.advanceTimersByTime(1);
    await settle();
    expect(win.saved).toHaveLength(1);
    expect(win.saved[0].config.window.defaultCols).toBe(110);
    expect(win.saved[0].config.effects.scanlinesEnabled).toBe(true);
    expect(win.saved[0].keepPrevious).toBe(false);
    // Every change went to the two other windows at once.
    expect(win.emitted.filter((e) => e.label === 'settings')).toHaveLength(11);
    expect(win.emitted.some((e) => e.label === 'main')).toBe(false);
    vi.advanceTimersByTime(5000);
    await settle();
    expect(win.saved).toHaveLength(1);
  });

  it('persist false and broadcast false change only the own store; the pending write keeps the last persisted change', async () => {
    const win = await loadedWindow();
    store().updateTerminalTheme({ background: '#101010' });
    store().updateTerminalTheme({ background: '#ff00ff' }, { persist: false, broadcast: false });
    expect(store().config.theme.terminal.background).toBe('#ff00ff');
    await settle();
    expect(win.emitted).toHaveLength(2); // the first change only, to two windows
    vi.advanceTimersByTime(400);
    await settle();
    expect(win.saved.map((s) => s.config.theme.terminal.background)).toEqual(['#101010']);
  });

  it('section updates merge into their place and never change a value handed out', () => {
    fakeWindow();
    const before = store().config;
    const beforeText = JSON.stringify(before);
    store().updateTerminalFontSettings({ fontSize: 17, fontWeight: 500 });
    store().updateAppTheme({ tabs: { height: 40 } });
    store().updateTypography({ shell: { fontSize: 15 } });
    store().updatePresetState({ activeCustomThemeId: 'x' });
    store().updateTheme({ mode: 'light' });
    const after = store().config;
    expect(JSON.stringify(before)).toBe(beforeText);
    expect(after.theme.terminal.fontSize).toBe(17);
    expect(after.theme.typography.terminal.fontSize).toBe(17);
    expect(after.theme.typography.terminal.fontWeight).toBe(500);
    expect(after.theme.app.tabs.height).toBe(40);
    expect(after.theme.app.tabs.paddingX).toBe(before.theme.app.tabs.paddingX);
    expect(after.theme.typography.shell.fontSize).toBe(15);
    expect(after.theme.presetState.activeCustomThemeId).toBe('x');
    expect(after.theme.mode).toBe('light');
  });

  it('flushPendingSave writes the pending change now and nothing later; saveConfig cancels the timer', async () => {
    const win = await loadedWindow();
    store().updateConfig({ window: { defaultRows: 40 } });
    expect(store().hasPendingSave()).toBe(true);
    await store().flushPendingSave();
    expect(win.saved.map((s) => s.config.window.defaultRows)).toEqual([40]);
    await store().flushPendingSave(); // nothing pending: no write
    store().updateConfig({ window: { defaultRows: 41 } });
    await store().saveConfig();
    vi.advanceTimersByTime(1000);
    await settle();
    expect(win.saved.map((s) => s.config.window.defaultRows)).toEqual([40, 41]);
  });
});

describe('sync between windows', () => {
  it('a received sync is adopted normalised; a pending change of ours is put back on top, written and sent on', async () => {
    const win = await loadedWindow({ label: 'settings' });
    await store().startConfigSync();
    await store().startConfigSync(); // installed once
    store().updateConfig({ window: { defaultCols: 99 } });
    await settle();
    win.emitted.length = 0;
    vi.advanceTimersByTime(200);
    const other = { ...freshDefaultConfig(), layout: { ...freshDefaultConfig().layout, leftPresetDockWidth: 1000 } };
    win.handler!({ sourceWindowLabel: 'main', config: other });
    expect(store().config.layout.leftPresetDockWidth).toBe(360);
    expect(store().config.window.defaultCols).toBe(99);
    await settle();
    // The sender lacked our change: the merged document goes to the others.
    expect(win.emitted.map((e) => [e.label, e.payload.config.window.defaultCols, e.payload.config.layout.leftPresetDockWidth]))
      .toEqual([['main', 99, 360], ['assistant', 99, 360]]);
    vi.advanceTimersByTime(200);
    await settle();
    expect(win.saved.map((s) => [s.config.window.defaultCols, s.config.layout.leftPresetDockWidth])).toEqual([[99, 360]]);
    // Without a pending change a sync is only adopted: nothing written, nothing sent on.
    win.emitted.length = 0;
    win.handler!({ sourceWindowLabel: 'main', config: freshDefaultConfig() });
    vi.advanceTimersByTime(1000);
    await settle();
    expect(store().config.window.defaultCols).toBe(freshDefaultConfig().window.defaultCols);
    expect(win.saved).toHaveLength(1);
    expect(win.emitted).toHaveLength(0);
  });

  it('ignores a sync from its own label and payloads that are not configurations', async () => {
    const win = fakeWindow({ label: 'main' });
    await store().startConfigSync();
    const mine = { ...freshDefaultConfig(), window: { ...freshDefaultConfig().window, defaultCols: 7 } };
    win.handler!({ sourceWindowLabel: 'main', config: mine });
    win.handler!({ sourceWindowLabel: 'settings', config: { theme: 5 } });
    win.handler!(null);
    expect(store().config.window.defaultCols).toBe(120);
  });

  it('a load adopts what it read without broadcasting; a load asked to broadcast tells every other window', async () => {
    const win = fakeWindow({ stored: storedDocument({ window: { ...freshDefaultConfig().window, defaultCols: 77 } }) });
    await store().loadConfig();
    expect(store().config.window.defaultCols).toBe(77);
    expect(win.emitted).toHaveLength(0);
    expect(win.saved).toHaveLength(0);
    await store().loadConfig({ broadcast: true });
    expect(win.emitted.map((e) => [e.label, e.payload.sourceWindowLabel, e.payload.config.window.defaultCols])).toEqual([
      ['settings', 'main', 77],
      ['assistant', 'main', 77],
    ]);
  });
});

describe('before the first load ends', () => {
  const defaults = freshDefaultConfig();
  const seeded = () =>
    storedDocument({
      window: { ...defaults.window, defaultCols: 111, defaultRows: 44 },
      theme: { ...defaults.theme, terminal: { ...defaults.theme.terminal, fontSize: 16 } },
    });
  const gate = (win: ReturnType<typeof fakeWindow>) => {
    let open!: () => void;
    win.loadGate = new Promise<void>((resolve) => (open = resolve));
    return open;
  };

  it('a change is kept and written on top of what the load read, never over it with the defaults', async () => {
    const win = fakeWindow({ label: 'settings', stored: seeded() });
    await store().startConfigSync();
    const open = gate(win);
    const loading = store().loadConfig();
    store().updateConfig({ localization: { mode: 'manual', manualLocale: 'fr' } });
    vi.advanceTimersByTime(5000);
    await settle();
    // Nothing of the defaults leaves the window.
    expect([win.saved, win.held, win.emitted]).toEqual([[], [], []]);
    expect(store().loaded).toBe(false);
    open();
    await loading;
    const shown = store().config;
    expect([shown.window.defaultCols, shown.window.defaultRows, shown.theme.terminal.fontSize, shown.localization.manualLocale]).toEqual([111, 44, 16, 'fr']);
    expect(win.emitted.map((e) => [e.label, e.payload.config.window.defaultCols, e.payload.config.localization.manualLocale])).toEqual([
      ['main', 111, 'fr'],
      ['assistant', 111, 'fr'],
    ]);
    await settle();
    expect(win.held.map((h) => [h.config.window.defaultCols, h.config.localization.manualLocale, h.profile])).toEqual([[111, 'fr', 'default']]);
    vi.advanceTimersByTime(400);
    await settle();
    expect(win.saved.map((s) => [s.config.window.defaultCols, s.config.theme.terminal.fontSize, s.config.localization.manualLocale])).toEqual([[111, 16, 'fr']]);
  });

  it('a sync that arrives while the load runs is kept with the change on top; a save asked meanwhile waits for the load', async () => {
    const win = fakeWindow({ label: 'settings', stored: seeded() });
    await store().startConfigSync();
    const open = gate(win);
    const loading = store().loadConfig();
    store().updateConfig({ window: { defaultCols: 5 } });
    const saving = store().saveConfig();
    const newer = { ...freshDefaultConfig(), window: { ...freshDefaultConfig().window, defaultCols: 88, defaultRows: 50 } };
    win.handler!({ sourceWindowLabel: 'main', config: newer });
    await settle();
    expect(win.saved).toHaveLength(0);
    open();
    await loading;
    await saving;
    vi.advanceTimersByTime(1000);
    await settle();
    expect([store().config.window.defaultCols, store().config.window.defaultRows]).toEqual([5, 50]);
    expect(win.saved.map((s) => [s.config.window.defaultCols, s.config.window.defaultRows])).toEqual([[5, 50]]);
  });

  it('a window that never loads writes nothing, and a close request finds nothing to write', async () => {
    const win = fakeWindow({ stored: seeded() });
    store().updateConfig({ window: { defaultCols: 7 } });
    await store().saveConfig();
    await store().flushPendingSave();
    vi.advanceTimersByTime(1000);
    await settle();
    expect([win.saved, win.held, win.emitted]).toEqual([[], [], []]);
  });
});

describe('hand-over to the host', () => {
  it('each change reaches the host at the end of its task, once for a burst, with its profile; the write follows', async () => {
    const win = await loadedWindow();
    expect(win.held).toHaveLength(0); // reading holds nothing
    store().updateConfig({ window: { defaultCols: 61 } });
    store().updateConfig({ window: { defaultRows: 21 } });
    expect(win.held).toHaveLength(0);
    await settle();
    expect(win.held.map((h) => [h.config.window.defaultCols, h.config.window.defaultRows, h.profile, h.keepPrevious])).toEqual([[61, 21, 'default', false]]);
    vi.advanceTimersByTime(400);
    await settle();
    expect(win.saved.map((s) => s.config)).toEqual([win.held[0].config]);
    // A save of what was never handed over (an explicit save right after a change, a revert)
    // hands it over first: the host never keeps an older document than the one written.
    store().updateConfig({ window: { defaultCols: 63 } });
    await store().saveConfig();
    await settle();
    expect(win.held.at(-1)!.config).toEqual(win.saved.at(-1)!.config);
    expect(win.saved.at(-1)!.config.window.defaultCols).toBe(63);
    // After an unreadable load the host is told to keep the old file, as the write would.
    win.stored = 'not json';
    await store().loadConfig();
    store().updateConfig({ window: { defaultCols: 62 } });
    await settle();
    expect(win.held.at(-1)).toMatchObject({ keepPrevious: true });
  });
});

describe('a document too large to write', () => {
  const tooLarge = () => storedDocument({ experimental: 'x'.repeat(BRIDGE_MESSAGE_LIMIT_BYTES) });
  const notices = () => useNotificationStore.getState().notifications.filter((n) => n.id === TOO_LARGE_NOTIFICATION_ID);

  it('is said once and the window works on with what it loaded; a smaller one is written again', async () => {
    const win = fakeWindow({ stored: tooLarge() });
    await store().loadConfig();
    await settle();
    expect(notices()).toHaveLength(1);
    expect(notices()[0].message).toContain(CONFIG_PATH);
    expect(notices()[0].message).toContain('32 MiB');
    useNotificationStore.getState().hide(TOO_LARGE_NOTIFICATION_ID);
    store().updateConfig({ window: { defaultCols: 61 } });
    vi.advanceTimersByTime(400);
    await store().saveConfig();
    await settle();
    expect(store().config.window.defaultCols).toBe(61);
    expect([win.saved, win.held, notices()]).toEqual([[], [], []]);
    expect(store().saveError).toBe(TOO_LARGE_ERROR);
    store().updateConfig({ experimental: 'small' } as Record<string, unknown>);
    vi.advanceTimersByTime(400);
    await settle();
    expect(win.saved.map((s) => s.config.window.defaultCols)).toEqual([61]);
    expect(store().saveError).toBeNull();
  });
});

describe('loading', () => {
  it('a profile without config.json gets the defaults with the house theme, written at once', async () => {
    const win = fakeWindow({ stored: '' });
    await store().loadConfig();
    expect(win.saved).toHaveLength(1);
    expect(win.saved[0].keepPrevious).toBe(false);
    expect(win.saved[0].config.theme.presetState.activeCustomThemeId).toBe('basic2');
    expect(win.stored).toBe(serializeConfig(store().config));
    expect(store().isLoading).toBe(false);
  });

  it.each([
    ['the command fails', (w: ReturnType<typeof fakeWindow>) => (w.loadError = 'stream did not contain valid UTF-8')],
    ['the text is not JSON', (w: ReturnType<typeof fakeWindow>) => (w.stored = '{"presets": [')],
    ['the document cannot be normalised', (w: ReturnType<typeof fakeWindow>) => (w.stored = '{"theme": 5}')],
  ])('when %s the window runs on the defaults; its first write keeps the file beside and says where', async (_name, breakIt) => {
    const win = fakeWindow({ label: 'main' });
    breakIt(win);
    const original = win.stored;
    await store().startConfigSync();
    await store().loadConfig();
    expect(store().config.theme.presetState.activeCustomThemeId).toBe('basic2');
    expect(forwarded).toContain('error:config:Failed to load config');
    const [notice] = useNotificationStore.getState().notifications;
    expect(notice).toMatchObject({ id: LOAD_FAILED_NOTIFICATION_ID, color: 'yellow', title: 'Settings could not be read' });
    expect(notice!.message).toContain(CONFIG_PATH);
    expect(notice!.message).toContain('config.json.unreadable-');
    // Reading wrote nothing.
    vi.advanceTimersByTime(1000);
    await settle();
    expect(win.saved).toHaveLength(0);
    expect(win.stored).toBe(original);

    // The next change is written (and sent on); the first write keeps the old file.
    store().updateConfig({ window: { defaultCols: 33 } });
    vi.advanceTimersByTime(400);
    await settle();
    expect(win.emitted.map((e) => e.payload.config.window.defaultCols)).toEqual([33, 33]);
    store().updateConfig({ window: { defaultCols: 34 } });
    await store().saveConfig();
    expect(win.saved.map((s) => [s.config.window.defaultCols, s.keepPrevious])).toEqual([
      [33, true],
      [34, false],
    ]);
    expect(win.kept).toEqual([original]);
    const kept = useNotificationStore.getState().notifications.find((n) => n.id === LOAD_FAILED_NOTIFICATION_ID);
    expect(kept?.title).toBe('Unreadable settings file kept');
    expect(kept?.message).toContain(`${CONFIG_PATH}.unreadable-1`);
  });

  it('members of the wrong type run on their defaults: one notice names them, the first write keeps the file', async () => {
    const original = storedDocument({ assistant: null, window: 'wide', layout: 7 });
    const win = fakeWindow({ stored: original });
    await store().loadConfig();
    await settle();
    expect(store().config.assistant.idleDetection.idleSeconds).toBe(90);
    expect(store().config.window.defaultCols).toBe(120);
    const notices = useNotificationStore.getState().notifications;
    expect(notices.map((n) => n.id)).toEqual([RESET_NOTIFICATION_ID]);
    expect(notices[0].message).toContain('assistant, window, layout');
    expect(notices[0].message).toContain(CONFIG_PATH);
    store().updateConfig({ window: { defaultCols: 90 } });
    vi.advanceTimersByTime(400);
    await settle();
    expect(win.saved.map((s) => [s.config.window.defaultCols, s.keepPrevious])).toEqual([[90, true]]);
    expect(win.kept).toEqual([original]);
  });

  it('an explicit save after a failed load writes at once (the first-run language screen), keeping the file', async () => {
    const win = fakeWindow({ stored: 'not json' });
    await store().loadConfig();
    store().updateConfig({ localization: { firstRunLanguageConfirmed: true } }, { persist: false });
    await store().saveConfig();
    expect(store().saveError).toBeNull();
    expect(win.saved.map((s) => [s.config.localization.firstRunLanguageConfirmed, s.keepPrevious])).toEqual([[true, true]]);
    expect(win.kept).toEqual(['not json']);
  });

  it('keeps no copy when another window has written a good document over the unreadable one meanwhile', async () => {
    const win = fakeWindow({ stored: 'not json' });
    await store().loadConfig();
    win.stored = storedDocument({}); // what the other window wrote, keeping the old file itself
    store().updateConfig({ window: { defaultCols: 51 } });
    vi.advanceTimersByTime(400);
    await settle();
    expect(win.saved.map((s) => [s.config.window.defaultCols, s.keepPrevious])).toEqual([[51, false]]);
    expect(win.kept).toEqual([]);
  });

  it('a good load after a failed one keeps no copy at the next write', async () => {
    const win = fakeWindow({ stored: 'not json' });
    await store().loadConfig();
    win.stored = storedDocument({});
    await store().loadConfig();
    expect(useNotificationStore.getState().notifications).toHaveLength(0);
    store().updateConfig({ window: { defaultCols: 50 } });
    vi.advanceTimersByTime(400);
    await settle();
    expect(win.saved.map((s) => s.keepPrevious)).toEqual([false]);
  });

  it('a failed keeping write leaves the file and keeps trying to keep it', async () => {
    const win = fakeWindow({ stored: 'not json' });
    await store().loadConfig();
    win.saveError = 'Permission denied (os error 13)';
    await store().saveConfig();
    expect(store().saveError).toBe('Permission denied (os error 13)');
    win.saveError = null;
    await store().saveConfig();
    expect(win.saved.map((s) => s.keepPrevious)).toEqual([true]);
    expect(win.kept).toEqual(['not json']);
  });

  it('a failed first write of a new profile is reported as a failed save and retried with the next change', async () => {
    const win = fakeWindow({ stored: '' });
    win.saveError = 'Permission denied (os error 13)';
    await store().loadConfig();
    expect(store().saveError).toBe('Permission denied (os error 13)');
    win.saveError = null;
    store().updateConfig({ window: { defaultCols: 60 } });
    vi.advanceTimersByTime(400);
    await settle();
    expect(win.saved.map((s) => s.config.window.defaultCols)).toEqual([60]);
  });
});

describe('failed saves', () => {
  it('are logged as errors and shown once until a save succeeds', async () => {
    const win = await loadedWindow();
    win.saveError = 'No space left on device (os error 28)';
    const saveNotices = () =>
      useNotificationStore.getState().notifications.filter((n) => n.id === SAVE_FAILED_NOTIFICATION_ID);

    store().updateConfig({ window: { defaultCols: 1 } });
    vi.advanceTimersByTime(400);
    await settle();
    expect(forwarded).toEqual(['error:config:Failed to auto-save config']);
    expect(saveNotices()).toHaveLength(1);
    expect(saveNotices()[0].color).toBe('red');
    expect(saveNotices()[0].message).toContain('No space left on device');

    // The user dismisses it; the next failure does not show it again.
    useNotificationStore.getState().hide(SAVE_FAILED_NOTIFICATION_ID);
    store().updateConfig({ window: { defaultCols: 2 } });
    await store().saveConfig();
    expect(forwarded).toEqual(['error:config:Failed to auto-save config', 'error:config:Failed to save config']);
    expect(saveNotices()).toHaveLength(0);
    expect(store().config.window.defaultCols).toBe(2);

    win.saveError = null;
    await store().saveConfig();
    expect(store().saveError).toBeNull();
    expect(win.saved.map((s) => s.config.window.defaultCols)).toEqual([2]);

    // After a success a new failure is shown again.
    win.saveError = 'Read-only file system (os error 30)';
    await store().saveConfig();
    expect(saveNotices()).toHaveLength(1);
  });
});
