// The conversation: a question becomes one streamed request; the reply shows as it arrives
// and ends as an answer with actions. One request at a time; Stop keeps what arrived.

import { cancelAssistantCompletionStream, requestAssistantCompletionStream } from '../backend';
import type { AssistantCompletionRequest } from '../backend/types';
import { listen } from '../bridge';
import { errorMessage } from '../services/errors';
import { showNotification } from '../reporting/notifications';
import { track } from '../reporting/usage';
import { useConfigStore } from '../stores/configStore';
import { SURFACE, useActionReviewStore } from './actionSender';
import { useAssistantPanelStore } from './assistantPanelStore';
import { currentTerminalContext, mirroredTarget } from './mirror';
import type { AgentTaskState } from './agentTask';
import { buildAssistantRequest, type AgentPromptState, type AssistantMode, type AssistantPromptContext } from './prompts';
import { checkForBenchmarkModel } from '../services/providers';
import { parseAssistantReply, StreamingAnswer } from './replyParser';

export const NO_TARGET_MESSAGE = 'Open or focus a terminal tab first so AI Help has a target.';
export const REQUEST_FAILED_MESSAGE = 'AI Help could not complete that request.';

export const FIXED_QUESTIONS = Object.freeze({
  explain: { text: 'Explain the recent terminal output and tell me what it means.', mode: 'explain-output' as const },
  suggest: { text: 'Suggest the next safe commands I should run in this terminal.', mode: 'suggest-commands' as const },
  wake: {
    text: 'User clicked Wake the AI up. This usually means inspect the latest terminal output, continue helping with the current task if there is one, and suggest the next useful step only if one is warranted.',
    mode: 'chat' as const,
  },
});

export interface StreamEvent {
  requestId: string;
  eventType: 'delta' | 'done' | 'error' | string;
  delta: string | null;
  model: string | null;
  error: string | null;
}

export interface ConversationDeps {
  listen(event: string, handler: (event: StreamEvent) => void): Promise<() => void>;
  startStream(requestId: string, request: AssistantCompletionRequest): Promise<void>;
  cancelStream(requestId: string): Promise<unknown>;
  /** Runs `fn` before the page's next frame; answers a handle for `cancelFrame`. */
  nextFrame(fn: () => void): unknown;
  cancelFrame(handle: unknown): void;
  /** The page's clock, in ms. */
  now(): number;
}

const nativeDeps: ConversationDeps = {
  listen: (event, handler) => listen<StreamEvent>(event, handler),
  startStream: requestAssistantCompletionStream,
  cancelStream: cancelAssistantCompletionStream,
  nextFrame: (fn) => requestAnimationFrame(fn),
  cancelFrame: (handle) => cancelAnimationFrame(handle as number),
  now: () => performance.now(),
};
let deps: ConversationDeps = nativeDeps;

export function setConversationDeps(next: Partial<ConversationDeps> | null): void {
  deps = next ? { ...nativeDeps, ...next } : nativeDeps;
}

/** What agent mode plugs in (`installAgentMode`); without it there is no agent task. */
export interface AgentHooks {
  /** The agent's prompt state for this question, or null (and whether a task starts or ends). */
  promptState(question: string, mode: AssistantMode, options: AskOptions, target: { tabId: string; ptyId: number }): AgentPromptState | null;
  isRunning(): boolean;
  /** After a finished reply: the agent may ask its next step. */
  afterReply(messageId: string): void;
  /** The task ended: by the user's Stop (`stopped`) or by a failure (its message). */
  end(status: string, stopped: boolean): void;
}
const noAgent: AgentHooks = { promptState: () => null, isRunning: () => false, afterReply: () => {}, end: () => {} };
let agent: AgentHooks = noAgent;

export function setAgentHooks(next: AgentHooks | null): void {
  agent = next ?? noAgent;
}

export interface AskOptions {
  retryMessageId?: string;
  /** A continuation's task state (the agent's next step). */
  agentTask?: AgentTaskState;
  agentContinuation?: boolean;
  skipUserMessage?: boolean;
  contextOverride?: AssistantPromptContext;
  /** The tab the request is about, in place of the mirrored active tab (an agent task's own tab). */
  target?: { tabId: string; ptyId: number };
}

let inFlight: string | null = null;
const stopped = new Set<string>();

export function requestInFlight(): string | null {
  return inFlight;
}

function errorKind(error: unknown): string {
  if (!(error instanceof Error)) return 'unknown';
  return error.name || 'error';
}

export async function askAssistant(text: string, mode: AssistantMode, options: AskOptions = {}): Promise<void> {
  const panel = useAssistantPanelStore.getState;
  const question = text.trim();
  if (inFlight !== null || panel().isLoading || !question) return;
  const target = options.target ?? mirroredTarget();
  if (!target) {
    panel().setError(NO_TARGET_MESSAGE);
    return;
  }
  const settings = useConfigStore.getState().config.assistant;
  const agentState = agent.promptState(question, mode, options, target);

  let userMessageId: string | null = null;
  if (options.retryMessageId) userMessageId = options.retryMessageId;
  else if (!options.skipUserMessage) userMessageId = panel().appendUserMessage(text, mode);
  if (userMessageId) panel().updateMessage(userMessageId, { requestError: null });
  if (!options.retryMessageId) panel().setDraft('');
  panel().setLoading(true);
  panel().setError(null);

  const messages = panel().messages;
  const conversation = options.retryMessageId
    ? messages.map((m) => (m.id === options.retryMessageId ? { ...m, text } : m))
    : [...messages, ...(userMessageId ? [] : [{ role: 'user' as const, text, mode, createdAt: Date.now() }])];
  const includeTerminalContext = panel().includeTerminalContext;
  const context = includeTerminalContext
    ? (options.contextOverride ?? currentTerminalContext(target.tabId, settings.contextLineLimit))
    : null;

  let built: ReturnType<typeof buildAssistantRequest>;
  try {
    built = buildAssistantRequest({ mode, question: text, config: settings, includeTerminalContext, context, conversation, agentMode: agentState });
  } catch (error) {
    panel().setError(errorMessage(error, REQUEST_FAILED_MESSAGE));
    panel().setLoading(false);
    return;
  }

  const assistantId = panel().startAssistantMessage(mode, target);
  const requestId = built.debugSnapshot.requestId;
  inFlight = requestId;
  panel().setDebugSnapshot(built.debugSnapshot);
  track('ai_request_sent', { surface: SURFACE, provider: settings.provider, model: settings.model, mode });

  // Each piece costs its own length; the message and the snapshot follow at most once a frame.
  // An update that took C ms up to the page's next frame (drawing the text included) is followed
  // by C ms without one, so however long the reply grows, the page keeps at least half its time
  // for keys and clicks.
  const answer = new StreamingAnswer();
  let model: string | null = null;
  let unlisten: (() => void) | null = null;
  let frame: unknown = null;
  let changed = false;
  let updateStarted: number | null = null;
  let nextUpdate = 0;
  const onFrame = () => {
    frame = null;
    const now = deps.now();
    if (updateStarted !== null) {
      nextUpdate = now + (now - updateStarted);
      updateStarted = null;
    }
    if (!changed) return;
    if (now < nextUpdate) {
      frame = deps.nextFrame(onFrame);
      return;
    }
    changed = false;
    updateStarted = now;
    const shown = answer.text();
    panel().updateAssistantMessage(assistantId, { text: shown, isStreaming: true });
    panel().patchDebugSnapshot({ rawResponse: answer.raw(), renderedResponse: shown, responseModel: model });
    frame = deps.nextFrame(onFrame);
  };
  const streamEnded = () => {
    unlisten?.();
    unlisten = null;
    if (frame !== null) deps.cancelFrame(frame);
    frame = null;
  };
  try {
    unlisten = await deps.listen(`assistant-stream:${requestId}`, (event) => {
      if (event.model) model = event.model;
      if (event.eventType === 'delta' && event.delta) {
        answer.push(event.delta);
        changed = true;
        if (frame === null) frame = deps.nextFrame(onFrame);
      }
    });
    await deps.startStream(requestId, built.request);
    streamEnded();
    const raw = answer.raw();
    checkForBenchmarkModel(raw, settings);
    const reply = parseAssistantReply(raw);
    if (agent.isRunning()) {
      const first = reply.commands[0];
      reply.commands = first ? [first.kind === 'command' ? { ...first, sendEnter: true } : first] : [];
    }
    if (userMessageId) panel().updateMessage(userMessageId, { requestError: null });
    panel().finalizeAssistantMessage(assistantId, reply);
    panel().patchDebugSnapshot({ rawResponse: raw, renderedResponse: reply.answer, responseModel: model, error: null });
    agent.afterReply(assistantId);
    track('ai_request_succeeded', { surface: SURFACE, provider: settings.provider, model: model ?? settings.model, mode, success: true });
  } catch (error) {
    streamEnded();
    const raw = answer.raw();
    const message = errorMessage(error, REQUEST_FAILED_MESSAGE);
    const shown = answer.text();
    if (shown) panel().updateAssistantMessage(assistantId, { text: shown, isStreaming: false });
    else panel().removeMessage(assistantId);
    if (stopped.has(requestId)) {
      panel().patchDebugSnapshot({ rawResponse: raw, renderedResponse: shown, responseModel: model, error: null });
      if (userMessageId) panel().updateMessage(userMessageId, { requestError: null });
      if (agent.isRunning()) agent.end('Agent task stopped.', true);
    } else {
      panel().patchDebugSnapshot({ rawResponse: raw, renderedResponse: shown, responseModel: model, error: message });
      if (userMessageId) panel().updateMessage(userMessageId, { requestError: message });
      if (agent.isRunning()) agent.end(message, false);
      panel().setError(message);
      showNotification({ color: 'red', message });
      track('ai_request_failed', {
        surface: SURFACE,
        provider: settings.provider,
        model: settings.model,
        mode,
        success: false,
        errorKind: errorKind(error),
      });
    }
  } finally {
    streamEnded();
    stopped.delete(requestId);
    if (inFlight === requestId) {
      inFlight = null;
      panel().setLoading(false);
    }
  }
}

export function stopAssistantRequest({ clearConversation = false }: { clearConversation?: boolean } = {}): void {
  const panel = useAssistantPanelStore.getState();
  if (inFlight !== null) {
    const id = inFlight;
    stopped.add(id);
    inFlight = null;
    deps.cancelStream(id).catch(() => {});
  }
  panel.setLoading(false);
  panel.setError(null);
  if (clearConversation) {
    useActionReviewStore.getState().closeReview();
    if (agent.isRunning()) agent.end('', true);
    panel.clearConversation();
  }
}

export function retryMessage(messageId: string): Promise<void> {
  const message = useAssistantPanelStore.getState().messages.find((m) => m.id === messageId);
  if (!message) return Promise.resolve();
  const settings = useConfigStore.getState().config.assistant;
  track('ai_retry_clicked', { surface: SURFACE, mode: message.mode, provider: settings.provider, model: settings.model });
  return askAssistant(message.text, message.mode, { retryMessageId: messageId });
}

export function askFixedQuestion(which: keyof typeof FIXED_QUESTIONS): Promise<void> {
  const q = FIXED_QUESTIONS[which];
  return askAssistant(q.text, q.mode);
}

/** Test support: forget the request in flight and the stopped ids. */
export function resetConversationState(): void {
  inFlight = null;
  stopped.clear();
}
