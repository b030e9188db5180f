// The main window's start-up after its handlers are in place: profiles, then the
// configuration, then the language choice or the workspace. This is the one place
// where the first-run steps (language, boot splash) are taken.

import {
  confirmFirstRunLanguage,
  needsLanguageOnboarding,
  showBootSplashUnlessDismissed,
  type LanguageConfirmation,
} from '../firstrun/firstRunSteps';
import { logError } from '../reporting/logger';
import { useConfigStore } from '../stores/configStore';
import { holdUntilStarted, releaseStartupGate } from '../stores/startupGate';
import { spawnedPtys } from '../backend/spawnedPtySet';
import { forgetReservedPtyId, setDefaultShellResolver, useWorkspaceStore } from '../stores/workspaceStore';
import { spawnTabShell } from '../terminal/tabShell';
import { showStartupDisplay } from './startupDisplay';
import { takeMainWindowSettingsLoad, resetMainWindowSettingsLoad } from './settingsLoad';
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
    const { defaultShell, defaultCols, defaultRows } = useConfigStore.getState().config.window;
    // The first shell starts with its tab, at the configured size, while the pane mounts
    // and fits; the pane waits for it and then sends its fitted size.
    await useWorkspaceStore.getState().addTab(defaultShell, undefined, (tab) => {
      const spawn = spawnTabShell(tab, defaultCols, defaultRows);
      spawn.catch((error: unknown) => logError('terminal', 'Failed to spawn PTY', { ptyId: tab.ptyId, error: errorText(error) }));
      void spawnedPtys.track(tab.ptyId, spawn);
    });
    markStartup('first-tab');
    void showStartupDisplay();
  })().catch((error: unknown) => {
    workspaceStarted = null;
    logError('app', 'Failed to start the workspace', { error: errorText(error) });
  });
  return workspaceStarted;
}

let mainWindowStarted: Promise<StartPhase> | null = null;

/**
 * The main window's start, once a page: `installHandlers` (the window's listeners, the PTY
 * output consumers among them), then startMainWindow. The page's start calls it as soon as
 * the window's module has loaded, before the first render, so the first shell starts while
 * the window renders; the root view's mount takes the same start.
 */
export function startMainWindowOnce(installHandlers: () => Promise<unknown>): Promise<StartPhase> {
  mainWindowStarted ??= installHandlers().then(() => {
    markStartup('handlers-installed');
    return startMainWindow();
  });
  return mainWindowStarted;
}

/** Forgets that the workspace was started (tests). */
export function resetWorkspaceStart(): void {
  workspaceStarted = null;
  mainWindowStarted = null;
  resetMainWindowSettingsLoad();
  forgetReservedPtyId();
}

/** Profiles, then the configuration; answers the phase the window goes on in. */
export async function startMainWindow(): Promise<StartPhase> {
  holdUntilStarted();
  if (!(await takeMainWindowSettingsLoad())) {
    releaseStartupGate();
    return 'ready';
  }
  if (needsLanguageOnboarding(useConfigStore.getState().config)) {
    // Nothing to draw until the language is chosen: what waited for the first prompt goes on.
    releaseStartupGate();
    return 'language';
  }
  showBootSplashUnlessDismissed();
  await startWorkspace();
  return 'ready';
}

/**
 * "Continue" on the language onboarding: the choice is stored and written (awaited; a
 * failure leaves the onboarding open), then the splash shows unless dismissed. The
 * caller closes the onboarding and starts the workspace.
 */
export async function finishLanguageOnboarding(update: LanguageConfirmation): Promise<void> {
  await confirmFirstRunLanguage(update);
  showBootSplashUnlessDismissed();
}
