// Provider settings turned into request settings: the provider kind, named provider slots,
// model overrides, the settings checks, the connection test, the model list and the check
// that refuses benchmark stand-ins posing as chat models.

import { requestAssistantCompletion, requestAssistantModels } from '../backend';
import type { AssistantCompletionResult, AssistantModelsResult } from '../backend/types';
import type { AppConfig, AssistantSettings, NamedProvider } from '../config/types';
import { OPENROUTER_HOST } from '../config/serviceHosts';

export type ProviderKind = 'openrouter' | 'custom';

type ProviderFields = Pick<AssistantSettings, 'endpoint' | 'apiKey' | 'model' | 'provider'>;

/** For a completion: key, endpoint and model, in that order. */
export function checkCompletionSettings(settings: Pick<AssistantSettings, 'endpoint' | 'apiKey' | 'model'>): void {
  checkModelListSettings(settings);
  if (!settings.model.trim()) throw new Error('Add a model name in AI Help settings first.');
}

/** For the model list: key and endpoint. */
export function checkModelListSettings(settings: Pick<AssistantSettings, 'endpoint' | 'apiKey'>): void {
  if (!settings.apiKey.trim()) throw new Error('Add an API key in AI Help settings first.');
  if (!settings.endpoint.trim()) throw new Error('Add an endpoint URL in AI Help settings first.');
}

export function detectProviderKind(endpoint: string): ProviderKind {
  return endpoint.includes(OPENROUTER_HOST) ? 'openrouter' : 'custom';
}

function textOr(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

export function applyNamedProvider<S extends AssistantSettings>(settings: S, slot: NamedProvider): S {
  const endpoint = textOr(slot.endpoint);
  return {
    ...settings,
    activeProviderId: slot.id,
    endpoint,
    apiKey: textOr(slot.apiKey),
    model: textOr(slot.model),
    provider: detectProviderKind(endpoint),
  };
}

export function resolveProviderSlot<S extends AssistantSettings>(
  settings: S,
  { providerId, modelOverride }: { providerId: string; modelOverride?: string | null },
): S | null {
  const slot = settings.namedProviders.find((p) => p.id === providerId);
  if (!slot) return null;
  const applied = applyNamedProvider(settings, slot);
  const override = (modelOverride ?? '').trim();
  const own = settings.model.trim();
  let model: string;
  if (override) model = override;
  else if (providerId === settings.activeProviderId && own) model = own;
  else model = textOr(slot.model);
  return { ...applied, model };
}

/**
 * The change one of the provider fields (Endpoint, API Key, Model) makes to the whole
 * configuration: the field, the active named provider's copy of it, and the provider
 * kind, so every reader of the slot (stall recovery, the theme designer) sees the value
 * the user typed.
 */
export function updateProviderField(
  config: AppConfig,
  field: 'endpoint' | 'apiKey' | 'model',
  value: string,
): Pick<AppConfig, 'assistant'> {
  const assistant = config.assistant;
  const namedProviders = assistant.namedProviders.map((slot) =>
    slot.id === assistant.activeProviderId ? { ...slot, [field]: value } : slot,
  );
  const next: AssistantSettings = { ...assistant, [field]: value, namedProviders };
  if (field === 'endpoint') next.provider = detectProviderKind(value);
  return { assistant: next };
}

const BENCHMARK_MARKERS = [
  'mock response from the fake llm server',
  'benchmark litellm proxy overhead',
  'fake llm server',
  'litellm proxy overhead',
];

export function checkForBenchmarkModel(reply: string, settings: Pick<AssistantSettings, 'model'>): void {
  const lower = reply.toLowerCase();
  if (BENCHMARK_MARKERS.some((m) => lower.includes(m))) {
    throw new Error(
      `The configured endpoint responded, but model ${settings.model} appears to be a benchmark or non-chat model. Switch to a real assistant/chat model on this provider.`,
    );
  }
}

export interface ProviderCalls {
  complete: typeof requestAssistantCompletion;
  models: typeof requestAssistantModels;
}

const nativeCalls: ProviderCalls = { complete: requestAssistantCompletion, models: requestAssistantModels };

export const CONNECTION_TEST_SYSTEM_PROMPT =
  'You are a connection test for a terminal assistant. Reply in plain text only.';
export const CONNECTION_TEST_USER_PROMPT =
  'Confirm that the configured model received this request and is ready for terminal help.';

/** Native failures arrive as texts: turn them into errors so callers read one shape. */
function asError(error: unknown): Error {
  if (error instanceof Error) return error;
  return new Error(typeof error === 'string' ? error : String(error));
}

export async function testAssistantConnection(
  settings: ProviderFields,
  calls: ProviderCalls = nativeCalls,
): Promise<AssistantCompletionResult> {
  checkCompletionSettings(settings);
  let result: AssistantCompletionResult;
  try {
    result = await calls.complete({
      endpoint: settings.endpoint,
      apiKey: settings.apiKey,
      model: settings.model,
      provider: settings.provider,
      systemPrompt: CONNECTION_TEST_SYSTEM_PROMPT,
      userPrompt: CONNECTION_TEST_USER_PROMPT,
      temperature: 0,
    });
  } catch (error) {
    throw asError(error);
  }
  checkForBenchmarkModel(result.content, settings);
  return result;
}

export async function loadAssistantModels(
  settings: Pick<AssistantSettings, 'endpoint' | 'apiKey' | 'provider'>,
  calls: ProviderCalls = nativeCalls,
): Promise<AssistantModelsResult> {
  checkModelListSettings(settings);
  try {
    return await calls.models({ endpoint: settings.endpoint, apiKey: settings.apiKey, provider: settings.provider });
  } catch (error) {
    throw asError(error);
  }
}
