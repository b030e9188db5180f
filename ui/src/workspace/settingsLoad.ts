// The main window's first load of its settings: the profiles, then the configuration. The
// page's start begins it as soon as it knows it is the main window, so the two reads run
// while the window's own module still loads and renders; the start-up (./startup) takes the
// load that is running, or begins one. Until the window's first prompt is drawn, background
// work of the stores (the house themes' seeding) waits (../stores/startupGate).

import { needsLanguageOnboarding } from '../firstrun/firstRunSteps';
import { learnUnavailableFamilies } from '../fonts/systemFamilies';
import { installMainWindowLogging } from '../services/mainWindow';
import { applyThemeVariables, loadConfiguredFonts, themeFontStacks, themeWebFonts } from '../theme/pageTheme';
import { useConfigStore } from '../stores/configStore';
import { useProfileStore } from '../stores/profileStore';
import { reserveFirstPtyId } from '../stores/workspaceStore';
import { holdUntilStarted } from '../stores/startupGate';
import { logDebug, logError } from '../reporting/logger';
import { markStartup } from './startupTimings';

let begun: Promise<boolean> | null = null;
let logging: (() => void) | null = null;

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/** The main window's log goes to the native debug log from its first entry on (once a page). */
export function ensureMainWindowLogging(): () => void {
  if (!logging) {
    const undo = installMainWindowLogging();
    logging = () => {
      logging = null;
      undo();
    };
  }
  return logging;
}

async function load(): Promise<boolean> {
  ensureMainWindowLogging();
  try {
    logDebug('app', 'Loading active profile and persisted config');
    await useProfileStore.getState().initialize();
    await useConfigStore.getState().loadConfig();
    // The theme's fonts start loading and its custom properties are set before the first
    // render, once the page knows which families of its stacks the system lacks: the first
    // frame's style is computed once, with the theme's fonts and sizes.
    const { config } = useConfigStore.getState();
    if (!needsLanguageOnboarding(config)) reserveFirstPtyId();
    loadConfiguredFonts(config);
    void learnUnavailableFamilies(themeFontStacks(config.theme), themeWebFonts(config.theme)).finally(() =>
      applyThemeVariables(useConfigStore.getState().config),
    );
    logDebug('app', 'Config load completed', { profile: useProfileStore.getState().activeProfile });
    markStartup('config-loaded');
    return true;
  } catch (error) {
    // The window stays empty: no workspace without a configuration.
    logError('app', 'Startup initialization failed', { error: errorText(error) });
    return false;
  }
}

/** Begins the main window's first load now (once; later calls change nothing). */
export function beginMainWindowSettingsLoad(): void {
  if (begun) return;
  holdUntilStarted();
  begun = load();
}

/** The first load begun early, handed over once; else a new one. Answers whether it succeeded. */
export function takeMainWindowSettingsLoad(): Promise<boolean> {
  const running = begun ?? load();
  begun = null;
  return running;
}

/** Forgets a load begun early and the log's forwarding (tests). */
export function resetMainWindowSettingsLoad(): void {
  begun = null;
  logging?.();
}
