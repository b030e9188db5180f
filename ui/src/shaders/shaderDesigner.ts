// AI shader generation: from a short brief the theme designer's provider writes three
// Shader Lab shaders (subtle, balanced, bold). Each reply is read, compiled locally
// against the Shader Lab contract and, when self-correction is on, repaired once by the
// same model. Nothing here touches the live settings; the card decides what to load.

import type { AssistantCompletionRequest } from '../backend/types';
import type { AppConfig } from '../config/types';
import type { ValidationResult } from '../effects/webglProgram';
import { completionFailureMessage, requestAssistantCompletion, type CompletionCall } from '../services/completion';
import { detectProviderKind, resolveProviderSlot } from '../services/providers';

export interface ShaderCandidate {
  name: string;
  description: string;
  /** Integer 0–100. */
  defaultStrength: number;
  fragmentShaderSource: string;
}

export interface ShaderVariantDirection {
  label: string;
  guidance: string;
}

/** The three variants, in the order they are generated and shown. */
export const SHADER_VARIANT_DIRECTIONS: readonly ShaderVariantDirection[] = [
  {
    label: 'Subtle',
    guidance: 'Interpret the brief in a subtle, readability-first way. Keep distortion restrained and prioritize legibility.',
  },
  {
    label: 'Balanced',
    guidance: 'Interpret the brief in a balanced, expressive way. Add visible character without overwhelming the terminal text.',
  },
  {
    label: 'Bold',
    guidance:
      'Interpret the brief in a bolder, more stylized way. The effect can be more dramatic, but terminal content still needs to remain usable.',
  },
];

/** The current source is cut to this many characters for the prompt. */
export const SHADER_PROMPT_SOURCE_LIMIT = 16_000;
/** A failed reply is cut to this many characters for the repair prompt. */
export const SHADER_REPAIR_REPLY_LIMIT = 24_000;
/** The strength a reply gets when it names none. */
export const DEFAULT_GENERATED_STRENGTH = 42;

/** The first `limit` characters (code points, so no character is split). */
function cut(text: string, limit: number): string {
  if (text.length <= limit) return text;
  return Array.from(text).slice(0, limit).join('');
}

const paragraphs = (items: readonly string[]) => items.join('\n\n');

export function shaderDesignerSystemPrompt(): string {
  return paragraphs([
    'You generate Harrowmint Shader Lab effects.',
    'Return exactly one JSON object with these keys: name, description, defaultStrength, fragmentShaderSource.',
    'fragmentShaderSource must be a complete WebGL 1 fragment shader string.',
    'Harrowmint already supplies these uniforms: sampler2D u_composite, vec2 u_resolution, vec2 u_texel, float u_time, float u_strength.',
    'This is a postprocess pass over the composited terminal canvas. It does not have glyph data, cursor metadata, or extra render targets. It only sees the final terminal texture in u_composite.',
    'Compute UVs from gl_FragCoord and u_resolution, sample with texture2D(u_composite, uv), and write the final color to gl_FragColor.',
    'Use terminal-style UVs that flip Y when sampling the composite texture: vec2 uv = vec2(gl_FragCoord.x / u_resolution.x, 1.0 - gl_FragCoord.y / u_resolution.y). If you sample without that flip, the terminal will appear upside down.',
    'You may freely modify the sampled rgb values as a postprocess effect: tinting, hue shifts, saturation changes, luminance-based recoloring, channel remapping, palette-like remaps, bloom, glow, and contrast changes are all valid.',
    'You cannot access semantic theme slots, ANSI roles, cursor state, or raw glyph identities. You only see final rendered pixels, so recoloring must be based on sampled pixel colors or luminance, not on knowing what text meaning a color had.',
    'Do not use Shadertoy or Ghostty identifiers like iChannel0, iResolution, iTime, mainImage, or custom uniforms.',
    'Keep the shader readable and reasonably efficient. Use only small fixed loops when needed.',
    'Preserve the sampled terminal alpha unless the requested effect explicitly needs something else.',
    'defaultStrength must be an integer from 0 through 100.',
    'Do not wrap the JSON in markdown fences.',
  ]);
}

export function shaderDesignerUserPrompt(brief: string, currentLabel: string, currentSource: string): string {
  const source = cut(currentSource.trim(), SHADER_PROMPT_SOURCE_LIMIT);
  const reference = source
    ? [
        'Reference only: the current shader source is included below in case the user is explicitly asking for a variation on the current look.',
        "If the user's brief points in a different direction, discard the current shader completely and build a new effect from the brief.",
        'Current fragment shader source to optionally borrow from:',
        source,
      ]
    : ['Do not assume the new shader should resemble the previous one unless the user brief explicitly asks for that.'];
  return paragraphs([
    `User brief: ${brief.trim()}`,
    `Current shader slot: ${currentLabel.trim() || 'Custom shader'}`,
    'Runtime facts:',
    '- Shader Lab is a fullscreen postprocess over the composited terminal output.',
    '- u_strength arrives as a 0.0 to 1.0 effect amount derived from the UI slider.',
    '- Available uniforms: u_composite, u_resolution, u_texel, u_time, u_strength.',
    '- Color changes are allowed, but only as postprocess changes to sampled final pixels.',
    '- If you write your own UV math, sample with flipped Y or the image will render upside down.',
    '- Avoid destroying readability unless the brief explicitly asks for a heavy stylized effect.',
    '- The user brief has higher priority than the previous shader. Do not keep a prior swirl, CRT, bloom, or any other old motif unless the new brief explicitly wants it.',
    'Response JSON shape:',
    '{"name":"...","description":"...","defaultStrength":42,"fragmentShaderSource":"precision mediump float; ..."}',
    ...reference,
  ]);
}

export function shaderRepairPrompt(failedReply: string, error: string): string {
  return paragraphs([
    'Repair the previous Harrowmint shader response into one valid JSON object only.',
    'Do not add markdown fences, prose, or commentary.',
    'Required keys: name, description, defaultStrength, fragmentShaderSource.',
    'fragmentShaderSource must stay a complete WebGL1 fragment shader that only uses these uniforms: u_composite, u_resolution, u_texel, u_time, u_strength.',
    `Local shader compilation failed with this error: ${error}`,
    'Malformed or failing response to repair:',
    cut(failedReply.trim(), SHADER_REPAIR_REPLY_LIMIT),
  ]);
}

/** The brief one variant is generated from. */
export function variantBrief(brief: string, direction: ShaderVariantDirection): string {
  return paragraphs([
    brief.trim(),
    `Variant direction: ${direction.label}. ${direction.guidance}`,
    'All variants must still follow the same user brief. Only the intensity and interpretation should vary.',
  ]);
}

const FENCE = /```(?:json)?\s*([\s\S]*?)```/i;

/** The part of a reply that should hold the JSON value. */
export function extractShaderJson(text: string): string {
  const trimmed = text.trim();
  if (trimmed.startsWith('{') || trimmed.startsWith('[')) return trimmed;
  const fenced = FENCE.exec(trimmed);
  if (fenced) return fenced[1]!.trim();
  const open = trimmed.indexOf('{');
  const close = trimmed.lastIndexOf('}');
  if (open >= 0 && close > open) return trimmed.slice(open, close + 1);
  const openList = trimmed.indexOf('[');
  const closeList = trimmed.lastIndexOf(']');
  if (openList >= 0 && closeList > openList) return trimmed.slice(openList, closeList + 1);
  return trimmed;
}

function parseJson(text: string): unknown {
  const trimmed = text.trim();
  try {
    return JSON.parse(extractShaderJson(trimmed));
  } catch (error) {
    // A double-encoded reply ("{\"name\":...}") has braces inside a string: the span
    // between them is not JSON, the whole text is.
    try {
      const whole: unknown = JSON.parse(trimmed);
      if (typeof whole === 'string') return whole;
    } catch {
      // Not that either: report the first failure.
    }
    throw error;
  }
}

function readDecimal(value: unknown): number | null {
  if (typeof value === 'number') return Number.isFinite(value) ? value : null;
  if (typeof value === 'string' && /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/.test(value.trim())) return Number(value.trim());
  return null;
}

/** A reply's content read into a candidate; throws an Error with the reason otherwise. */
export function readShaderReply(content: string): ShaderCandidate {
  let value = parseJson(content);
  if (typeof value === 'string') value = parseJson(value);
  if (typeof value !== 'object' || value === null || Array.isArray(value)) {
    throw new Error('The selected provider did not return a JSON object.');
  }
  const reply = value as Record<string, unknown>;
  const name = typeof reply.name === 'string' ? reply.name.trim() : '';
  if (!name) throw new Error('The generated shader is missing a name.');
  const source = typeof reply.fragmentShaderSource === 'string' ? reply.fragmentShaderSource : '';
  if (!source.trim()) throw new Error('The generated shader is missing fragmentShaderSource.');
  const strength = readDecimal(reply.defaultStrength);
  return {
    name,
    description: typeof reply.description === 'string' ? reply.description.trim() : '',
    defaultStrength: strength === null ? DEFAULT_GENERATED_STRENGTH : Math.min(100, Math.max(0, Math.round(strength))),
    fragmentShaderSource: source,
  };
}

/** What one generation is sent with: the provider's request fields and the designer's switches. */
export interface ShaderProviderSettings {
  endpoint: string;
  apiKey: string;
  model: string;
  provider: string;
  temperature: number | null;
  selfCorrection: boolean;
}

/** The theme designer's provider, checked; throws an Error with the reason otherwise. */
export function resolveShaderProvider(config: Pick<AppConfig, 'assistant'>): ShaderProviderSettings {
  const assistant = config.assistant;
  const designer = assistant.themeDesigner;
  const providerId = (designer?.providerId ?? '').trim() || (assistant.activeProviderId ?? '').trim();
  const slot = providerId ? resolveProviderSlot(assistant, { providerId, modelOverride: designer?.model }) : null;
  if (!slot) throw new Error('Configure a Theme Designer provider before generating vibe-coded shaders.');
  if (!slot.endpoint.trim()) throw new Error('The selected Theme Designer provider is missing an endpoint.');
  if (!slot.apiKey.trim()) throw new Error('The selected Theme Designer provider is missing an API key.');
  const temperature = designer?.temperature;
  return {
    endpoint: slot.endpoint,
    apiKey: slot.apiKey,
    model: slot.model,
    provider: detectProviderKind(slot.endpoint),
    temperature: typeof temperature === 'number' && Number.isFinite(temperature) ? temperature : null,
    selfCorrection: designer?.selfCorrectionEnabled === true,
  };
}

export interface ShaderDesignerDeps {
  /** The native completion; tests hand in their own. */
  call?: CompletionCall;
  validate(source: string): ValidationResult;
}

export interface ShaderGenerationInput {
  prompt: string;
  currentShaderSource: string;
  currentShaderLabel: string;
}

function requestFor(settings: ShaderProviderSettings, userPrompt: string): AssistantCompletionRequest {
  return {
    endpoint: settings.endpoint,
    apiKey: settings.apiKey,
    model: settings.model,
    provider: settings.provider,
    systemPrompt: shaderDesignerSystemPrompt(),
    userPrompt,
    temperature: settings.temperature,
    referenceImageDataUrl: null,
    referenceImageMimeType: null,
    referenceImageName: null,
  };
}

async function send(request: AssistantCompletionRequest, retry: boolean, deps: ShaderDesignerDeps): Promise<string | null> {
  try {
    const result = await requestAssistantCompletion(request, { retry, call: deps.call });
    return result && typeof result.content === 'string' ? result.content : null;
  } catch (error) {
    throw new Error(completionFailureMessage(error));
  }
}

/** Reads and compiles one reply. */
function checkedCandidate(content: string, deps: ShaderDesignerDeps): ShaderCandidate {
  const candidate = readShaderReply(content);
  const result = deps.validate(candidate.fragmentShaderSource);
  if (!result.valid) throw new Error(result.error || 'Shader compilation failed.');
  return candidate;
}

/** One shader for `brief`: request, read, compile, and at most one repair. */
export async function generateShader(
  settings: ShaderProviderSettings,
  brief: string,
  input: Omit<ShaderGenerationInput, 'prompt'>,
  deps: ShaderDesignerDeps,
): Promise<ShaderCandidate> {
  const userPrompt = shaderDesignerUserPrompt(brief, input.currentShaderLabel, input.currentShaderSource);
  const reply = await send(requestFor(settings, userPrompt), true, deps);
  if (reply === null) throw new Error('Shader generation failed before a response was returned.');
  const content = reply.trim();
  if (!content) throw new Error('The selected provider returned an empty shader response.');
  try {
    return checkedCandidate(content, deps);
  } catch (error) {
    if (!settings.selfCorrection) throw error;
    const repaired = await send(requestFor(settings, shaderRepairPrompt(content, completionFailureMessage(error))), false, deps);
    const repairedContent = (repaired ?? '').trim();
    if (!repairedContent) throw new Error('The shader self-correction pass returned no content.');
    return checkedCandidate(repairedContent, deps);
  }
}

/**
 * The three variants, one after another; the first failure ends the batch and its
 * message is the error's.
 */
export async function generateShaderVariants(
  config: Pick<AppConfig, 'assistant'>,
  input: ShaderGenerationInput,
  deps: ShaderDesignerDeps,
): Promise<ShaderCandidate[]> {
  const settings = resolveShaderProvider(config);
  const candidates: ShaderCandidate[] = [];
  for (const direction of SHADER_VARIANT_DIRECTIONS) {
    const candidate = await generateShader(settings, variantBrief(input.prompt, direction), input, deps);
    candidates.push({
      ...candidate,
      name: `${candidate.name} (${direction.label})`,
      description: candidate.description ? `${candidate.description} ${direction.guidance}` : direction.guidance,
    });
  }
  return candidates;
}
