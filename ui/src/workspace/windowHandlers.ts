// The main window's window-wide handlers, installed once when the window first renders.
// A handler that belongs to the main window (listeners of native or cross-window
// events, watchers of the workspace) gets one entry in MAIN_WINDOW_HANDLERS.

import { installAssistantBridgeHandler } from '../assistant/windowBridge';
import { installVisualEffects } from '../effects/install';
import { logError } from '../reporting/logger';
import { installMainWindowErrorLogging } from '../services/mainWindow';
import { ensureMainWindowLogging } from './settingsLoad';
import { installSiteServices } from './siteServices';
import { watchMainThreadStalls } from '../services/stallDetector';
import { useConfigStore } from '../stores/configStore';
import { useWorkspaceStore } from '../stores/workspaceStore';
import { terminalRegistry } from '../stores/terminalRegistry';
import { installControlBridgeHandler } from './controlBridgeHandler';
import { installFocusReturn } from './focusReturn';
import { listenMenuEvents } from './menuActions';
import { startConsistencyRepairs } from './repairs';
import { watchProfileForStartupDisplay } from './startupDisplay';
import { startTabSync } from './tabSync';
import { startTerminalOutputConsumers } from './terminalOutputConsumer';

export type Uninstall = () => void;
export type WindowHandlerInstaller = () => Uninstall | void | Promise<Uninstall | void>;

export interface WindowHandler {
  name: string;
  install: WindowHandlerInstaller;
}

export const MAIN_WINDOW_HANDLERS: readonly WindowHandler[] = [
  { name: 'configuration sync', install: () => useConfigStore.getState().startConfigSync() },
  { name: 'main-thread stall detector', install: () => watchMainThreadStalls() },
  { name: 'terminal output consumers', install: () => startTerminalOutputConsumers() },
  { name: 'native menu events', install: () => listenMenuEvents() },
  { name: 'control API tab sync', install: () => startTabSync() },
  { name: 'control bridge', install: () => installControlBridgeHandler() },
  { name: 'AI Help window bridge', install: () => installAssistantBridgeHandler() },
  { name: 'workspace consistency repairs', install: () => startConsistencyRepairs() },
  { name: 'start-up display after profile switches', install: () => watchProfileForStartupDisplay() },
  { name: 'visual effects', install: () => installVisualEffects() },
  { name: 'site services', install: () => installSiteServices() },
  { name: 'keyboard focus back to the terminal after chrome clicks', install: () => installFocusReturn({ focusActiveTerminal }) },
];

function focusActiveTerminal(): void {
  const { tabs, activeTabId } = useWorkspaceStore.getState();
  if (tabs.some((tab) => tab.id === activeTabId && tab.kind === 'terminal')) terminalRegistry.focus(activeTabId!);
}

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/**
 * Installs the logging first (so every later failure reaches the debug log), then each
 * handler in order; a handler that fails is logged and the others still run. Answers
 * once every handler has been installed, with the function that removes them all.
 */
export async function installMainWindowHandlers(handlers: readonly WindowHandler[] = MAIN_WINDOW_HANDLERS): Promise<Uninstall> {
  const undo: Uninstall[] = [ensureMainWindowLogging(), installMainWindowErrorLogging()];
  for (const handler of handlers) {
    try {
      const result = await handler.install();
      if (typeof result === 'function') undo.push(result);
    } catch (error) {
      logError('app', 'Failed to install main window handler', { handler: handler.name, error: errorText(error) });
    }
  }
  return () => {
    for (const fn of undo.reverse()) {
      try {
        fn();
      } catch {
        // one failing removal does not keep the others
      }
    }
  };
}
