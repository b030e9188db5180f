// Agent mode: a "chat" question becomes a task that AI Help carries forward one reviewed
// action at a time. After each action it waits until the task's tab has gone quiet and asks
// for the next step with what the action printed. A task stays on the tab of its first
// request; it ends when the model proposes nothing, at the step limit, when that tab closes,
// or when the user stops, clears or starts something else.

import { create } from 'zustand';
import { appI18n } from '../i18n/instance';
import { errorMessage } from '../services/errors';
import { track } from '../reporting/usage';
import { useConfigStore } from '../stores/configStore';
import { SURFACE, sendAction, setActionWriteHooks, type ActionTarget } from './actionSender';
import { actionPreviewText, type AssistantAction } from './actions';
import type { AgentTaskState, SettleOutcome } from './agentTask';
import { useAssistantPanelStore } from './assistantPanelStore';
import { askAssistant, REQUEST_FAILED_MESSAGE, setAgentHooks, type AskOptions } from './conversation';
import type { AgentPromptState, AssistantMode, AssistantPromptContext } from './prompts';
import { sendWindowBridgeRequest, TAB_GONE_MESSAGE, type TerminalContextSnapshot } from './windowBridge';

export const SETTLE_POLL_MS = 120;
export const SETTLE_QUIET_MS = 2_200;
export const SETTLE_TIMEOUT_MS = 25_000;
export const CONTINUE_QUESTION = 'Continue the current agent task.';
const NO_DELTA = '(no new terminal output captured after the last approved action)';
const NO_OUTPUT = '(no terminal output captured after the last approved action)';

/** Where a tab's output stood: its last output time and how many characters it ever received. */
export interface OutputMarker {
  lastOutputAt: number;
  outputTotalChars: number;
}

interface AgentData {
  task: AgentTaskState | null;
  status: string | null;
}

export interface AgentState extends AgentData {
  setTask(task: AgentTaskState | null): void;
  setStatus(status: string | null): void;
}

export const useAgentStore = create<AgentState>()((set) => ({
  task: null,
  status: null,
  setTask: (task) => set({ task }),
  setStatus: (status) => set({ status }),
}));

export function resetAgentStore(): void {
  useAgentStore.setState({ task: null, status: null });
}

/** How the agent reads a tab of the main window; tests hand in their own. */
export interface AgentDeps {
  readTab(tabId: string, request: { maxLines: number; sinceChars?: number }): Promise<TerminalContextSnapshot>;
}

const bridgeDeps: AgentDeps = {
  readTab: (tabId, request) => sendWindowBridgeRequest<TerminalContextSnapshot>('assistant:get-terminal-context', { tabId, ...request }),
};
let deps: AgentDeps = bridgeDeps;

export function setAgentDeps(next: Partial<AgentDeps> | null): void {
  deps = next ? { ...bridgeDeps, ...next } : bridgeDeps;
}

export class TabGoneError extends Error {
  constructor() {
    super(TAB_GONE_MESSAGE);
    this.name = 'TabGoneError';
  }
}

const text = (key: string, params?: Record<string, unknown>) => appI18n().t(`assistantOverlay.agent.${key}`, params);
const agent = () => useAgentStore.getState();
const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

async function readTab(tabId: string, request: { maxLines: number; sinceChars?: number }): Promise<TerminalContextSnapshot> {
  const snapshot = await deps.readTab(tabId, request);
  if (!snapshot || snapshot.tabId !== tabId || snapshot.ptyId === null) throw new TabGoneError();
  return snapshot;
}

export async function captureOutputMarker(tabId: string): Promise<OutputMarker> {
  const snapshot = await readTab(tabId, { maxLines: 0 });
  return { lastOutputAt: snapshot.lastOutputAt || 0, outputTotalChars: snapshot.outputTotalChars || 0 };
}

/**
 * "settled" once the tab's output changed after the marker and then stayed quiet for 2.2 s;
 * "timeout" after 25 s (or as soon as `abandoned` says nobody waits any more).
 */
export async function waitForTerminalSettle(tabId: string, marker: OutputMarker, abandoned: () => boolean = () => false): Promise<SettleOutcome> {
  const deadline = Date.now() + SETTLE_TIMEOUT_MS;
  while (Date.now() < deadline) {
    await sleep(SETTLE_POLL_MS);
    if (abandoned()) return 'timeout';
    const now = await captureOutputMarker(tabId);
    const changed = now.lastOutputAt > marker.lastOutputAt || now.outputTotalChars > marker.outputTotalChars;
    if (changed && Date.now() - now.lastOutputAt >= SETTLE_QUIET_MS) return 'settled';
  }
  return 'timeout';
}

/** The cleaned output the tab received after the marker, at most its last `maxLines` lines. */
export async function outputSinceMarker(tabId: string, marker: OutputMarker, maxLines = 120): Promise<string> {
  const snapshot = await readTab(tabId, { maxLines: 0, sinceChars: marker.outputTotalChars });
  return lastLines(snapshot.outputSinceChars ?? '', maxLines);
}

export function lastLines(cleaned: string, maxLines: number): string {
  if (!cleaned) return '';
  const endsWithNewline = cleaned.endsWith('\n');
  const lines = (endsWithNewline ? cleaned.slice(0, -1) : cleaned).split('\n');
  const limit = Math.max(0, Math.floor(maxLines));
  if (lines.length <= limit) return cleaned;
  return lines.slice(lines.length - limit).join('\n') + (endsWithNewline ? '\n' : '');
}

function promptStateOf(task: AgentTaskState): AgentPromptState {
  return {
    enabled: true,
    originalGoal: task.originalGoal,
    executedSteps: task.executedSteps,
    maxSteps: task.maxSteps,
    lastActionPreview: task.lastActionPreview,
    lastSettleOutcome: task.lastSettleOutcome,
    longerTaskModeEnabled: useConfigStore.getState().config.assistant.longerTaskModeEnabled === true,
  };
}

function endTask(status: string | null): void {
  useAgentStore.setState({ task: null, status });
}

function isCurrent(taskId: string): boolean {
  return agent().task?.taskId === taskId;
}

/** Before a request: starts, keeps or ends the task, and answers its prompt state. */
function promptState(question: string, mode: AssistantMode, options: AskOptions, target: ActionTarget): AgentPromptState | null {
  const current = agent().task;
  if (options.agentContinuation) {
    const task = options.agentTask ?? current;
    return task ? promptStateOf(task) : null;
  }
  if (options.retryMessageId) return current ? promptStateOf(current) : null;
  const settings = useConfigStore.getState().config.assistant;
  if (mode === 'chat' && settings.agentModeEnabled && target.tabId && typeof target.ptyId === 'number') {
    const task: AgentTaskState = {
      taskId: globalThis.crypto.randomUUID(),
      originalGoal: question,
      executedSteps: 0,
      maxSteps: Math.max(1, Math.floor(Number(settings.agentModeMaxSteps) || 0)),
      lastActionPreview: null,
      lastSettleOutcome: null,
      tabId: target.tabId,
      ptyId: target.ptyId,
    };
    useAgentStore.setState({ task, status: text('planning') });
    return promptStateOf(task);
  }
  endTask(null);
  return null;
}

/** After a finished reply: the first action waits for review (or runs), none completes the task. */
function afterReply(messageId: string): void {
  const task = agent().task;
  if (!task) return;
  const message = useAssistantPanelStore.getState().messages.find((m) => m.id === messageId);
  const action = message?.commands?.[0];
  if (!action) {
    endTask(text('completed'));
    track('ai_agent_task_completed', { surface: SURFACE, stepCount: task.executedSteps });
    return;
  }
  const step = { step: task.executedSteps + 1, maxSteps: task.maxSteps };
  if (useConfigStore.getState().config.assistant.fullPermissionsMode === true) {
    agent().setStatus(text('runningStep', step));
    const target = { tabId: message?.targetTabId ?? task.tabId, ptyId: message?.targetPtyId ?? task.ptyId };
    // Once the reply is on screen.
    setTimeout(() => {
      if (isCurrent(task.taskId)) void sendAction(action, 'run', target);
    }, 0);
  } else {
    agent().setStatus(text('reviewStep', step));
  }
}

function end(status: string, stopped: boolean): void {
  const task = agent().task;
  if (!task) return;
  if (stopped && status) {
    endTask(text('stopped'));
    track('ai_agent_task_stopped', { surface: SURFACE, stepCount: task.executedSteps });
  } else {
    endTask(status || null);
  }
}

/** After an action of the task ran: wait for the tab to settle, then ask for the next step. */
export async function continueAgentTask(action: AssistantAction, marker: OutputMarker | null): Promise<void> {
  const task = agent().task;
  if (!task) return;
  const executed = task.executedSteps + 1;
  if (executed >= task.maxSteps) {
    endTask(text('limitReached', { maxSteps: task.maxSteps }));
    track('ai_agent_task_stopped', { surface: SURFACE, stepCount: executed });
    return;
  }
  agent().setStatus(text('settling'));
  const abandoned = () => !isCurrent(task.taskId);
  try {
    if (!marker) throw new TabGoneError();
    const outcome = await waitForTerminalSettle(task.tabId, marker, abandoned);
    if (abandoned()) return;
    const settings = useConfigStore.getState().config.assistant;
    const delta = await outputSinceMarker(task.tabId, marker, settings.contextLineLimit);
    if (abandoned()) return;
    const preview = actionPreviewText(action);
    const next: AgentTaskState = { ...task, executedSteps: executed, lastActionPreview: preview, lastSettleOutcome: outcome };
    if (outcome === 'timeout') {
      useAgentStore.setState({ task: next, status: text(delta ? 'stillActive' : 'commandSent') });
      return;
    }
    let contextOverride: AssistantPromptContext | undefined;
    if (useAssistantPanelStore.getState().includeTerminalContext) {
      const snapshot = await readTab(task.tabId, { maxLines: settings.contextLineLimit });
      if (abandoned()) return;
      const now = Date.now();
      contextOverride = {
        tabTitle: snapshot.tabTitle,
        shell: snapshot.shell,
        lastInput: preview,
        lastInputAt: now,
        lastOutputAt: snapshot.lastOutputAt,
        capturedAt: now,
        recentOutput: snapshot.recentOutput || delta || NO_OUTPUT,
        outputDeltaSinceLastAction: delta || NO_DELTA,
        lastActionPreview: preview,
        lastActionSettleOutcome: outcome,
      };
    }
    useAgentStore.setState({ task: next, status: text('askingNext') });
    track('ai_agent_step_requested', { surface: SURFACE, stepCount: executed });
    await askAssistant(CONTINUE_QUESTION, 'chat', {
      skipUserMessage: true,
      agentTask: next,
      agentContinuation: true,
      contextOverride,
      target: { tabId: task.tabId, ptyId: task.ptyId },
    });
  } catch (error) {
    if (abandoned()) return;
    endTask(error instanceof TabGoneError ? TAB_GONE_MESSAGE : errorMessage(error, REQUEST_FAILED_MESSAGE));
  }
}

/** Plugs agent mode into the conversation and into the action writes; answers the unplugging. */
export function installAgentMode(): () => void {
  setAgentHooks({ promptState, isRunning: () => agent().task !== null, afterReply, end });
  setActionWriteHooks({
    beforeWrite(_action, target) {
      const task = agent().task;
      if (!task || target.tabId !== task.tabId) return null;
      return captureOutputMarker(task.tabId).catch(() => null);
    },
    afterWrite(action, target, marker) {
      const task = agent().task;
      if (!task || target.tabId !== task.tabId) return;
      void continueAgentTask(action, (marker as OutputMarker | null) ?? null);
    },
    writeFailed(_action, target, error) {
      const task = agent().task;
      if (task && target.tabId === task.tabId && errorMessage(error, '') === TAB_GONE_MESSAGE) endTask(TAB_GONE_MESSAGE);
    },
  });
  return () => {
    setAgentHooks(null);
    setActionWriteHooks(null);
  };
}
