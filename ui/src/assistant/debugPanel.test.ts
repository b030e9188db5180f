import { describe, expect, it } from 'vitest';
import { freshDefaultConfig } from '../config';
import { debugSectionTexts } from './debugPanel';
import { buildAssistantRequest } from './prompts';

describe('AI Debug sections', () => {
  it('are empty before any request', () => {
    expect(Object.values(debugSectionTexts(null))).toEqual([null, null, null, null, null, null, null]);
  });

  it('show the summary without the key, the messages and the history', () => {
    const config = { ...freshDefaultConfig().assistant, apiKey: 'sk-secret', endpoint: 'http://e', model: 'm' };
    const createdAt = new Date(2026, 0, 1, 9, 5, 7).getTime();
    const { debugSnapshot } = buildAssistantRequest({
      mode: 'chat',
      question: 'q',
      config,
      includeTerminalContext: false,
      context: null,
      conversation: [
        { role: 'user', text: 'q', mode: 'chat', createdAt },
        { role: 'assistant', text: 'a', mode: 'explain-output', createdAt },
      ],
      agentMode: null,
    });
    const texts = debugSectionTexts(debugSnapshot);
    expect(JSON.parse(texts.summary!)).toEqual({ provider: config.provider, endpoint: 'http://e', model: 'm', temperature: 0.2, includeTerminalContext: false, streaming: true });
    expect(texts.summary).not.toContain('sk-secret');
    expect(texts.summary!.split('\n')[1]).toMatch(/^ {2}"provider"/);
    expect(JSON.parse(texts.messages!).map((m: { role: string }) => m.role)).toEqual(['system', 'user']);
    const time = new Date(createdAt).toLocaleTimeString();
    expect(texts.history).toBe(`[${time}] You (chat)\nq\n\n[${time}] AI Help (explain-output)\na`);
    expect([texts.context, texts.raw, texts.rendered, texts.error]).toEqual(['', '', '', '']);
  });
});
