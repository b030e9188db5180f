// The main window's start-up after its handlers are in place: profiles, then the
// configuration, then the language choice or the workspace.

import { logDebug, logError } from '../services/logger';
import { useConfigStore } from '../stores/configStore';
import { useProfileStore } from '../stores/profileStore';
import { setDefaultShellResolver, useWorkspaceStore } from '../stores/workspaceStore';
import { showStartupDisplay } from './startupDisplay';
import { markStartup } from './startupTimings';

export type StartPhase = 'starting' | 'language' | 'ready';

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

let workspaceStarted: Promise<void> | null = null;

/** Opens the first terminal tab, once; a failed attempt lets a later one run again. */
export function startWorkspace(): Promise<void> {
  workspaceStarted ??= (async () => {
    setDefaultShellResolver(() => useConfigStore.getState().config.window.defaultShell);
    if (useWorkspaceStore.getState().tabs.length > 0) return;
    markStartup('workspace-start');
    await useWorkspaceStore.getState().addTab(useConfigStore.getState().config.window.defaultShell);
    markStartup('first-tab');
    void showStartupDisplay();
  })().catch((error: unknown) => {
    workspaceStarted = null;
    logError('app', 'Failed to start the workspace', { error: errorText(error) });
  });
  return workspaceStarted;
}

/** Forgets that the workspace was started (tests). */
export function resetWorkspaceStart(): void {
  workspaceStarted = null;
}

/** Profiles, then the configuration; answers the phase the window goes on in. */
export async function startMainWindow(): Promise<StartPhase> {
  try {
    logDebug('app', 'Loading active profile and persisted config');
    await useProfileStore.getState().initialize();
    await useConfigStore.getState().loadConfig();
    logDebug('app', 'Config load completed', { profile: useProfileStore.getState().activeProfile });
    markStartup('config-loaded');
  } catch (error) {
    // The window stays empty: no workspace without a configuration.
    logError('app', 'Startup initialization failed', { error: errorText(error) });
    return 'ready';
  }
  if (!useConfigStore.getState().config.localization.firstRunLanguageConfirmed) return 'language';
  await startWorkspace();
  return 'ready';
}
