// A handle for end-to-end tests, installed only while the app runs under WebDriver
// (`navigator.webdriver`, which the host sets only in automation mode). It reaches
// the stores through their own actions, exactly as a view would.

import { deepCopy } from '../lib/merge';
import type { AppConfig, DeepPartial } from '../config/types';
import { useNotificationStore } from '../reporting/notifications';
import { openAssistantWindow, openSettingsWindow, openWebPageWindow } from '../services/windows';
import { useConfigStore, type UpdateOptions } from '../stores/configStore';
import { useProfileStore } from '../stores/profileStore';
import { useWorkspaceStore } from '../stores/workspaceStore';
import { workspaceTestHook, type WorkspaceTestHook } from './workspaceTestHook';
import { firstRunTestHook, type FirstRunTestHook } from './firstRunTestHook';
import { vaultTestHook, type VaultTestHook } from './vaultTestHook';
import { siteTestHook, type SiteTestHook } from './siteTestHook';
import { localizationTestHook, type LocalizationTestHook } from './localizationTestHook';
import { startStoredSlowPage, stallTestHook, type StallTestHook } from './stallTestHook';
import { startStoredLateConfigLoad } from './configTestHook';
import { mountedPaneControllers } from '../terminal/mountedPanes';
import type { PaneController } from '../terminal/paneController';
import { terminalRegistry, type TerminalRuntimeInfo } from '../stores/terminalRegistry';
import { useWindowBridgeStore, type TabBridgeSettings } from '../stores/windowBridgeStore';
import { useSettingsViewStore } from '../settings/viewStore';
import { useAssistantPanelStore } from '../assistant/assistantPanelStore';
import { useBootSplashStore } from '../firstrun/firstRunSteps';
import { shaderLabPresetById } from '../config/shaders/presets';
import { setEffectsClockOffset } from '../effects/clock';

// ---- settings window ----
export interface SettingsTestHook {
  /** A preview of `patch` in this window (never written). */
  startPreview(patch: DeepPartial<AppConfig>): void;
  isPreviewing(): boolean;
  /** The settings view: open, its tab, and whether its snapshot is taken (the first load has finished). */
  settingsView(): { open: boolean; tab: string; hasSnapshot: boolean };
}

function settingsTestHook(): SettingsTestHook {
  return {
    startPreview: (patch) => useConfigStore.getState().startPreview(patch),
    isPreviewing: () => useConfigStore.getState().isPreviewing(),
    settingsView: () => {
      const view = useSettingsViewStore.getState();
      return { open: view.open, tab: view.tab, hasSnapshot: view.snapshot !== null };
    },
  };
}

export interface HarrowmintTestHook
  extends WorkspaceTestHook,
    FirstRunTestHook,
    SettingsTestHook,
    VaultTestHook,
    SiteTestHook,
    LocalizationTestHook,
    StallTestHook {
  readonly windowLabel: string | null;
  config(): AppConfig;
  state(): {
    isLoading: boolean;
    /** The first load has ended. */
    loaded: boolean;
    saveError: string | null;
    hasPendingSave: boolean;
    activeProfile: string;
    profiles: string[];
    isSwitching: boolean;
    tabCount: number;
    notifications: string[];
  };
  updateConfig(patch: DeepPartial<AppConfig>, options?: UpdateOptions): void;
  saveConfig(): Promise<void>;
  loadConfig(): Promise<void>;
  switchProfile(name: string): Promise<boolean>;
  createProfile(name: string): Promise<string>;
  openSettingsWindow(tab?: string): Promise<void>;
  openAssistantWindow(): Promise<void>;
  openWebPageWindow(url: string, title?: string): Promise<void>;

  // ---- terminal panes ----
  activeTabId(): string | null;
  /** The mounted pane of a tab (the active tab by default): size, renderer, screen text. */
  terminalPane(tabId?: string): (ReturnType<TerminalPaneDebug> & { runtime: TerminalRuntimeInfo | null }) | null;
  /** The pane's paste path, as the menu's Paste uses it. */
  terminalPaste(tabId: string, text: string): Promise<void>;
  terminalPasteSlowly(tabId: string, text: string): Promise<boolean>;
  /** Opens a terminal tab (made active) and answers its id. */
  terminalOpenTab(shell?: string, cwd?: string): Promise<string>;
  terminalFocusTab(tabId: string): void;
  terminalPreview(tabId: string): Promise<string | null>;
  /** Selects one row of the visible screen (0 = top). */
  terminalSelectRow(tabId: string, row: number): string;
  /** Calls `observer` with each output chunk once xterm.js has parsed it; answers the stop. */
  terminalObserveWrites(tabId: string, observer: (text: string) => void): () => void;

  // ---- flow control ----
  /** Writes the chunks straight into the pane's xterm.js (no PTY); resolves once all are parsed. */
  terminalWriteDirect(tabId: string, chunks: string[]): Promise<boolean>;

  // ---- tab bar ----
  /** The window bridge store's per-tab switches (stall recovery). */
  windowBridgeTabSettings(): Record<string, TabBridgeSettings>;

  // ---- AI Help ----
  /** The AI Help panel: its conversation, error and loading flag, and this window's notifications. */
  assistantPanel(): {
    messages: { role: string; text: string; isStreaming: boolean; requestError: string | null; commands: string[] }[];
    error: string | null;
    isLoading: boolean;
    /** The stream id of the last request. */
    requestId: string | null;
    notifications: { color: string; message: string }[];
  };
  // ---- visual effects ----
  /** The emulator's current selection in a pane. */
  effectsSelection(tabId: string): string;
  /** Shows the boot splash again (it is normally shown only at start). */
  effectsShowBootSplash(): void;
  /** Moves the effects' clock ahead of the page's by `ms` (a page open for hours). */
  effectsClockOffset(ms: number): void;
  /** The source of a built-in Shader Lab preset. */
  effectsPresetSource(id: string): string;
  /** Animation frames and emulator renders of a pane counted over `ms`. */
  effectsCountFrames(tabId: string, ms: number): Promise<{ frames: number; renders: number; seconds: number }>;
}

type TerminalPaneDebug = PaneController['debugState'];

declare global {
  interface Window {
    __HARROWMINT_TEST__?: HarrowmintTestHook;
  }
}

export function isAutomationRun(nav: Navigator | undefined = typeof navigator === 'undefined' ? undefined : navigator): boolean {
  return nav?.webdriver === true;
}

export function createTestHook(windowLabel: string | null): HarrowmintTestHook {
  const hook: HarrowmintTestHook = {
    windowLabel,
    config: () => deepCopy(useConfigStore.getState().config),
    state: () => {
      const config = useConfigStore.getState();
      const profiles = useProfileStore.getState();
      return {
        isLoading: config.isLoading,
        loaded: config.loaded,
        saveError: config.saveError,
        hasPendingSave: config.hasPendingSave(),
        activeProfile: profiles.activeProfile,
        profiles: [...profiles.profiles],
        isSwitching: profiles.isSwitching,
        tabCount: useWorkspaceStore.getState().tabs.length,
        notifications: useNotificationStore.getState().notifications.map((n) => n.id),
      };
    },
    updateConfig: (patch, options) => useConfigStore.getState().updateConfig(patch, options),
    saveConfig: () => useConfigStore.getState().saveConfig(),
    loadConfig: () => useConfigStore.getState().loadConfig(),
    switchProfile: (name) => useProfileStore.getState().switchProfile(name),
    createProfile: (name) => useProfileStore.getState().createProfile(name),
    openSettingsWindow: (tab) => openSettingsWindow(tab),
    openAssistantWindow: () => openAssistantWindow(),
    openWebPageWindow: (url, title) => openWebPageWindow(url, title),
    // The main window's workspace.
    ...workspaceTestHook(),

    activeTabId: () => useWorkspaceStore.getState().activeTabId,
    terminalPane: (tabId) => {
      const id = tabId ?? useWorkspaceStore.getState().activeTabId;
      const pane = id ? mountedPaneControllers().get(id) : undefined;
      return pane && id ? { ...pane.debugState(), runtime: terminalRegistry.getRuntime(id) } : null;
    },
    terminalPaste: (tabId, text) => terminalRegistry.pasteText(tabId, text),
    terminalPasteSlowly: async (tabId, text) => (await mountedPaneControllers().get(tabId)?.pasteSlowly(text)) ?? false,
    terminalOpenTab: (shell, cwd) => useWorkspaceStore.getState().addTab(shell, cwd),
    terminalFocusTab: (tabId) => useWorkspaceStore.getState().focusTab(tabId),
    terminalPreview: (tabId) => terminalRegistry.capturePreviewDataUrl(tabId),
    terminalSelectRow: (tabId, row) => mountedPaneControllers().get(tabId)?.selectScreenRow(row) ?? '',
    terminalObserveWrites: (tabId, observer) => mountedPaneControllers().get(tabId)?.observeWrites(observer) ?? (() => {}),
    // ---- flow control ----
    terminalWriteDirect: (tabId, chunks) => {
      const pane = mountedPaneControllers().get(tabId);
      if (!pane || chunks.length === 0) return Promise.resolve(false);
      return new Promise((resolve) => {
        chunks.forEach((chunk, i) => pane.view.write(chunk, i === chunks.length - 1 ? () => resolve(true) : undefined));
      });
    },

    // ---- tab bar ----
    windowBridgeTabSettings: () => ({ ...useWindowBridgeStore.getState().tabSettings }),

    // ---- visual effects ----
    effectsSelection: (tabId) => mountedPaneControllers().get(tabId)?.view.terminal.getSelection() ?? '',
    effectsShowBootSplash: () => useBootSplashStore.getState().show(),
    effectsClockOffset: (ms) => setEffectsClockOffset(ms),
    effectsPresetSource: (id) => shaderLabPresetById(id).fragmentShaderSource,
    effectsCountFrames: (tabId, ms) =>
      new Promise((resolve) => {
        const terminal = mountedPaneControllers().get(tabId)?.view.terminal;
        let renders = 0;
        let frames = 0;
        const onRender = terminal?.onRender(() => {
          renders += 1;
        });
        const started = performance.now();
        const tick = () => {
          frames += 1;
          if (performance.now() - started < ms) requestAnimationFrame(tick);
          else {
            onRender?.dispose();
            resolve({ frames, renders, seconds: (performance.now() - started) / 1000 });
          }
        };
        requestAnimationFrame(tick);
      }),

    // ---- first-run screens ----
    ...firstRunTestHook(),

    // ---- settings window ----
    ...settingsTestHook(),

    // ---- secret vault ----
    ...vaultTestHook(),

    // ---- AI Help ----
    assistantPanel: () => {
      const panel = useAssistantPanelStore.getState();
      return {
        messages: panel.messages.map((m) => ({
          role: m.role,
          text: m.text,
          isStreaming: m.isStreaming === true,
          requestError: m.requestError ?? null,
          commands: (m.commands ?? []).map((c) => c.command ?? c.control ?? ''),
        })),
        error: panel.error,
        isLoading: panel.isLoading,
        requestId: panel.debugSnapshot?.requestId ?? null,
        notifications: useNotificationStore.getState().notifications.map((n) => ({ color: n.color, message: n.message })),
      };
    },

    // ---- site services ----
    ...siteTestHook(),

    // ---- interface languages ----
    ...localizationTestHook(),

    // ---- a slow page ----
    ...stallTestHook(),
  };
  return Object.freeze(hook);
}

/** Installs the hook when the run is automated; answers whether it did. */
export function installTestHook(windowLabel: string | null, target: Window = window): boolean {
  if (!isAutomationRun(target.navigator)) return false;
  Object.defineProperty(target, '__HARROWMINT_TEST__', {
    value: createTestHook(windowLabel),
    writable: false,
    configurable: false,
    enumerable: false,
  });
  let storage: Storage | undefined;
  try {
    storage = target.localStorage;
  } catch {
    storage = undefined;
  }
  startStoredSlowPage(windowLabel, storage);
  startStoredLateConfigLoad(windowLabel, storage);
  return true;
}
