// The main window's watch for a stalled page: a timer that should tick every second;
// a tick that arrives 1.5 s or more late is logged with what the window was doing.

import { useConfigStore } from '../stores/configStore';
import { useWorkspaceStore } from '../stores/workspaceStore';
import { logWarn } from '../reporting/logger';

export const STALL_TICK_MS = 1000;
export const STALL_THRESHOLD_MS = 1500;

export interface StallSnapshot {
  documentHidden: boolean;
  windowFocused: boolean;
  activeTabId: string | null;
  visibleTabIds: string[];
  gpuAcceleration: boolean;
  debugLogging: boolean;
  hsyncEnabled: boolean;
  simpleNoiseEnabled: boolean;
  simpleNoiseAmount: number;
  simpleNoiseIdleEnabled: boolean;
  stallRecoveryEnabled: boolean;
  stallRecoveryIdleSeconds: number;
}

export interface StallWatchOptions {
  now?: () => number;
  /** What the stall entry reports besides the lag; read at the moment of the stall. */
  snapshot?: () => StallSnapshot;
}

export function currentStallSnapshot(): StallSnapshot {
  const { config } = useConfigStore.getState();
  const workspace = useWorkspaceStore.getState();
  const doc = typeof document === 'undefined' ? null : document;
  return {
    documentHidden: doc?.hidden ?? false,
    windowFocused: doc?.hasFocus() ?? false,
    activeTabId: workspace.activeTabId,
    visibleTabIds: [...workspace.visibleTabIds],
    gpuAcceleration: config.features.gpuAcceleration,
    debugLogging: config.features.debugLogging,
    hsyncEnabled: config.effects.hsyncEnabled,
    simpleNoiseEnabled: config.effects.simpleNoiseEnabled,
    simpleNoiseAmount: config.effects.simpleNoiseAmount,
    simpleNoiseIdleEnabled: config.effects.simpleNoiseIdleEnabled,
    stallRecoveryEnabled: config.assistant.idleDetection.enabled,
    stallRecoveryIdleSeconds: config.assistant.idleDetection.idleSeconds,
  };
}

/** Starts the watch; answers the function that stops it. */
export function watchMainThreadStalls(options: StallWatchOptions = {}): () => void {
  const now = options.now ?? (() => Date.now());
  const snapshot = options.snapshot ?? currentStallSnapshot;
  let expected = now() + STALL_TICK_MS;
  const timer = setInterval(() => {
    const at = now();
    const lag = at - expected;
    expected = at + STALL_TICK_MS;
    if (lag < STALL_THRESHOLD_MS) return;
    let details: StallSnapshot | Record<string, never>;
    try {
      details = snapshot();
    } catch {
      details = {};
    }
    logWarn('responsiveness', 'Main thread stall detected', { lagMs: Math.round(lag), ...details });
  }, STALL_TICK_MS);
  return () => clearInterval(timer);
}
