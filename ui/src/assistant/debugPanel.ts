// The texts of the "AI Debug" panel: exactly what the last request sent and what came back.

import type { AssistantDebugSnapshot } from './prompts';

export interface DebugSection {
  key: 'summary' | 'messages' | 'context' | 'history' | 'raw' | 'rendered' | 'error';
  text: string;
  note?: boolean;
}

const json = (value: unknown) => JSON.stringify(value, null, 2);

function timeOfDay(ms: number): string {
  return new Date(ms).toLocaleTimeString();
}

function speaker(role: string): string {
  if (role === 'assistant') return 'AI Help';
  if (role === 'user') return 'You';
  return role;
}

type RequestKey = 'summary' | 'messages' | 'context' | 'history';
type ReplyKey = 'raw' | 'rendered' | 'error';

/** The sections of what was sent: they stay as they are while the reply streams in. */
export function debugRequestTexts(snapshot: AssistantDebugSnapshot | null): Record<RequestKey, string | null> {
  if (!snapshot) return { summary: null, messages: null, context: null, history: null };
  const { provider, endpoint, model, temperature, includeTerminalContext, streaming } = snapshot;
  const history = snapshot.uiConversation
    .map((entry) => `[${timeOfDay(entry.createdAt)}] ${speaker(entry.role)} (${entry.mode})\n${entry.text}`)
    .join('\n\n');
  return {
    summary: json({ provider, endpoint, model, temperature, includeTerminalContext, streaming }),
    messages: json(snapshot.requestMessages),
    context: snapshot.terminalContext ? json(snapshot.terminalContext) : '',
    history,
  };
}

/** The sections of what came back. */
export function debugReplyTexts(snapshot: AssistantDebugSnapshot | null): Record<ReplyKey, string | null> {
  if (!snapshot) return { raw: null, rendered: null, error: null };
  return { raw: snapshot.rawResponse, rendered: snapshot.renderedResponse, error: snapshot.error ?? '' };
}

/** Each section's body; null when no request was sent yet (the view shows its placeholder). */
export function debugSectionTexts(snapshot: AssistantDebugSnapshot | null): Record<DebugSection['key'], string | null> {
  return { ...debugRequestTexts(snapshot), ...debugReplyTexts(snapshot) };
}
