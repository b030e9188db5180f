import { describe, expect, it, vi } from 'vitest';
import { freshDefaultConfig } from '../config';
import type { AssistantSettings } from '../config/types';
import {
  applyNamedProvider,
  checkForBenchmarkModel,
  detectProviderKind,
  loadAssistantModels,
  resolveProviderSlot,
  testAssistantConnection,
  updateProviderField,
} from './providers';

function settings(patch: Partial<AssistantSettings> = {}): AssistantSettings {
  return {
    ...freshDefaultConfig().assistant,
    namedProviders: [
      { id: 'a', name: 'A', endpoint: 'https://openrouter.ai/api/v1/chat/completions', apiKey: 'ka', model: 'ma' },
      { id: 'b', name: 'B', endpoint: 'http://127.0.0.1:9/v1/chat/completions', apiKey: 'kb', model: 'mb' },
    ],
    activeProviderId: 'a',
    ...patch,
  };
}

describe('provider slots', () => {
  it('detects OpenRouter by its host only', () => {
    expect(detectProviderKind('https://openrouter.ai/api/v1/chat/completions')).toBe('openrouter');
    expect(detectProviderKind('http://localhost/v1')).toBe('custom');
  });

  it('applies a slot with its endpoint, key, model and kind', () => {
    const applied = applyNamedProvider(settings(), settings().namedProviders[1]!);
    expect(applied).toMatchObject({ activeProviderId: 'b', endpoint: 'http://127.0.0.1:9/v1/chat/completions', apiKey: 'kb', model: 'mb', provider: 'custom' });
  });

  it.each([
    ['active slot keeps the settings model', 'a', undefined, 'm1'],
    ['an override wins', 'a', ' m2 ', 'm2'],
    ['another slot takes its own model', 'b', undefined, 'mb'],
  ])('%s', (_n, providerId, modelOverride, model) => {
    expect(resolveProviderSlot(settings({ model: 'm1' }), { providerId, modelOverride })?.model).toBe(model);
  });

  it('an unknown slot gives null', () => {
    expect(resolveProviderSlot(settings(), { providerId: 'zz' })).toBeNull();
  });

  it('a typed field reaches the active slot and the provider kind follows the endpoint', () => {
    const config = { ...freshDefaultConfig(), assistant: settings() };
    const next = updateProviderField(config, 'endpoint', 'http://127.0.0.1:5/v1/chat/completions').assistant;
    expect(next.endpoint).toBe('http://127.0.0.1:5/v1/chat/completions');
    expect(next.provider).toBe('custom');
    expect(next.namedProviders[0]!.endpoint).toBe('http://127.0.0.1:5/v1/chat/completions');
    expect(next.namedProviders[1]!.endpoint).toBe('http://127.0.0.1:9/v1/chat/completions');
    expect(updateProviderField(config, 'apiKey', 'sk-new').assistant.namedProviders[0]!.apiKey).toBe('sk-new');
  });
});

describe('provider calls', () => {
  const ready = settings({ endpoint: 'http://e', apiKey: 'k', model: 'bench-1' });

  it('the connection test refuses a benchmark model', async () => {
    const complete = vi.fn().mockResolvedValue({ content: 'Mock response from the FAKE LLM server', model: 'x' });
    await expect(testAssistantConnection(ready, { complete, models: vi.fn() })).rejects.toThrow(
      'The configured endpoint responded, but model bench-1 appears to be a benchmark or non-chat model. Switch to a real assistant/chat model on this provider.',
    );
    expect(complete.mock.calls[0]![0]).toMatchObject({ temperature: 0, systemPrompt: 'You are a connection test for a terminal assistant. Reply in plain text only.' });
    expect(() => checkForBenchmarkModel('a real reply', ready)).not.toThrow();
  });

  it('native failure texts become errors; the model list needs no model', async () => {
    const models = vi.fn().mockRejectedValue('Model discovery returned 401: no');
    await expect(loadAssistantModels({ endpoint: 'http://e', apiKey: 'k', provider: 'custom' }, { complete: vi.fn(), models })).rejects.toThrow('Model discovery returned 401: no');
    await expect(loadAssistantModels({ ...ready, apiKey: '' }, { complete: vi.fn(), models })).rejects.toThrow('Add an API key in AI Help settings first.');
  });
});
