// The start-up notice as a display tab: fetched once per profile per run (again after a
// profile switch) when features.startupDisplayEnabled is on and at least one tab exists,
// and opened without taking focus. Where the notice comes from is a loader set by the
// runtime configuration's module; without one nothing is shown.

import type { DisplayTabSpec } from '../services/displayTabs';
import { logError } from '../reporting/logger';
import { useConfigStore } from '../stores/configStore';
import { useProfileStore } from '../stores/profileStore';
import { useWorkspaceStore } from '../stores/workspaceStore';

export type StartupDisplayLoader = () => Promise<DisplayTabSpec | null | undefined>;

let loader: StartupDisplayLoader | null = null;
let shownForProfile: string | null = null;
let running: Promise<void> | null = null;

export function setStartupDisplayLoader(next: StartupDisplayLoader | null): void {
  loader = next;
}

/** Forgets the profile it was shown for (tests). */
export function resetStartupDisplay(): void {
  shownForProfile = null;
  running = null;
}

/** Shows the notice for the active profile unless it was shown for it already. */
export function showStartupDisplay(): Promise<void> {
  const profile = useProfileStore.getState().activeProfile;
  if (!loader || running || profile === shownForProfile) return running ?? Promise.resolve();
  if (!useConfigStore.getState().config.features.startupDisplayEnabled) return Promise.resolve();
  if (useWorkspaceStore.getState().tabs.length === 0) return Promise.resolve();
  shownForProfile = profile;
  const load = loader;
  running = (async () => {
    try {
      const notice = await load();
      if (notice) {
        useWorkspaceStore.getState().openDisplayTab({ key: notice.key, title: notice.title, content: notice.content, focusOnOpen: false });
      }
    } catch (error) {
      logError('startup-display', 'Failed to load startup display', { error: error instanceof Error ? error.message : String(error) });
    } finally {
      running = null;
    }
  })();
  return running;
}

/** After a profile switch, the new profile's notice (a window handler). */
export function watchProfileForStartupDisplay(): () => void {
  return useProfileStore.subscribe((state, previous) => {
    if (state.activeProfile !== previous.activeProfile && !state.isSwitching) void showStartupDisplay();
    else if (previous.isSwitching && !state.isSwitching) void showStartupDisplay();
  });
}
