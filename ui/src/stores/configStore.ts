// Each window's configuration: loaded from the active profile's config.json, changed
// through the actions below, written 400 ms after the last change and kept in step with
// the other windows through `harrowmint:config-sync`.
//
// The rules that keep the user's file safe:
// - A load that cannot read or normalise the document runs the window on the defaults
//   but writes and broadcasts nothing until a load succeeds or a configuration from
//   another window is adopted; the first write after that keeps the old file beside
//   the new one (config.json.unreadable-<ms>).
// - A load adopts what it read without broadcasting it (only the profile switch asks
//   for a broadcast), so a window that opens never pushes an older file over a change
//   another window has not written yet.
// - A failed write is logged as an error and shown once, until a write succeeds again.

import { create } from 'zustand';
import { loadConfig as nativeLoadConfig, saveConfig as nativeSaveConfig } from '../backend';
import { currentWindowLabel as bridgeWindowLabel, emitTo, isNativeHost, listen } from '../bridge';
import { listWindows } from '../bridge/windows';
import { createNewConfig } from '../config/newConfig';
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
import { logDebug, logError } from '../services/logger';
import { hideNotification, showNotification } from '../services/notifications';
import { seedHouseThemes } from '../theme/seedHouseThemes';

export const CONFIG_SYNC_EVENT = 'harrowmint:config-sync';
export const SETTINGS_OPEN_TAB_EVENT = 'harrowmint:settings-open-tab';
export const SAVE_DEBOUNCE_MS = 400;
export const SAVE_FAILED_NOTIFICATION_ID = 'config-save-failed';
export const LOAD_FAILED_NOTIFICATION_ID = 'config-load-failed';

const SCOPE = 'config';

export interface ConfigSyncPayload {
  sourceWindowLabel: string;
  config: AppConfig;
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

/** What the store needs from the native side; tests replace it. */
export interface ConfigStoreIO {
  loadConfig(): Promise<string | null>;
  saveConfig(text: string, options: { keepPrevious: boolean }): Promise<void>;
  listWindows(): Promise<string[]>;
  emitTo(label: string, event: string, payload: unknown): Promise<void>;
  listen<T>(event: string, handler: (payload: T) => void): Promise<() => void>;
  /** The label of this page's window, or null outside the native host. */
  windowLabel(): string | null;
  seedThemes(): Promise<unknown>;
}

const nativeIO: ConfigStoreIO = {
  loadConfig: () => nativeLoadConfig(),
  saveConfig: (text, options) => nativeSaveConfig(text, options),
  listWindows: () => listWindows(),
  emitTo: (label, event, payload) => emitTo(label, event, payload),
  listen: (event, handler) => listen(event, handler),
  windowLabel: () => (isNativeHost() ? bridgeWindowLabel() : null),
  seedThemes: () => seedHouseThemes(),
};

export interface ConfigStoreState {
  config: AppConfig;
  isLoading: boolean;
  /** The last load could not read the document: nothing is written or broadcast. */
  writesSuspended: boolean;
  /** The text of the last failed write, cleared by the next successful one. */
  saveError: string | null;

  loadConfig(options?: LoadOptions): Promise<void>;
  saveConfig(): Promise<void>;
  /** Writes a pending debounced change now; does nothing when none is pending. */
  flushPendingSave(): Promise<void>;
  hasPendingSave(): boolean;
  updateConfig(patch: DeepPartial<AppConfig> | Record<string, unknown>, options?: UpdateOptions): void;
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
  /** Installs this page's `harrowmint:config-sync` listener; later calls do nothing. */
  startConfigSync(): Promise<void>;
}

// Page-wide state of the store that views never read.
let io: ConfigStoreIO = nativeIO;
let pendingTimer: ReturnType<typeof setTimeout> | null = null;
let pendingConfig: AppConfig | null = null;
let syncListener: 'none' | 'installing' | 'installed' = 'none';
let unlistenSync: (() => void) | null = null;
// The document on disk could not be read: the next write keeps it beside the new one.
let keepPreviousOnNextSave = false;
let saveFailureShown = false;
// Counts adopted syncs, so a load that finishes after one does not overwrite it.
let syncEpoch = 0;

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

function cancelPendingSave(): void {
  if (pendingTimer !== null) clearTimeout(pendingTimer);
  pendingTimer = null;
  pendingConfig = null;
}

export const useConfigStore = create<ConfigStoreState>()((set, get) => {
  const reportSaveFailure = (message: string, error: unknown) => {
    const text = errorText(error);
    logError(SCOPE, message, { error: text });
    set({ saveError: text });
    if (!saveFailureShown) {
      saveFailureShown = true;
      showNotification({
        id: SAVE_FAILED_NOTIFICATION_ID,
        color: 'red',
        title: translate('configStore.saveFailedTitle', 'Settings not saved'),
        message: translate(
          'configStore.saveFailedMessage',
          'Your settings could not be saved: {{error}}. Harrowmint tries again with your next change.',
          { error: text },
        ),
      });
    }
  };

  const reportSaveSuccess = () => {
    if (saveFailureShown || get().saveError !== null) {
      saveFailureShown = false;
      hideNotification(SAVE_FAILED_NOTIFICATION_ID);
      set({ saveError: null });
    }
  };

  // Writes `config`; never throws. Answers whether the document was written.
  const write = async (config: AppConfig, failureMessage: string): Promise<boolean> => {
    if (get().writesSuspended) {
      logDebug(SCOPE, 'Skipped config write while the stored document is unreadable');
      return false;
    }
    const keepPrevious = keepPreviousOnNextSave;
    try {
      await io.saveConfig(serializeConfig(config), { keepPrevious });
    } catch (error) {
      reportSaveFailure(failureMessage, error);
      return false;
    }
    if (keepPrevious) keepPreviousOnNextSave = false;
    reportSaveSuccess();
    return true;
  };

  const broadcast = async (config: AppConfig) => {
    if (get().writesSuspended) return;
    try {
      const own = io.windowLabel();
      if (own === null) return;
      const labels = await io.listWindows();
      const payload: ConfigSyncPayload = { sourceWindowLabel: own, config };
      await Promise.allSettled(
        labels.filter((label) => label !== own).map((label) => io.emitTo(label, CONFIG_SYNC_EVENT, payload)),
      );
    } catch {
      // Another window that cannot be reached catches up at its next load.
    }
  };

  const seedThemes = () => {
    void io.seedThemes().catch(() => undefined);
  };

  const scheduleSave = (config: AppConfig) => {
    cancelPendingSave();
    pendingConfig = config;
    pendingTimer = setTimeout(() => {
      const toWrite = pendingConfig;
      pendingTimer = null;
      pendingConfig = null;
      if (toWrite) void write(toWrite, 'Failed to auto-save config');
    }, SAVE_DEBOUNCE_MS);
  };

  const applyUpdate = (patch: unknown, options: UpdateOptions = {}) => {
    const next = deepMergeConfig(get().config, patch as Record<string, unknown>);
    set({ config: next });
    if (get().writesSuspended) return;
    if (options.persist !== false) scheduleSave(next);
    if (options.broadcast !== false) void broadcast(next);
  };

  const onSync = (payload: unknown) => {
    if (typeof payload !== 'object' || payload === null) return;
    const { sourceWindowLabel, config } = payload as Partial<ConfigSyncPayload>;
    if (typeof sourceWindowLabel !== 'string' || sourceWindowLabel === io.windowLabel()) return;
    let adopted: AppConfig;
    try {
      adopted = normalizeConfig(config);
    } catch (error) {
      logError(SCOPE, 'Ignored a configuration from another window', { sourceWindowLabel, error: errorText(error) });
      return;
    }
    // The sender writes it; a change of ours that it overtook is given up.
    cancelPendingSave();
    syncEpoch += 1;
    set({ config: adopted, writesSuspended: false });
    hideNotification(LOAD_FAILED_NOTIFICATION_ID);
  };

  return {
    config: createNewConfig(),
    isLoading: false,
    writesSuspended: false,
    saveError: null,

    async loadConfig(options = {}) {
      set({ isLoading: true });
      cancelPendingSave();
      const epoch = syncEpoch;
      // A configuration adopted from another window while the read ran is newer than the file.
      const overtaken = () => syncEpoch !== epoch;
      try {
        let text: string | null;
        try {
          text = await io.loadConfig();
        } catch (error) {
          throw new Error(errorText(error));
        }
        if (text !== null && text !== '') {
          const result = readConfigText(text);
          if (!result.ok) throw new Error(result.error);
          keepPreviousOnNextSave = false;
          if (!overtaken()) set({ config: result.config, writesSuspended: false });
          hideNotification(LOAD_FAILED_NOTIFICATION_ID);
        } else {
          // No config.json yet: the profile starts with the defaults, written at once.
          keepPreviousOnNextSave = false;
          if (!overtaken()) {
            const fresh = createNewConfig();
            set({ config: fresh, writesSuspended: false });
            hideNotification(LOAD_FAILED_NOTIFICATION_ID);
            // A failed first write is reported like any failed save; the next change tries again.
            await write(fresh, 'Failed to save config');
          }
        }
        if (options.broadcast) await broadcast(get().config);
        seedThemes();
      } catch (error) {
        const text = errorText(error);
        logError(SCOPE, 'Failed to load config', { error: text });
        keepPreviousOnNextSave = true;
        if (!overtaken()) {
          set({ config: createNewConfig(), writesSuspended: true });
          showNotification({
            id: LOAD_FAILED_NOTIFICATION_ID,
            color: 'yellow',
            title: translate('configStore.loadFailedTitle', 'Settings could not be read'),
            message: translate(
              'configStore.loadFailedMessage',
              'Harrowmint is using default settings because your settings file could not be read ({{error}}). Your file is left as it is and changes are not saved.',
              { error: text },
            ),
          });
        }
      } finally {
        set({ isLoading: false });
      }
    },

    async saveConfig() {
      cancelPendingSave();
      await write(get().config, 'Failed to save config');
    },

    async flushPendingSave() {
      if (pendingTimer === null || pendingConfig === null) return;
      const toWrite = pendingConfig;
      cancelPendingSave();
      await write(toWrite, 'Failed to auto-save config');
    },

    hasPendingSave() {
      return pendingTimer !== null;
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
      if (syncListener !== 'none') return;
      syncListener = 'installing';
      try {
        const unlisten = await io.listen<unknown>(CONFIG_SYNC_EVENT, onSync);
        if (syncListener !== 'installing') {
          unlisten(); // the store was reset meanwhile
          return;
        }
        unlistenSync = unlisten;
        syncListener = 'installed';
      } catch (error) {
        syncListener = 'none';
        logDebug(SCOPE, 'Config sync listener not installed', { error: errorText(error) });
      }
    },
  };
});

/** Writes a pending change of this window now (before another window opens and reads the file). */
export function flushPendingConfigSave(): Promise<void> {
  return useConfigStore.getState().flushPendingSave();
}

/** Replaces what the store talks to (tests, other hosts); missing members keep their default. */
export function setConfigStoreIO(next: Partial<ConfigStoreIO>): void {
  io = { ...nativeIO, ...next };
}

/** Back to a fresh page: defaults, no timer, no listener, the native IO. */
export function resetConfigStore(): void {
  cancelPendingSave();
  unlistenSync?.();
  unlistenSync = null;
  syncListener = 'none';
  keepPreviousOnNextSave = false;
  saveFailureShown = false;
  syncEpoch = 0;
  io = nativeIO;
  useConfigStore.setState({ config: createNewConfig(), isLoading: false, writesSuspended: false, saveError: null });
}

/** Listens to the tab requests of `harrowmint:settings-open-tab` (the settings window). */
export function listenSettingsOpenTab(handler: (tab: string) => void): Promise<() => void> {
  return listen<SettingsOpenTabPayload | null>(SETTINGS_OPEN_TAB_EVENT, (payload) => {
    const tab = payload && typeof payload.tab === 'string' && payload.tab ? payload.tab : 'themes';
    handler(tab);
  });
}
