// Each window's configuration: loaded from the active profile's config.json, changed
// through the actions below, written 400 ms after the last change and kept in step with
// the other windows through `harrowmint:config-sync`.
//
// The rules that keep the user's file safe:
// - A load that cannot read or normalise the document runs the window on the defaults and
//   leaves the file as it is; the window's first write (its next change, or an explicit
//   save) keeps the old file beside the new one (config.json.unreadable-<ms>) and the
//   notice names it. Nothing the user had is deleted, and the app never stalls on it.
// - A load adopts what it read without broadcasting it (only the profile switch asks
//   for a broadcast), so a window that opens never pushes an older file over a change
//   another window has not written yet.
// - Nothing is written or sent from a window whose first load has not ended: what it holds
//   until then are the defaults. A change made before (or while) a load runs is kept and
//   put on top of what the load read, then written and sent like any other.
// - A document with members of the wrong type runs with their defaults; one notice names
//   them, and the first write keeps the old file beside the new one as above.
// - A document too large for the bridge to carry cannot be written: the window says so once
//   and goes on with what it loaded.
// - A failed write is logged as an error and shown once, until a write succeeds again.
// - Nothing shown is lost: a window that receives a sync while it holds changes not yet
//   written puts the paths it changed back on top of the received document, keeps its
//   write and sends the result on; a window about to close (or hidden) writes at once; a
//   write names the profile its document was loaded for, and the native side refuses it
//   once that profile is no longer active. Each change is also handed to the host as it is
//   made (`hold_config`, not written), so one a busy page never got to write (its close
//   request unanswered in time, SIGTERM) is written by the host when the window goes or the
//   app exits.

import { create, type StoreApi, type UseBoundStore } from 'zustand';
import {
  getActiveProfile,
  getConfigPathDisplay,
  holdConfig as nativeHoldConfig,
  loadConfig as nativeLoadConfig,
  saveConfig as nativeSaveConfig,
} from '../backend';
import {
  BRIDGE_MESSAGE_LIMIT_BYTES,
  currentWindowLabel as bridgeWindowLabel,
  emitTo,
  fitsBridgeMessage,
  isNativeHost,
  listen,
} from '../bridge';
import { closeReady, listWindows } from '../bridge/windows';
import { createNewConfig } from '../config/newConfig';
import { isPlainRecord } from '../lib/merge';
import { deepMergeConfig, normalizeConfig, readConfigText, serializeConfig } from '../config/normalize';
import type {
  AppChromeTheme,
  AppConfig,
  DeepPartial,
  EffectsSettings,
  TerminalTheme,
  ThemePresetState,
  ThemeSettings,
  TypographySettings,
} from '../config/types';
import { appI18n } from '../i18n/instance';
import { logDebug, logError } from '../reporting/logger';
import { hideNotification, showNotification } from '../reporting/notifications';
import { seedHouseThemes } from './seedHouseThemes';
import { afterStartup } from './startupGate';

export const CONFIG_SYNC_EVENT = 'harrowmint:config-sync';
export const SETTINGS_OPEN_TAB_EVENT = 'harrowmint:settings-open-tab';
/** Sent by the host to a window about to close; the page answers once it has written. */
export const WINDOW_CLOSE_REQUESTED_EVENT = 'harrowmint:window-close-requested';
/** A profile switch asks the other windows to write (or drop) their pending change first. */
export const CONFIG_FLUSH_REQUEST_EVENT = 'harrowmint:config-flush-request';
export const CONFIG_FLUSH_DONE_EVENT = 'harrowmint:config-flush-done';
export const SAVE_DEBOUNCE_MS = 400;
/** How long a profile switch waits for the other windows' writes. */
export const FLUSH_REQUEST_TIMEOUT_MS = 1500;
export const SAVE_FAILED_NOTIFICATION_ID = 'config-save-failed';
export const LOAD_FAILED_NOTIFICATION_ID = 'config-load-failed';
export const RESET_NOTIFICATION_ID = 'config-members-reset';
export const TOO_LARGE_NOTIFICATION_ID = 'config-too-large';
/** A failed write's text when the document is larger than one call to the host can carry. */
export const TOO_LARGE_ERROR = 'The settings are larger than the 32 MiB that can be saved.';
/** The two notices about an unreadable file name a path: they stay longer than most. */
const UNREADABLE_NOTICE_MS = 15000;

const SCOPE = 'config';

export interface ConfigSyncPayload {
  sourceWindowLabel: string;
  config: AppConfig;
  /** The profile the document belongs to (absent from older senders). */
  profile?: string | null;
}

export interface ConfigFlushPayload {
  sourceWindowLabel: string;
  requestId: string;
}

export interface SettingsOpenTabPayload {
  tab?: string;
}

export interface UpdateOptions {
  /** false: change the store only, no write (default true). */
  persist?: boolean;
  /** false: tell no other window (default true). */
  broadcast?: boolean;
}

export interface LoadOptions {
  /** Send what was loaded to the other windows (the profile switch does). */
  broadcast?: boolean;
}

export interface SaveOptions {
  keepPrevious: boolean;
  /** The profile the document was loaded for; the native side refuses it once another is active. */
  profile: string | null;
}

/** What the store needs from the native side; tests replace it. */
export interface ConfigStoreIO {
  loadConfig(): Promise<string | null>;
  /** Answers where the replaced file was kept (keepPrevious), else nothing. */
  saveConfig(text: string, options: SaveOptions): Promise<string | null | void>;
  /** Hands the latest document to the host, which writes it at exit unless a save carried it. */
  holdConfig(text: string, options: SaveOptions): Promise<unknown>;
  /** The active profile's config.json, as the user would look for it. */
  configPath(): Promise<string>;
  activeProfile(): Promise<string>;
  listWindows(): Promise<string[]>;
  emitTo(label: string, event: string, payload: unknown): Promise<void>;
  listen<T>(event: string, handler: (payload: T) => void): Promise<() => void>;
  /** The label of this page's window, or null outside the native host. */
  windowLabel(): string | null;
  seedThemes(): Promise<unknown>;
  /** Tells the host this window has finished and may close. */
  closeReady(): Promise<void>;
  /** Where `pagehide` is heard (the page's window), or null. */
  pageEvents(): Pick<Window, 'addEventListener' | 'removeEventListener'> | null;
}

const nativeIO: ConfigStoreIO = {
  loadConfig: () => nativeLoadConfig(),
  saveConfig: (text, options) => nativeSaveConfig(text, options),
  holdConfig: (text, options) => nativeHoldConfig(text, options),
  configPath: () => getConfigPathDisplay(),
  activeProfile: () => getActiveProfile(),
  listWindows: () => listWindows(),
  emitTo: (label, event, payload) => emitTo(label, event, payload),
  listen: (event, handler) => listen(event, handler),
  windowLabel: () => (isNativeHost() ? bridgeWindowLabel() : null),
  // After the window's start-up: the seeding reads and writes every house theme.
  seedThemes: () => afterStartup().then(() => seedHouseThemes()),
  closeReady: () => closeReady(),
  pageEvents: () => (typeof window === 'undefined' ? null : window),
};

type Path = readonly string[];

/** What the store keeps for itself; views never read it. */
export interface ConfigStoreInternals {
  io: ConfigStoreIO;
  pendingTimer: ReturnType<typeof setTimeout> | null;
  /** The configuration the pending write carries. */
  pendingConfig: AppConfig | null;
  /** The paths this window changed since its last write (leaves of the patches). */
  ownChanges: Path[];
  /** The profile the document was loaded for (null: not known, the write names none). */
  profile: string | null;
  syncListener: 'none' | 'installing' | 'installed';
  unlisten: Array<() => void>;
  /** The document on disk could not be read: the next write keeps it beside the new one. */
  keepPreviousOnNextSave: boolean;
  saveFailureShown: boolean;
  /** Counts adopted syncs, so a load that finishes after one does not overwrite it. */
  syncEpoch: number;
  /** Flush requests of this window waiting for answers, by request id. */
  flushWaits: Record<string, { waiting: Set<string>; done: () => void }>;
  nextFlushRequest: number;
  /** A running preview: the configuration before it and the patch it shows. */
  preview: { base: AppConfig; patch: DeepPartial<AppConfig> } | null;
  /** Loads running now, and the one whose end the others wait for. */
  loadsRunning: number;
  loadDone: Promise<void> | null;
  /**
   * The paths changed (written or not) before the first load ended or while a load runs:
   * put back on top of what the load reads. null once no load is running after the first.
   */
  loadChanges: Path[] | null;
  /** A hand-over to the host is queued for the end of this task. */
  holdQueued: boolean;
  /** The text last handed to the host. */
  lastHeld: string | null;
  /** The notice that the document is too large to write has been shown (until a write lands). */
  tooLargeShown: boolean;
}

export interface ConfigStoreState {
  config: AppConfig;
  isLoading: boolean;
  /** The first load has ended (read, made new, or run on the defaults because the file was unreadable). */
  loaded: boolean;
  /** The text of the last failed write, cleared by the next successful one. */
  saveError: string | null;
  internal: ConfigStoreInternals;

  loadConfig(options?: LoadOptions): Promise<void>;
  saveConfig(): Promise<void>;
  /** Writes a pending debounced change now; does nothing when none is pending. */
  flushPendingSave(): Promise<void>;
  hasPendingSave(): boolean;
  /** Asks every other window to write its pending change now; resolves when all answered (or after a while). */
  flushOtherWindows(): Promise<void>;
  updateConfig(patch: DeepPartial<AppConfig>, options?: UpdateOptions): void;
  updateTheme(patch: DeepPartial<ThemeSettings>, options?: UpdateOptions): void;
  updateTerminalTheme(patch: DeepPartial<TerminalTheme>, options?: UpdateOptions): void;
  updateTerminalFontSettings(
    patch: Partial<Pick<TerminalTheme, 'fontFamily' | 'fontSize' | 'fontWeight' | 'googleFont'>>,
    options?: UpdateOptions,
  ): void;
  updateAppTheme(patch: DeepPartial<AppChromeTheme>, options?: UpdateOptions): void;
  updateTypography(patch: DeepPartial<TypographySettings>, options?: UpdateOptions): void;
  updatePresetState(patch: Partial<ThemePresetState>, options?: UpdateOptions): void;
  updateEffects(patch: Partial<EffectsSettings>, options?: UpdateOptions): void;
  /**
   * Shows `patch` in this window only (never written, never sent). One preview at a time:
   * a new one replaces the last; any other change, a save or a load ends it first.
   */
  startPreview(patch: DeepPartial<AppConfig>): void;
  /** Makes the running preview a real change (written and sent); false when none runs. */
  keepPreview(): boolean;
  /** Puts back what the preview covered; false when none runs. */
  revertPreview(): boolean;
  isPreviewing(): boolean;
  /** Installs this page's listeners (sync, flush requests, close request, pagehide); later calls do nothing. */
  startConfigSync(): Promise<void>;
  /** Back to a fresh page: defaults, no timer, no listener; `io` replaces what it talks to. */
  reset(io?: ConfigStoreIO): void;
}

export type ConfigStore = UseBoundStore<StoreApi<ConfigStoreState>>;

function translate(key: string, fallback: string, values: Record<string, unknown> = {}): string {
  try {
    return appI18n().t(key, { defaultValue: fallback, ...values });
  } catch {
    return fallback;
  }
}

function errorText(error: unknown): string {
  if (error instanceof Error) return error.message;
  return typeof error === 'string' ? error : String(error);
}

/** The leaves a patch changes: a record merges key by key, anything else replaces (see deepMerge). */
export function patchPaths(patch: unknown, prefix: Path = []): Path[] {
  if (!isPlainRecord(patch)) return prefix.length ? [prefix] : [];
  const paths: Path[] = [];
  for (const [key, value] of Object.entries(patch)) {
    if (value === undefined) continue;
    paths.push(...patchPaths(value, [...prefix, key]));
  }
  return paths;
}

function valueAt(doc: unknown, path: Path): { found: boolean; value?: unknown } {
  let at: unknown = doc;
  for (const key of path) {
    if (!isPlainRecord(at) || !Object.prototype.hasOwnProperty.call(at, key)) return { found: false };
    at = at[key];
  }
  return { found: true, value: at };
}

/** `base` with the values `source` holds at `paths` put back on top (a new document). */
function overlayPaths(base: AppConfig, source: AppConfig, paths: readonly Path[]): AppConfig {
  let result = base;
  for (const path of paths) {
    const { found, value } = valueAt(source, path);
    if (!found) continue;
    let patch: unknown = value;
    for (let i = path.length - 1; i >= 0; i -= 1) patch = { [path[i]]: patch };
    result = deepMergeConfig(result, patch as DeepPartial<AppConfig>);
  }
  return result;
}

function sameJson(a: unknown, b: unknown): boolean {
  return JSON.stringify(a) === JSON.stringify(b);
}

function addPaths(current: readonly Path[], added: readonly Path[]): Path[] {
  const seen = new Set(current.map((path) => JSON.stringify(path)));
  const result = [...current];
  for (const path of added) {
    const key = JSON.stringify(path);
    if (!seen.has(key)) {
      seen.add(key);
      result.push(path);
    }
  }
  return result;
}

function freshInternals(io: ConfigStoreIO): ConfigStoreInternals {
  return {
    io,
    pendingTimer: null,
    pendingConfig: null,
    ownChanges: [],
    profile: null,
    syncListener: 'none',
    unlisten: [],
    keepPreviousOnNextSave: false,
    saveFailureShown: false,
    syncEpoch: 0,
    flushWaits: {},
    nextFlushRequest: 1,
    preview: null,
    loadsRunning: 0,
    loadDone: null,
    loadChanges: [],
    holdQueued: false,
    lastHeld: null,
    tooLargeShown: false,
  };
}

// The text of the last document serialised: the hand-over and the write of one change share it.
let lastSerialized: { config: AppConfig; text: string } | null = null;

function serialized(config: AppConfig): string {
  if (lastSerialized?.config !== config) lastSerialized = { config, text: serializeConfig(config) };
  return lastSerialized.text;
}

/** One window's configuration store; every page has one (`useConfigStore`), tests make several. */
export function createConfigStore(initialIO: ConfigStoreIO = nativeIO): ConfigStore {
  return create<ConfigStoreState>()((set, get) => {
    const internal = () => get().internal;
    const patchInternal = (patch: Partial<ConfigStoreInternals>) =>
      set((state) => ({ internal: { ...state.internal, ...patch } }));

    const cancelPendingSave = () => {
      const { pendingTimer } = internal();
      if (pendingTimer !== null) clearTimeout(pendingTimer);
      patchInternal({ pendingTimer: null, pendingConfig: null, ownChanges: [] });
    };

    const reportSaveFailure = (message: string, error: unknown) => {
      const text = errorText(error);
      logError(SCOPE, message, { error: text });
      set({ saveError: text });
      if (!internal().saveFailureShown) {
        patchInternal({ saveFailureShown: true });
        showNotification({
          id: SAVE_FAILED_NOTIFICATION_ID,
          color: 'red',
          title: translate('common.settingsNotSavedTitle', 'Settings not saved'),
          message: translate(
            'common.settingsNotSavedMessage',
            'Your settings could not be saved: {{error}}. Harrowmint tries again with your next change.',
            { error: text },
          ),
        });
      }
    };

    const reportSaveSuccess = () => {
      if (internal().saveFailureShown || get().saveError !== null) {
        patchInternal({ saveFailureShown: false });
        hideNotification(SAVE_FAILED_NOTIFICATION_ID);
        set({ saveError: null });
      }
      if (internal().tooLargeShown) {
        patchInternal({ tooLargeShown: false });
        hideNotification(TOO_LARGE_NOTIFICATION_ID);
      }
    };

    // The document is past what one call to the host can carry: said once (until a write
    // lands again), and the window goes on with what it has.
    const reportTooLarge = async () => {
      set({ saveError: TOO_LARGE_ERROR });
      if (internal().tooLargeShown) return;
      patchInternal({ tooLargeShown: true });
      logError(SCOPE, 'Config too large to save', { limitBytes: BRIDGE_MESSAGE_LIMIT_BYTES });
      const path = await internal().io.configPath().catch(() => 'config.json');
      showNotification({
        id: TOO_LARGE_NOTIFICATION_ID,
        color: 'yellow',
        title: translate('common.settingsTooLargeTitle', 'Settings too large to save'),
        message: translate(
          'common.settingsTooLargeMessage',
          '{{path}} is larger than the 32 MiB Harrowmint can save, so your changes are used until Harrowmint quits but not saved.',
          { path },
        ),
        autoClose: false,
      });
    };

    const showResetNotice = async (reset: readonly string[]) => {
      logError(SCOPE, 'Config members of the wrong type read as their defaults', { reset });
      const path = await internal().io.configPath().catch(() => 'config.json');
      showNotification({
        id: RESET_NOTIFICATION_ID,
        color: 'yellow',
        title: translate('common.settingsResetTitle', 'Some settings were reset'),
        message: translate(
          'common.settingsResetMessage',
          'These settings in {{path}} had values of the wrong type and now use their defaults: {{members}}. When your settings are first saved, that file is kept beside them as config.json.unreadable-<time>.',
          { path, members: reset.join(', ') },
        ),
        autoClose: UNREADABLE_NOTICE_MS,
      });
    };

    // Whether the file is still one to keep before it is replaced (unreadable, or with
    // members of the wrong type): another window may have written a good document over it
    // since (and kept the old one), or the user mended it.
    const stillNeedsKeeping = async (): Promise<boolean> => {
      try {
        const text = await internal().io.loadConfig();
        if (text === null || text === '') return false;
        const read = readConfigText(text);
        return !read.ok || read.reset.length > 0;
      } catch {
        return true;
      }
    };

    // Writes `config`; never throws. Answers whether the document was written.
    const write = async (config: AppConfig, failureMessage: string): Promise<boolean> => {
      const text = serialized(config);
      if (!fitsBridgeMessage(text)) {
        void reportTooLarge();
        return false;
      }
      if (internal().keepPreviousOnNextSave && !(await stillNeedsKeeping())) patchInternal({ keepPreviousOnNextSave: false });
      const { keepPreviousOnNextSave: keepPrevious, profile, io } = internal();
      // The host writes what it holds at exit unless a save carried that very text: a document
      // never handed over (an explicit save, a revert) is handed over first, in the same order.
      if (internal().lastHeld !== text) hold(text, keepPrevious);
      let kept: string | null | void;
      try {
        kept = await io.saveConfig(text, { keepPrevious, profile });
      } catch (error) {
        reportSaveFailure(failureMessage, error);
        return false;
      }
      if (keepPrevious) {
        patchInternal({ keepPreviousOnNextSave: false });
        if (kept) {
          logDebug(SCOPE, 'Kept the unreadable config beside the new one', { kept });
          showNotification({
            id: LOAD_FAILED_NOTIFICATION_ID,
            color: 'blue',
            title: translate('common.settingsKeptTitle', 'Unreadable settings file kept'),
            message: translate(
              'common.settingsKeptMessage',
              'Your settings are saved. The file Harrowmint could not read was kept as {{path}}.',
              { path: kept },
            ),
            autoClose: UNREADABLE_NOTICE_MS,
          });
        }
      }
      reportSaveSuccess();
      return true;
    };

    // Hands the change not yet written to the host, once at the end of the task that made
    // it however many changes the task made: it reaches the host before anything else the
    // page does next can hold the page up.
    const hold = (text: string, keepPrevious: boolean) => {
      const { profile, io } = internal();
      patchInternal({ lastHeld: text });
      try {
        void io.holdConfig(text, { keepPrevious, profile }).catch(() => undefined);
      } catch {
        // A host without it writes only what the page writes.
      }
    };

    const holdPending = () => {
      if (internal().holdQueued) return;
      patchInternal({ holdQueued: true });
      queueMicrotask(() => {
        patchInternal({ holdQueued: false });
        const { pendingConfig, keepPreviousOnNextSave } = internal();
        if (!pendingConfig || !get().loaded) return;
        const text = serialized(pendingConfig);
        if (!fitsBridgeMessage(text)) return; // the write says why
        hold(text, keepPreviousOnNextSave);
      });
    };

    const broadcast = async (config: AppConfig) => {
      const { io, profile } = internal();
      try {
        const own = io.windowLabel();
        if (own === null) return;
        const labels = await io.listWindows();
        const payload: ConfigSyncPayload = { sourceWindowLabel: own, config, profile };
        await Promise.allSettled(
          labels.filter((label) => label !== own).map((label) => io.emitTo(label, CONFIG_SYNC_EVENT, payload)),
        );
      } catch {
        // Another window that cannot be reached catches up at its next load.
      }
    };

    const seedThemes = () => {
      void internal().io.seedThemes().catch(() => undefined);
    };

    const startTimer = () => {
      const { pendingTimer } = internal();
      if (pendingTimer !== null) clearTimeout(pendingTimer);
      const timer = setTimeout(() => {
        const toWrite = internal().pendingConfig;
        patchInternal({ pendingTimer: null, pendingConfig: null, ownChanges: [] });
        if (toWrite) void write(toWrite, 'Failed to auto-save config');
      }, SAVE_DEBOUNCE_MS);
      patchInternal({ pendingTimer: timer });
    };

    // The preview's base, with no preview left running; answers whether one ran.
    const dropPreview = (): boolean => {
      const { preview } = internal();
      if (!preview) return false;
      patchInternal({ preview: null });
      set({ config: preview.base });
      return true;
    };

    const applyUpdate = (patch: unknown, options: UpdateOptions = {}) => {
      dropPreview();
      const next = deepMergeConfig(get().config, patch as DeepPartial<AppConfig>);
      set({ config: next });
      const paths = patchPaths(patch);
      const { loadChanges } = internal();
      if (loadChanges !== null) patchInternal({ loadChanges: addPaths(loadChanges, paths) });
      const loaded = get().loaded;
      if (options.persist !== false) {
        patchInternal({ pendingConfig: next, ownChanges: addPaths(internal().ownChanges, paths) });
        // Before the first load ends the window holds the defaults: the change waits for it.
        if (loaded) {
          startTimer();
          holdPending();
        }
      }
      if (options.broadcast !== false && loaded) void broadcast(next);
    };

    // Answers once the first load has ended; false when none has started (nothing to wait for).
    const firstLoadEnded = async (): Promise<boolean> => {
      while (!get().loaded) {
        const running = internal().loadDone;
        if (!running) return false;
        await running;
      }
      return true;
    };

    const flushPendingSave = async () => {
      if (!get().loaded && !(await firstLoadEnded())) return;
      const { pendingTimer, pendingConfig } = internal();
      if (pendingTimer === null || pendingConfig === null) return;
      cancelPendingSave();
      await write(pendingConfig, 'Failed to auto-save config');
    };

    const onSync = (payload: unknown) => {
      if (!isPlainRecord(payload)) return;
      const { sourceWindowLabel, config, profile } = payload as Partial<ConfigSyncPayload>;
      const { io } = internal();
      if (typeof sourceWindowLabel !== 'string' || sourceWindowLabel === io.windowLabel()) return;
      let adopted: AppConfig;
      try {
        adopted = normalizeConfig(config);
      } catch (error) {
        logError(SCOPE, 'Ignored a configuration from another window', { sourceWindowLabel, error: errorText(error) });
        return;
      }
      const theirs = typeof profile === 'string' ? profile : null;
      // What another window sends replaces the preview's base: the preview ends with it.
      if (internal().preview) patchInternal({ preview: null });
      const own = internal();
      const otherProfile = theirs !== null && own.profile !== null && theirs !== own.profile;
      patchInternal({ syncEpoch: own.syncEpoch + 1, profile: theirs ?? own.profile });
      if (!otherProfile && own.pendingConfig !== null && own.ownChanges.length > 0) {
        // Changes of ours not yet written stay: put back on top, written with ours, sent on
        // when the sender lacks them (once this window has loaded).
        const merged = overlayPaths(adopted, own.pendingConfig, own.ownChanges);
        patchInternal({ pendingConfig: merged });
        set({ config: merged });
        if (get().loaded) {
          holdPending();
          if (!sameJson(merged, adopted)) void broadcast(merged);
        }
        return;
      }
      // Nothing of ours is pending, or the document is another profile's: a change of ours
      // for the old profile is given up rather than written into the new one.
      cancelPendingSave();
      set({ config: adopted });
    };

    const onFlushRequest = async (payload: unknown) => {
      if (!isPlainRecord(payload)) return;
      const { sourceWindowLabel, requestId } = payload as Partial<ConfigFlushPayload>;
      const { io } = internal();
      const own = io.windowLabel();
      if (typeof sourceWindowLabel !== 'string' || typeof requestId !== 'string' || own === null) return;
      if (sourceWindowLabel === own) return;
      await flushPendingSave();
      await io
        .emitTo(sourceWindowLabel, CONFIG_FLUSH_DONE_EVENT, { sourceWindowLabel: own, requestId })
        .catch(() => undefined);
    };

    const onFlushDone = (payload: unknown) => {
      if (!isPlainRecord(payload)) return;
      const { sourceWindowLabel, requestId } = payload as Partial<ConfigFlushPayload>;
      if (typeof sourceWindowLabel !== 'string' || typeof requestId !== 'string') return;
      const wait = internal().flushWaits[requestId];
      if (!wait) return;
      wait.waiting.delete(sourceWindowLabel);
      if (wait.waiting.size === 0) wait.done();
    };

    const onCloseRequested = async () => {
      await flushPendingSave();
      await internal().io.closeReady().catch(() => undefined);
    };

    const onPageHide = () => {
      void flushPendingSave();
    };

    return {
      config: createNewConfig(),
      isLoading: false,
      loaded: false,
      saveError: null,
      internal: freshInternals(initialIO),

      async loadConfig(options = {}) {
        dropPreview();
        let finish: () => void = () => undefined;
        const done = new Promise<void>((resolve) => {
          finish = resolve;
        });
        patchInternal({ loadsRunning: internal().loadsRunning + 1, loadDone: done, loadChanges: internal().loadChanges ?? [] });
        set({ isLoading: true });
        const epoch = internal().syncEpoch;
        // A configuration adopted from another window while the read ran is newer than the file.
        const overtaken = () => internal().syncEpoch !== epoch;
        const { io } = internal();
        // What the load gives, before this window's own changes go back on top of it.
        let base: AppConfig;
        let profile: string | null = null;
        let read = false;
        let isNew = false;
        try {
          let text: string | null;
          try {
            // The profile first: should a switch come between, the write is refused, never misplaced.
            profile = await io.activeProfile().catch(() => null);
            text = await io.loadConfig();
          } catch (error) {
            throw new Error(errorText(error));
          }
          if (text !== null && text !== '') {
            const result = readConfigText(text);
            if (!result.ok) throw new Error(result.error);
            // Members of the wrong type are lost at the next write: that write keeps the file beside.
            patchInternal({ keepPreviousOnNextSave: result.reset.length > 0 });
            hideNotification(LOAD_FAILED_NOTIFICATION_ID);
            if (result.reset.length > 0) void showResetNotice(result.reset);
            else hideNotification(RESET_NOTIFICATION_ID);
            if (!fitsBridgeMessage(serialized(result.config))) void reportTooLarge();
            base = result.config;
          } else {
            // No config.json yet: the profile starts with the defaults, written at once.
            patchInternal({ keepPreviousOnNextSave: false });
            hideNotification(LOAD_FAILED_NOTIFICATION_ID);
            base = createNewConfig();
            isNew = true;
          }
          read = true;
        } catch (error) {
          const text = errorText(error);
          logError(SCOPE, 'Failed to load config', { error: text });
          // The file stays as it is until this window writes; that write keeps it beside.
          patchInternal({ keepPreviousOnNextSave: true });
          base = createNewConfig();
          if (!overtaken()) {
            const path = await io.configPath().catch(() => 'config.json');
            showNotification({
              id: LOAD_FAILED_NOTIFICATION_ID,
              color: 'yellow',
              title: translate('common.settingsUnreadableTitle', 'Settings could not be read'),
              message: translate(
                'common.settingsUnreadableMessage',
                'Harrowmint started with default settings because {{path}} could not be read ({{error}}). Nothing is lost: when your settings are first saved, that file is kept beside them as config.json.unreadable-<time>.',
                { error: text, path },
              ),
              autoClose: UNREADABLE_NOTICE_MS,
            });
          }
        }
        // The load's end is counted once, whatever throws below (the waits on it must end).
        let counted = false;
        const count = () => {
          if (counted) return;
          counted = true;
          const left = internal().loadsRunning - 1;
          patchInternal({ loadsRunning: left, loadChanges: left > 0 ? internal().loadChanges : null });
          set({ loaded: true });
        };
        try {
          const own = internal();
          // The profile switch loads another profile's document: what this window changed for
          // the old one (its own write came first) is given up, never written into the new one.
          const otherProfile = read && profile !== null && own.profile !== null && profile !== own.profile;
          if (otherProfile) cancelPendingSave();
          if (!overtaken()) {
            if (read) patchInternal({ profile });
            // Changes made before the load ended go back on top of what it read.
            set({ config: otherProfile ? base : overlayPaths(base, get().config, own.loadChanges ?? []) });
          }
          const pending = internal().pendingConfig !== null && internal().ownChanges.length > 0;
          count();
          if (isNew && !overtaken()) {
            // Written at once, the changes made meanwhile with it. A failed first write is
            // reported like any failed save; the next change tries again.
            cancelPendingSave();
            await write(get().config, 'Failed to save config');
          } else if (pending) {
            patchInternal({ pendingConfig: get().config });
            startTimer();
            holdPending();
          }
          if (options.broadcast || pending) await broadcast(get().config);
          if (read) seedThemes();
        } finally {
          count();
          set({ isLoading: internal().loadsRunning > 0 });
          if (internal().loadDone === done) patchInternal({ loadDone: null });
          finish();
        }
      },

      async saveConfig() {
        dropPreview();
        // A window that has not loaded holds the defaults: it writes once the load has ended.
        if (!get().loaded && !(await firstLoadEnded())) return;
        cancelPendingSave();
        await write(get().config, 'Failed to save config');
      },

      flushPendingSave,

      startPreview(patch) {
        dropPreview();
        const base = get().config;
        patchInternal({ preview: { base, patch } });
        set({ config: deepMergeConfig(base, patch) });
      },

      keepPreview() {
        const { preview } = internal();
        if (!preview) return false;
        dropPreview();
        applyUpdate(preview.patch);
        return true;
      },

      revertPreview() {
        return dropPreview();
      },

      isPreviewing() {
        return internal().preview !== null;
      },

      hasPendingSave() {
        return internal().pendingTimer !== null;
      },

      async flushOtherWindows() {
        const { io } = internal();
        const own = io.windowLabel();
        if (own === null) return;
        let others: string[];
        try {
          others = (await io.listWindows()).filter((label) => label !== own);
        } catch {
          return;
        }
        if (others.length === 0) return;
        // Answers are heard only with the listeners installed; without them the request is sent, not awaited.
        const hearsAnswers = internal().syncListener === 'installed';
        const requestId = `${own}-${internal().nextFlushRequest}`;
        patchInternal({ nextFlushRequest: internal().nextFlushRequest + 1 });
        await new Promise<void>((resolve) => {
          const timer = setTimeout(() => finish(), FLUSH_REQUEST_TIMEOUT_MS);
          const finish = () => {
            clearTimeout(timer);
            const { [requestId]: _done, ...rest } = internal().flushWaits;
            patchInternal({ flushWaits: rest });
            resolve();
          };
          patchInternal({ flushWaits: { ...internal().flushWaits, [requestId]: { waiting: new Set(others), done: finish } } });
          const payload: ConfigFlushPayload = { sourceWindowLabel: own, requestId };
          for (const label of others) {
            // A window that cannot be reached has nothing to write: it does not hold the switch up.
            void io.emitTo(label, CONFIG_FLUSH_REQUEST_EVENT, payload).catch(() => onFlushDone({ sourceWindowLabel: label, requestId }));
          }
          if (!hearsAnswers) finish();
        });
      },

      updateConfig(patch, options) {
        applyUpdate(patch, options);
      },
      updateTheme(patch, options) {
        applyUpdate({ theme: patch }, options);
      },
      updateTerminalTheme(patch, options) {
        applyUpdate({ theme: { terminal: patch } }, options);
      },
      updateTerminalFontSettings(patch, options) {
        // Family, size and weight are kept equal in the terminal theme and its typography zone.
        applyUpdate({ theme: { terminal: patch, typography: { terminal: patch } } }, options);
      },
      updateAppTheme(patch, options) {
        applyUpdate({ theme: { app: patch } }, options);
      },
      updateTypography(patch, options) {
        applyUpdate({ theme: { typography: patch } }, options);
      },
      updatePresetState(patch, options) {
        applyUpdate({ theme: { presetState: patch } }, options);
      },
      updateEffects(patch, options) {
        applyUpdate({ effects: patch }, options);
      },

      async startConfigSync() {
        if (internal().syncListener !== 'none') return;
        patchInternal({ syncListener: 'installing' });
        const { io } = internal();
        const installed: Array<() => void> = [];
        try {
          installed.push(await io.listen<unknown>(CONFIG_SYNC_EVENT, onSync));
          installed.push(await io.listen<unknown>(CONFIG_FLUSH_REQUEST_EVENT, (p) => void onFlushRequest(p)));
          installed.push(await io.listen<unknown>(CONFIG_FLUSH_DONE_EVENT, onFlushDone));
          installed.push(await io.listen<unknown>(WINDOW_CLOSE_REQUESTED_EVENT, () => void onCloseRequested()));
        } catch (error) {
          for (const unlisten of installed) unlisten();
          patchInternal({ syncListener: 'none' });
          logDebug(SCOPE, 'Config sync listener not installed', { error: errorText(error) });
          return;
        }
        const page = io.pageEvents();
        if (page) {
          page.addEventListener('pagehide', onPageHide);
          installed.push(() => page.removeEventListener('pagehide', onPageHide));
        }
        if (internal().syncListener !== 'installing' || internal().io !== io) {
          for (const unlisten of installed) unlisten(); // the store was reset meanwhile
          return;
        }
        patchInternal({ unlisten: installed, syncListener: 'installed' });
      },

      reset(io = nativeIO) {
        cancelPendingSave();
        for (const unlisten of internal().unlisten) unlisten();
        for (const wait of Object.values(internal().flushWaits)) wait.done();
        set({
          config: createNewConfig(),
          isLoading: false,
          loaded: false,
          saveError: null,
          internal: freshInternals(io),
        });
      },
    };
  });
}

export const useConfigStore = createConfigStore();

/** Writes a pending change of this window now (before another window opens and reads the file). */
export function flushPendingConfigSave(): Promise<void> {
  return useConfigStore.getState().flushPendingSave();
}

/** The IO a store uses when `next` replaces some members of the native one. */
export function configStoreIO(next: Partial<ConfigStoreIO>): ConfigStoreIO {
  return { ...nativeIO, ...next };
}

/** Replaces what the page's store talks to (tests, other hosts); missing members keep their default. */
export function setConfigStoreIO(next: Partial<ConfigStoreIO>): void {
  useConfigStore.setState((state) => ({ internal: { ...state.internal, io: configStoreIO(next) } }));
}

/** Back to a fresh page: defaults, no timer, no listener, the native IO. */
export function resetConfigStore(): void {
  useConfigStore.getState().reset();
}

/** Listens to the tab requests of `harrowmint:settings-open-tab` (the settings window). */
export function listenSettingsOpenTab(handler: (tab: string) => void): Promise<() => void> {
  return listen<SettingsOpenTabPayload | null>(SETTINGS_OPEN_TAB_EVENT, (payload) => {
    const tab = payload && typeof payload.tab === 'string' && payload.tab ? payload.tab : 'themes';
    handler(tab);
  });
}
