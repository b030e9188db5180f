// Stall recovery in the main window: every 1.5 s it looks at the watched tabs whose
// "Enable stall recovery" switch is on; one that has been idle for `idleSeconds` is shown to
// the model (its text, or two screenshots some time apart), and a nudge it advises is typed
// in slowly. Only while the window is visible and has the focus.

import { useEffect } from 'react';
import { requestAssistantCompletion, writeToPty } from '../backend';
import type { AssistantSettings } from '../config/types';
import { errorMessage } from '../services/errors';
import { logDebug, logWarn } from '../reporting/logger';
import { useConfigStore } from '../stores/configStore';
import { useTerminalSessionStore } from '../stores/terminalSessionStore';
import { isIdleDetectionEnabled, useWindowBridgeStore } from '../stores/windowBridgeStore';
import { useWorkspaceStore } from '../stores/workspaceStore';
import { terminalRegistry } from '../stores/terminalRegistry';
import {
  buildComparisonImage,
  evaluateStallText,
  evaluateStallVision,
  type CompletionCall,
  type StallRecoveryDecision,
} from './stallDecision';

export const STALL_WATCH_INTERVAL_MS = 1_500;
export const STALL_REEVALUATE_MIN_MS = 60_000;
export const STALL_SCREENSHOT_MIN_MS = 15_000;
export const NUDGE_PAUSE_MS = 24;
const SCOPE = 'stall-recovery';

export interface StallWatchState {
  inFlight: boolean;
  lastActivityAt: number;
  lastEvaluatedAt: number;
  lastContextSignature: string;
  lastVisionScreenshotDataUrl: string | null;
  lastVisionCapturedAt: number;
}

/** What the watcher needs outside its stores; tests hand in their own. */
export interface StallRecoveryDeps {
  /** Whether the main window is visible and has the keyboard focus. */
  windowAttention(): { visible: boolean; focused: boolean };
  complete: CompletionCall;
  capturePreview(tabId: string): Promise<string | null>;
  buildComparisonImage: typeof buildComparisonImage;
  writeToPty(ptyId: number, data: string): Promise<void>;
}

const pageDeps: StallRecoveryDeps = {
  windowAttention: () => ({
    visible: typeof document === 'undefined' ? false : !document.hidden,
    focused: typeof document === 'undefined' ? false : document.hasFocus(),
  }),
  complete: requestAssistantCompletion,
  capturePreview: (tabId) => terminalRegistry.capturePreviewDataUrl(tabId),
  buildComparisonImage,
  writeToPty: (ptyId, data) => writeToPty(ptyId, data),
};
let deps: StallRecoveryDeps = pageDeps;

export function setStallRecoveryDeps(next: Partial<StallRecoveryDeps> | null): void {
  deps = next ? { ...pageDeps, ...next } : pageDeps;
}

const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/** Types the text (and a carriage return) one code point at a time, `pauseMs` apart. */
export async function typeTextSlowly(tabId: string, text: string, pressEnter: boolean, pauseMs = NUDGE_PAUSE_MS): Promise<void> {
  const tab = useWorkspaceStore.getState().tabs.find((t) => t.id === tabId);
  if (!tab || tab.kind !== 'terminal') return;
  for (const character of pressEnter ? `${text}\r` : text) {
    await deps.writeToPty(tab.ptyId, character);
    useTerminalSessionStore.getState().appendInput(tabId, character);
    await sleep(pauseMs);
  }
}

function freshState(lastActivityAt: number): StallWatchState {
  return {
    inFlight: false,
    lastActivityAt,
    lastEvaluatedAt: 0,
    lastContextSignature: '',
    lastVisionScreenshotDataUrl: null,
    lastVisionCapturedAt: 0,
  };
}

type EvaluationMode = 'text' | 'vision' | 'text-fallback';

/** Waits for a decision and acts on it, unless the tab became active meanwhile. */
async function settle(
  tabId: string,
  state: StallWatchState,
  activityAt: number,
  mode: EvaluationMode,
  evaluate: () => Promise<{ decision: StallRecoveryDecision; mode: EvaluationMode }>,
): Promise<void> {
  const started = Date.now();
  const withMode = (details: Record<string, unknown>, used: EvaluationMode) => (used === 'text' ? details : { ...details, mode: used });
  try {
    const result = await evaluate();
    state.lastEvaluatedAt = Date.now();
    const elapsedMs = state.lastEvaluatedAt - started;
    const record = useTerminalSessionStore.getState().sessions[tabId];
    if (!record || record.lastUpdatedAt !== activityAt) {
      logDebug(SCOPE, 'Skipped stale stall-recovery result', withMode({ tabId, elapsedMs }, result.mode));
      return;
    }
    const { decision } = result;
    if (decision.type === 'wait') {
      logDebug(SCOPE, 'Stall recovery chose to wait', withMode({ tabId, elapsedMs, reason: decision.reason }, result.mode));
      return;
    }
    logDebug(SCOPE, 'Stall recovery is nudging the terminal', withMode({ tabId, elapsedMs, reason: decision.reason, text: decision.text }, result.mode));
    await typeTextSlowly(tabId, decision.text, decision.pressEnter);
  } catch (error) {
    state.lastEvaluatedAt = Date.now();
    const details = { tabId, elapsedMs: state.lastEvaluatedAt - started, error: errorMessage(error, 'Stall recovery request failed.') };
    logWarn(SCOPE, 'Stall recovery request failed', mode === 'vision' ? { ...details, mode } : details);
  } finally {
    state.inFlight = false;
  }
}

/** One watcher: its per-tab states and its tick. */
export class StallWatcher {
  readonly states = new Map<string, StallWatchState>();

  tick(): void {
    const attention = deps.windowAttention();
    if (!attention.visible || !attention.focused) return;
    const assistant = useConfigStore.getState().config.assistant;
    const idle = assistant.idleDetection;
    if (!idle.enabled) {
      this.states.clear();
      return;
    }
    const workspace = useWorkspaceStore.getState();
    const watched = workspace.workspaceLayout ? workspace.visibleTabIds : workspace.activeTabId ? [workspace.activeTabId] : [];
    const now = Date.now();
    const idleMs = idle.idleSeconds * 1000;
    const reevaluateMs = Math.max(STALL_REEVALUATE_MIN_MS, idleMs);
    const switches = useWindowBridgeStore.getState().tabSettings;
    const sessions = useTerminalSessionStore.getState();
    for (const tabId of watched) {
      if (!isIdleDetectionEnabled(switches, tabId)) continue;
      const tab = workspace.tabs.find((t) => t.id === tabId);
      const record = sessions.sessions[tabId];
      if (!tab || tab.kind !== 'terminal' || !record) continue;
      let state = this.states.get(tabId);
      if (!state) {
        state = freshState(record.lastUpdatedAt);
        this.states.set(tabId, state);
      }
      if (record.lastUpdatedAt !== state.lastActivityAt) Object.assign(state, { ...freshState(record.lastUpdatedAt), inFlight: state.inFlight });
      if (state.inFlight || now - record.lastUpdatedAt < idleMs) continue;
      const recent = sessions.getRecentTextByLines(tabId, idle.contextLineLimit);
      const context = { tabTitle: tab.title, shell: tab.shell, lastInput: record.lastInput, recentOutput: recent };
      if (idle.mode === 'vision') {
        state.inFlight = true;
        void this.visionStep(tabId, state, record.lastUpdatedAt, assistant, context, recent);
        continue;
      }
      this.textStep(tabId, state, record.lastUpdatedAt, record.lastInput, assistant, context, recent, now, reevaluateMs);
    }
  }

  private textStep(
    tabId: string,
    state: StallWatchState,
    activityAt: number,
    lastInput: string,
    assistant: AssistantSettings,
    context: Parameters<typeof evaluateStallText>[1],
    recent: string,
    now: number,
    reevaluateMs: number,
  ): void {
    if (!recent.trim()) return;
    const signature = [activityAt, lastInput, recent].join('::');
    if (signature === state.lastContextSignature && now - state.lastEvaluatedAt < reevaluateMs) return;
    state.inFlight = true;
    state.lastContextSignature = signature;
    logDebug(SCOPE, 'Evaluating stalled terminal', {
      tabId,
      idleSeconds: assistant.idleDetection.idleSeconds,
      contextLineLimit: assistant.idleDetection.contextLineLimit,
      recentOutputChars: recent.length,
    });
    void settle(tabId, state, activityAt, 'text', async () => ({ decision: await evaluateStallText(assistant, context, deps.complete), mode: 'text' }));
  }

  /** Vision mode: a picture now, a comparison once the screenshot interval has passed. */
  private async visionStep(
    tabId: string,
    state: StallWatchState,
    activityAt: number,
    assistant: AssistantSettings,
    context: Parameters<typeof evaluateStallText>[1],
    recent: string,
  ): Promise<void> {
    let picture: string | null = null;
    try {
      picture = await deps.capturePreview(tabId);
    } catch {
      picture = null;
    }
    const idle = assistant.idleDetection;
    const now = Date.now();
    if (!picture) {
      state.inFlight = false;
      this.textStep(tabId, state, activityAt, context.lastInput, assistant, context, recent, now, Math.max(STALL_REEVALUATE_MIN_MS, idle.idleSeconds * 1000));
      return;
    }
    const interval = Math.max(STALL_SCREENSHOT_MIN_MS, idle.visionIntervalSeconds * 1000);
    if (!state.lastVisionScreenshotDataUrl) {
      Object.assign(state, { lastVisionScreenshotDataUrl: picture, lastVisionCapturedAt: now, lastEvaluatedAt: now, inFlight: false });
      return;
    }
    if (now - state.lastVisionCapturedAt < interval) {
      state.inFlight = false;
      return;
    }
    const elapsedSeconds = Math.max(1, Math.round((now - state.lastVisionCapturedAt) / 1000));
    const previous = state.lastVisionScreenshotDataUrl;
    state.lastVisionScreenshotDataUrl = picture;
    state.lastVisionCapturedAt = now;
    logDebug(SCOPE, 'Evaluating stalled terminal', {
      tabId,
      mode: 'vision',
      idleSeconds: idle.idleSeconds,
      comparisonIntervalSeconds: interval / 1000,
      elapsedSeconds,
    });
    await settle(tabId, state, activityAt, 'vision', async () => {
      try {
        const comparisonImageDataUrl = await deps.buildComparisonImage({ previousImageDataUrl: previous, currentImageDataUrl: picture, elapsedSeconds });
        return { decision: await evaluateStallVision(assistant, { ...context, elapsedSeconds, comparisonImageDataUrl }, deps.complete), mode: 'vision' };
      } catch (error) {
        logWarn(SCOPE, 'Vision stall recovery failed; falling back to text context', { tabId, error: errorMessage(error, 'Vision stall recovery failed.') });
        return { decision: await evaluateStallText(assistant, context, deps.complete), mode: 'text-fallback' };
      }
    });
  }
}

/** Starts the 1,500 ms watcher; answers the stop, which forgets every tab's state. */
export function startStallWatcher(): () => void {
  const watcher = new StallWatcher();
  const timer = setInterval(() => watcher.tick(), STALL_WATCH_INTERVAL_MS);
  return () => {
    clearInterval(timer);
    watcher.states.clear();
  };
}

/** The main window's stall recovery: runs while `assistant.idleDetection.enabled` is on. */
export function useStallRecovery(): void {
  const enabled = useConfigStore((s) => s.config.assistant.idleDetection.enabled);
  useEffect(() => (enabled ? startStallWatcher() : undefined), [enabled]);
}
