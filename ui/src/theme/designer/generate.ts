// One generation: the provider checks, the request with its transport retry, the
// reading of the reply with an optional self-correction pass, and a second, critiqued
// cycle when the first batch missed the brief. The result is up to five candidates.

import type { AssistantCompletionRequest, AssistantCompletionResult } from '../../backend/types';
import type { AppConfig, AssistantProviderKind } from '../../config/types';
import { completionFailureMessage, requestAssistantCompletion, type CompletionCall } from '../../services/completion';
import { detectProviderKind, resolveProviderSlot } from '../../services/providers';
import { SCOPE_SWITCHES, scopeOn, type ThemeBrief } from './brief';
import { buildCandidate, type ThemeCandidate } from './candidate';
import { batchIssues, normalizeBatch, type ReplyTheme } from './normalize';
import { buildThemeCritiquePrompt, buildThemeRepairPrompt, buildThemeUserPrompt, THEME_SYSTEM_PROMPT } from './prompts';
import { readThemeReply } from './reply';

export const CANDIDATE_COUNT = 5;

export interface ResolvedDesignerProvider {
  providerId: string;
  endpoint: string;
  apiKey: string;
  model: string;
  provider: AssistantProviderKind;
}

/** The designer's provider slot (its own, else the active AI Help one); null when none matches. */
export function designerProvider(config: Pick<AppConfig, 'assistant'>): ResolvedDesignerProvider | null {
  const { assistant } = config;
  const providerId = assistant.themeDesigner.providerId?.trim() || assistant.activeProviderId?.trim() || '';
  const slot = resolveProviderSlot(assistant, { providerId, modelOverride: assistant.themeDesigner.model });
  if (!slot) return null;
  return {
    providerId,
    endpoint: slot.endpoint.trim(),
    apiKey: slot.apiKey.trim(),
    model: slot.model.trim(),
    provider: detectProviderKind(slot.endpoint),
  };
}

/** The settings checks in order; the first that fails names what is missing. */
export function checkGeneration(config: Pick<AppConfig, 'assistant'>, brief: ThemeBrief): ResolvedDesignerProvider {
  if (!brief.prompt.trim()) throw new Error('Describe the theme first.');
  if (!SCOPE_SWITCHES.some(({ key }) => scopeOn(brief.scope, key)))
    throw new Error('Turn on at least one theme surface before generating.');
  const provider = designerProvider(config);
  if (!provider) throw new Error('Choose a valid theme designer provider first.');
  if (!provider.endpoint) throw new Error('The selected theme designer provider is missing an endpoint.');
  if (!provider.model) throw new Error('The selected theme designer provider is missing a model id.');
  if (!provider.apiKey) throw new Error('The selected theme designer provider is missing an API key.');
  return provider;
}

export function designerTemperature(config: Pick<AppConfig, 'assistant'>): number | undefined {
  const value: unknown = config.assistant.themeDesigner.temperature;
  const number = typeof value === 'string' && value.trim() !== '' ? Number(value) : value;
  return typeof number === 'number' && Number.isFinite(number) ? number : undefined;
}

async function send(
  request: AssistantCompletionRequest,
  call: CompletionCall | undefined,
  retry: boolean,
): Promise<AssistantCompletionResult | null> {
  try {
    return (await requestAssistantCompletion(request, { call, retry })) ?? null;
  } catch (error) {
    throw new Error(completionFailureMessage(error));
  }
}

export interface GenerateOptions {
  call?: CompletionCall;
}

export async function generateThemeCandidates(
  config: AppConfig,
  brief: ThemeBrief,
  options: GenerateOptions = {},
): Promise<ThemeCandidate[]> {
  const provider = checkGeneration(config, brief);
  const temperature = designerTemperature(config);
  const image = brief.referenceImage;
  const base: AssistantCompletionRequest = {
    endpoint: provider.endpoint,
    apiKey: provider.apiKey,
    model: provider.model,
    provider: provider.provider,
    systemPrompt: THEME_SYSTEM_PROMPT,
    userPrompt: '',
    referenceImageDataUrl: image ? image.dataUrl : null,
    referenceImageMimeType: image ? image.mimeType : null,
    referenceImageName: image ? image.name : null,
  };
  if (temperature !== undefined) base.temperature = temperature;
  const userPrompt = buildThemeUserPrompt(brief);
  const selfCorrection = config.assistant.themeDesigner.selfCorrectionEnabled === true;

  const cycle = async (prompt: string): Promise<ReplyTheme[]> => {
    const reply = await send({ ...base, userPrompt: prompt }, options.call, true);
    if (!reply) throw new Error('Theme generation failed before the provider returned a response.');
    const content = typeof reply.content === 'string' ? reply.content : '';
    if (!content.trim()) throw new Error('The selected theme designer provider returned an empty response.');
    const reading = readThemeReply(content);
    if (reading.ok) return reading.themes;
    if (!selfCorrection)
      throw new Error(`The selected theme designer provider returned malformed theme JSON: ${reading.error}`);
    const repair = await send(
      {
        ...base,
        userPrompt: buildThemeRepairPrompt(userPrompt, reading.error, content),
        temperature: 0,
        referenceImageDataUrl: null,
        referenceImageMimeType: null,
        referenceImageName: null,
      },
      options.call,
      false,
    );
    const repaired = typeof repair?.content === 'string' ? repair.content : '';
    if (!repaired.trim())
      throw new Error(
        'The selected theme designer provider returned malformed theme JSON, and the self-correction pass returned an empty response.',
      );
    const second = readThemeReply(repaired);
    if (!second.ok)
      throw new Error(
        `The selected theme designer provider returned malformed theme JSON, and the self-correction pass could not repair it: ${second.error}`,
      );
    return second.themes;
  };

  let batch = normalizeBatch(await cycle(userPrompt), brief).themes;
  const issues = batchIssues(batch, brief);
  if (issues.length > 0) {
    const critique = buildThemeCritiquePrompt(userPrompt, issues, JSON.stringify({ themes: batch }));
    batch = normalizeBatch(await cycle(critique), brief).themes;
  }
  return batch
    .slice(0, CANDIDATE_COUNT)
    .map((theme, index) => buildCandidate(theme, index + 1, config, brief.scope));
}
