// A handle for end-to-end tests, installed only while the app runs under WebDriver
// (`navigator.webdriver`, which the host sets only in automation mode). It reaches
// the stores through their own actions, exactly as a view would.

import { deepCopy } from '../config/merge';
import type { AppConfig, DeepPartial } from '../config/types';
import { useNotificationStore } from '../services/notifications';
import { openAssistantWindow, openSettingsWindow, openWebPageWindow } from '../services/windows';
import { useConfigStore, type UpdateOptions } from '../stores/configStore';
import { useProfileStore } from '../stores/profileStore';
import { useWorkspaceStore } from '../stores/workspaceStore';
import { workspaceTestHook, type WorkspaceTestHook } from './workspaceTestHook';
import { firstRunTestHook, type FirstRunTestHook } from './firstRunTestHook';
import { vaultTestHook, type VaultTestHook } from './vaultTestHook';
import { siteTestHook, type SiteTestHook } from './siteTestHook';
import { mountedPaneControllers } from '../terminal/mountedPanes';
import type { PaneController } from '../terminal/paneController';
import { terminalRegistry, type TerminalRuntimeInfo } from '../terminal/registry';
import { useWindowBridgeStore, type TabBridgeSettings } from '../stores/windowBridgeStore';

export interface HarrowmintTestHook extends WorkspaceTestHook, FirstRunTestHook, VaultTestHook, SiteTestHook {
  readonly windowLabel: string | null;
  config(): AppConfig;
  state(): {
    isLoading: boolean;
    writesSuspended: boolean;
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

  // ---- tab bar ----
  /** The window bridge store's per-tab switches (stall recovery). */
  windowBridgeTabSettings(): Record<string, TabBridgeSettings>;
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
        writesSuspended: config.writesSuspended,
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

    // ---- tab bar ----
    windowBridgeTabSettings: () => ({ ...useWindowBridgeStore.getState().tabSettings }),

    // ---- first-run screens ----
    ...firstRunTestHook(),

    // ---- secret vault ----
    ...vaultTestHook(),

    // ---- site services ----
    ...siteTestHook(),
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
  return true;
}
