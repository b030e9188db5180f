// The profiles of the per-user folder: the list, the active one, creating one and
// switching to another (which closes every terminal and loads that profile's settings).

import { create } from 'zustand';
import {
  closePty,
  createProfile as nativeCreateProfile,
  getActiveProfile,
  listProfiles,
  setActiveProfile,
} from '../backend';
import { logDebug, logError } from '../reporting/logger';
import { useConfigStore } from './configStore';
import { spawnedPtys } from '../backend/spawnedPtySet';
import { useTerminalSessionStore } from './terminalSessionStore';
import { useWorkspaceStore } from './workspaceStore';

export const DEFAULT_PROFILE = 'default';
export const TERMINAL_LAYOUT_SYNC_EVENT = 'harrowmint:terminal-layout-sync';
const SCOPE = 'profiles';

export interface ProfileState {
  activeProfile: string;
  profiles: string[];
  isLoading: boolean;
  isCreating: boolean;
  isSwitching: boolean;
  /** The profile a running switch goes to (shown on the switching notice). */
  switchTarget: string | null;

  initialize(): Promise<void>;
  refreshProfiles(): Promise<void>;
  createProfile(name: string): Promise<string>;
  switchProfile(name: string): Promise<boolean>;
}

/** The names given, the active profile (or "default") and "default", once each, in code-unit order. */
export function normalizeProfileList(names: readonly string[], active: string): string[] {
  const all = new Set<string>(names.filter((name) => typeof name === 'string'));
  all.add(active && active.trim() ? active : DEFAULT_PROFILE);
  all.add(DEFAULT_PROFILE);
  return [...all].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
}

function errorText(error: unknown): string {
  if (error instanceof Error) return error.message;
  return typeof error === 'string' ? error : String(error);
}

function asError(error: unknown): Error {
  return error instanceof Error ? error : new Error(errorText(error));
}

function dispatchLayoutSync(reason: string): void {
  if (typeof window === 'undefined') return;
  window.dispatchEvent(new CustomEvent(TERMINAL_LAYOUT_SYNC_EVENT, { detail: { reason } }));
}

const initial = () => ({
  activeProfile: DEFAULT_PROFILE,
  profiles: [DEFAULT_PROFILE],
  isLoading: false,
  isCreating: false,
  isSwitching: false,
  switchTarget: null as string | null,
});

export const useProfileStore = create<ProfileState>()((set, get) => {
  const fetchProfiles = async () => {
    const [active, names] = await Promise.all([getActiveProfile(), listProfiles()]);
    set({ activeProfile: active, profiles: normalizeProfileList(names, active) });
  };

  // Every terminal of the workspace is closed and forgotten; display tabs have no PTY.
  const closeAllTerminals = async (profile: string) => {
    const tabs = useWorkspaceStore.getState().tabs.filter((tab) => tab.kind === 'terminal');
    await Promise.all(
      tabs.map(async (tab) => {
        try {
          await closePty(tab.ptyId);
        } catch (error) {
          logError(SCOPE, 'Failed to close PTY during profile switch', {
            profile,
            tabId: tab.id,
            ptyId: tab.ptyId,
            error: errorText(error),
          });
        } finally {
          spawnedPtys.delete(tab.ptyId);
        }
      }),
    );
  };

  return {
    ...initial(),

    async initialize() {
      set({ isLoading: true });
      try {
        await fetchProfiles();
      } catch (error) {
        logError(SCOPE, 'Failed to initialize profiles', { error: errorText(error) });
      } finally {
        set({ isLoading: false });
      }
    },

    async refreshProfiles() {
      await fetchProfiles();
    },

    async createProfile(name) {
      const trimmed = name.trim();
      if (!trimmed) throw new Error('Profile name is required.');
      set({ isCreating: true });
      try {
        const createdProfile = await nativeCreateProfile(trimmed);
        await get().refreshProfiles();
        logDebug(SCOPE, 'Created profile', { createdProfile });
        return createdProfile;
      } catch (error) {
        throw asError(error);
      } finally {
        set({ isCreating: false });
      }
    },

    async switchProfile(name) {
      const targetProfile = name.trim();
      if (!targetProfile || targetProfile === get().activeProfile) return false;
      if (get().isSwitching) throw new Error('A profile switch is already running.');
      set({ isSwitching: true, switchTarget: targetProfile });
      let workspaceReset = false;
      try {
        await useConfigStore.getState().saveConfig();
        // Changes other windows have not written yet go to the old profile too.
        await useConfigStore.getState().flushOtherWindows();
        await closeAllTerminals(targetProfile);
        spawnedPtys.clear();
        useWorkspaceStore.getState().resetTabs();
        useTerminalSessionStore.getState().resetSessions();
        workspaceReset = true;

        const activeProfile = await setActiveProfile(targetProfile);
        await useConfigStore.getState().loadConfig({ broadcast: true });
        // The new profile is active from here on, whatever fails below.
        set({ activeProfile });
        await get().refreshProfiles();
        await useWorkspaceStore.getState().addTab();
        dispatchLayoutSync('profile switched');
        logDebug(SCOPE, 'Switched active profile', { activeProfile });
        return true;
      } catch (error) {
        logError(SCOPE, 'Failed to switch profile', { targetProfile, error: errorText(error) });
        // The main window never stays without a tab.
        if (workspaceReset && useWorkspaceStore.getState().tabs.length === 0) {
          try {
            await useWorkspaceStore.getState().addTab();
            dispatchLayoutSync('profile switch failed');
          } catch (tabError) {
            logError(SCOPE, 'Failed to open a terminal tab after a failed profile switch', {
              targetProfile,
              error: errorText(tabError),
            });
          }
        }
        throw asError(error);
      } finally {
        set({ isSwitching: false, switchTarget: null });
      }
    },
  };
});

export function resetProfileStore(): void {
  useProfileStore.setState(initial());
}
