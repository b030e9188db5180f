import { describe, expect, it, vi } from 'vitest';
import type { AssistantCompletionRequest } from '../backend/types';
import { isTransientAssistantFailure, requestAssistantCompletion } from './completion';

const request: AssistantCompletionRequest = {
  endpoint: 'http://127.0.0.1:9/v1/chat/completions',
  apiKey: 'k',
  model: 'm',
  provider: 'custom',
  systemPrompt: 's',
  userPrompt: 'u',
};

describe('transient failures', () => {
  it.each([
    ['Failed to parse AI response: EOF while parsing a value at line 1', true],
    ['failed to read AI response body: connection closed', true],
    ['Failed to read AI response', true],
    ['Connection reset by peer', true],
    ['connection aborted', true],
    ['unexpected EOF during handshake', true],
    ['operation TIMED OUT after 60000 ms', true],
    ['deadline has elapsed', true],
    ['error sending request for url (http://x)', true],
    ['AI provider returned 401: invalid key', false],
    ['AI provider returned 429: rate limited', false],
    ['', false],
  ])('%j → %s', (message, transient) => {
    expect(isTransientAssistantFailure(message)).toBe(transient);
  });
});

describe('completion with transport retry', () => {
  const reply = { content: '{}', model: 'm' };

  it('a transient failure is retried once and the second answer is used', async () => {
    const call = vi.fn().mockRejectedValueOnce('request timed out').mockResolvedValueOnce(reply);
    await expect(requestAssistantCompletion(request, { call })).resolves.toEqual(reply);
    expect(call).toHaveBeenCalledTimes(2);
    expect(call.mock.calls[1]![0]).toEqual(request);
  });

  it.each([
    ['a provider refusal is not retried', ['AI provider returned 401: bad key'], 1, 'AI provider returned 401: bad key'],
    ['two transient failures end with the second text', ['timed out', 'connection reset'], 2, 'connection reset'],
  ])('%s', async (_name, failures, calls, message) => {
    const call = vi.fn();
    for (const f of failures) call.mockRejectedValueOnce(f);
    call.mockResolvedValue(reply);
    await expect(requestAssistantCompletion(request, { call })).rejects.toThrow(message);
    expect(call).toHaveBeenCalledTimes(calls);
  });

  it('without retry a transient failure ends at once, as an Error', async () => {
    const call = vi.fn().mockRejectedValueOnce('timed out').mockResolvedValue(reply);
    const failure = await requestAssistantCompletion(request, { call, retry: false }).catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(Error);
    expect((failure as Error).message).toBe('timed out');
    expect(call).toHaveBeenCalledTimes(1);
  });
});
