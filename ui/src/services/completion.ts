// One-shot completion for the generators (themes, shaders): the native call with a
// transport retry. A failure is retried once, and only when its text says the
// connection or the reply broke on the way (time-outs, resets, a cut-off body);
// anything the provider answered on purpose (401, 429, a bad model) ends at once.

import { requestAssistantCompletion as nativeCompletion } from '../backend';
import type { AssistantCompletionRequest, AssistantCompletionResult } from '../backend/types';

export type CompletionCall = (request: AssistantCompletionRequest) => Promise<AssistantCompletionResult>;

export interface CompletionOptions {
  /** Retry a transient failure once (the default). Repair passes send a single attempt. */
  retry?: boolean;
  /** The call to make; the native command unless a test hands in its own. */
  call?: CompletionCall;
}

/** At most this many attempts per request. */
export const COMPLETION_ATTEMPTS = 2;

/** Lower-cased pieces of failure texts that mean the transport broke, not the provider. */
export const TRANSIENT_ASSISTANT_FAILURES: readonly string[] = [
  'failed to parse ai response: eof while parsing',
  'failed to read ai response body',
  'failed to read ai response',
  'connection reset',
  'connection aborted',
  'unexpected eof',
  'timed out',
  'deadline has elapsed',
  'error sending request',
];

export function isTransientAssistantFailure(message: string): boolean {
  const lower = message.toLowerCase();
  return TRANSIENT_ASSISTANT_FAILURES.some((piece) => lower.includes(piece));
}

/** The text of a failure: native failures arrive as plain strings, page ones as errors. */
export function completionFailureMessage(error: unknown): string {
  if (error instanceof Error) return error.message;
  if (typeof error === 'string') return error;
  if (error && typeof error === 'object' && typeof (error as { message?: unknown }).message === 'string') {
    return (error as { message: string }).message;
  }
  return String(error);
}

/**
 * Sends the request; on a transient failure sends it once more. Rejects with an Error
 * carrying the last failure's text unchanged.
 */
export async function requestAssistantCompletion(
  request: AssistantCompletionRequest,
  options: CompletionOptions = {},
): Promise<AssistantCompletionResult> {
  const call = options.call ?? nativeCompletion;
  const attempts = options.retry === false ? 1 : COMPLETION_ATTEMPTS;
  for (let attempt = 1; ; attempt += 1) {
    try {
      return await call(request);
    } catch (error) {
      const message = completionFailureMessage(error);
      if (attempt >= attempts || !isTransientAssistantFailure(message)) {
        throw error instanceof Error ? error : new Error(message);
      }
    }
  }
}
