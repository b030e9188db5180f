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

export interface HarrowmintTestHook extends WorkspaceTestHook {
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
}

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
