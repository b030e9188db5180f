// Stall recovery's questions to the model and its answers: whether an idle coding-agent
// terminal looks stuck (from its text, or from two screenshots taken some time apart), and
// the short nudge it may advise. A nudge is typed unreviewed, so only plain conversational
// text passes the filter.

import { requestAssistantCompletion } from '../backend';
import type { AssistantCompletionRequest, AssistantCompletionResult } from '../backend/types';
import type { AssistantSettings } from '../config/types';
import { commandRiskLevel, hasControlCharacters } from './actions';
import { checkForBenchmarkModel, resolveProviderSlot } from '../services/providers';

export const NUDGE_MAX_CHARS = 120;

export type StallRecoveryDecision =
  | { type: 'wait'; reason: string }
  | { type: 'send-text'; reason: string; text: string; pressEnter: boolean };

export interface StallContext {
  tabTitle: string;
  shell: string;
  lastInput: string;
  recentOutput: string;
}

export interface VisionStallContext extends StallContext {
  elapsedSeconds: number;
  comparisonImageDataUrl: string;
}

export type CompletionCall = (request: AssistantCompletionRequest) => Promise<AssistantCompletionResult>;

const TEXT_JOB =
  'Your job is to decide whether the coding agent looks finished, frozen, waiting for a prompt, or otherwise stalled long enough that a short safe human nudge might help it continue.';
const VISION_JOB =
  'You are given one comparison image that stacks an older terminal screenshot above a newer terminal screenshot. Decide whether the agent appears stuck long enough that a short safe human nudge might help it continue.';

export const STALL_SYSTEM_PROMPT = `You are Stall Recovery for terminal-based coding agents. You must return JSON only. ${TEXT_JOB} Prefer waiting unless there is strong evidence that the agent is stalled. Never suggest shell commands, code, file paths, flags, secrets, or destructive actions. If you do suggest text, it must be short, conversational, and low-risk, like "done yet?" or "still working?". Valid response shapes are {"action":"wait","reason":"..."} or {"action":"send-text","text":"done yet?","pressEnter":true,"reason":"..."}.`;
export const VISION_STALL_SYSTEM_PROMPT = STALL_SYSTEM_PROMPT.replace(TEXT_JOB, VISION_JOB);

const INVALID_JSON = 'Stall recovery model did not return valid JSON.';
const REJECTED = 'Suggested stall-recovery text was rejected by the safety filter.';

// Characters that give shell syntax, paths or assignments a meaning.
const SHELL_CHARACTERS = /[|&;<>{}[\]`$\\/~=()]/;
const COMMAND_WORDS = /^(?:sudo|doas|rm|del|remove-item|git|pnpm|npm|yarn|bun|cargo|python|node|powershell|pwsh|cmd|bash|sh)(?![\w-])/i;

/** Whether a nudge is short plain conversation: no controls, no shell syntax, no command. */
export function isSafeNudgeText(text: string): boolean {
  const nudge = text.trim();
  if (!nudge || nudge.length > NUDGE_MAX_CHARS) return false;
  if (hasControlCharacters(nudge) || SHELL_CHARACTERS.test(nudge) || COMMAND_WORDS.test(nudge)) return false;
  if (commandRiskLevel(nudge) !== null) return false;
  return /[A-Za-z]/.test(nudge);
}

function jsonPart(text: string): string {
  const trimmed = text.trim();
  if (trimmed.startsWith('{')) return trimmed;
  const fence = /```(?:json)?\s*([\s\S]*?)```/i.exec(trimmed);
  if (fence) return fence[1]!.trim();
  const start = trimmed.indexOf('{');
  const end = trimmed.lastIndexOf('}');
  if (start >= 0 && end > start) return trimmed.slice(start, end + 1);
  return trimmed;
}

export function parseStallDecision(text: string): StallRecoveryDecision {
  let parsed: unknown;
  try {
    parsed = JSON.parse(jsonPart(text));
  } catch {
    return { type: 'wait', reason: INVALID_JSON };
  }
  if (typeof parsed !== 'object' || parsed === null || Array.isArray(parsed)) return { type: 'wait', reason: INVALID_JSON };
  const reply = parsed as Record<string, unknown>;
  const action = typeof reply.action === 'string' ? reply.action.trim().toLowerCase() : 'wait';
  const reason = typeof reply.reason === 'string' && reply.reason.trim() ? reply.reason.trim() : 'No explicit reason provided.';
  if (action !== 'send-text') return { type: 'wait', reason };
  const nudge = typeof reply.text === 'string' ? reply.text.trim() : '';
  if (!isSafeNudgeText(nudge)) return { type: 'wait', reason: REJECTED };
  return { type: 'send-text', reason, text: nudge, pressEnter: reply.pressEnter !== false };
}

function contextParts(context: StallContext): string[] {
  return [
    `Tab title: ${context.tabTitle}`,
    `Shell: ${context.shell}`,
    `Last input: ${context.lastInput || '(none captured)'}`,
    'Recent terminal output:',
    context.recentOutput || '(no recent output captured)',
  ];
}

/** The provider settings of a slot, or why it cannot be asked ("Stall recovery provider ..."). */
function slotSettings(assistant: AssistantSettings, providerId: string, modelOverride: string, prefix: string): AssistantSettings | string {
  const settings = resolveProviderSlot(assistant, { providerId, modelOverride });
  if (!settings) return `${prefix} provider slot is not configured.`;
  if (!settings.apiKey.trim() || !settings.endpoint.trim() || !settings.model.trim()) return `${prefix} provider is missing endpoint, API key, or model.`;
  return settings;
}

async function ask(settings: AssistantSettings, systemPrompt: string, userPrompt: string, complete: CompletionCall, image?: string) {
  const reply = await complete({
    endpoint: settings.endpoint,
    apiKey: settings.apiKey,
    model: settings.model,
    provider: settings.provider,
    systemPrompt,
    userPrompt,
    temperature: 0,
    ...(image ? { referenceImageDataUrl: image } : {}),
  });
  checkForBenchmarkModel(reply.content, settings);
  return parseStallDecision(reply.content);
}

export async function evaluateStallText(
  assistant: AssistantSettings,
  context: StallContext,
  complete: CompletionCall = requestAssistantCompletion,
): Promise<StallRecoveryDecision> {
  const { providerId, model } = assistant.idleDetection;
  const settings = slotSettings(assistant, providerId, model, 'Stall recovery');
  if (typeof settings === 'string') return { type: 'wait', reason: settings };
  const userPrompt = [
    'Check whether this coding-agent terminal session looks stalled.',
    'This feature is specifically for unsticking coding agents that might be done, frozen, or waiting for a prompt.',
    'If it only looks busy, compiling, actively streaming output, or thinking normally, respond with wait.',
    'If a short human conversational nudge seems appropriate, respond with send-text.',
    ...contextParts(context),
  ].join('\n\n');
  return ask(settings, STALL_SYSTEM_PROMPT, userPrompt, complete);
}

/** As `evaluateStallText` with the comparison image; an unusable slot is a failure, not a decision. */
export async function evaluateStallVision(
  assistant: AssistantSettings,
  context: VisionStallContext,
  complete: CompletionCall = requestAssistantCompletion,
): Promise<StallRecoveryDecision> {
  const { visionProviderId, visionModel } = assistant.idleDetection;
  const settings = slotSettings(assistant, visionProviderId, visionModel, 'Vision stall recovery');
  if (typeof settings === 'string') throw new Error(settings);
  const userPrompt = [
    'Check whether this coding-agent terminal session looks stalled.',
    'The comparison image contains two screenshots of the same terminal.',
    'The older screenshot is on top. The newer screenshot is on the bottom.',
    `These screenshots are ${context.elapsedSeconds} seconds apart.`,
    'If the terminal still looks active or meaningfully changed, respond with wait.',
    'If it appears unchanged, frozen, or stuck waiting for input, a short conversational nudge may help.',
    ...contextParts(context),
  ].join('\n\n');
  return ask(settings, VISION_STALL_SYSTEM_PROMPT, userPrompt, complete, context.comparisonImageDataUrl);
}

function loadImage(url: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error('Could not decode terminal screenshot.'));
    image.src = url;
  });
}

/** The earlier screenshot above the latest one, each captioned, as one PNG data URL. */
export async function buildComparisonImage({
  previousImageDataUrl,
  currentImageDataUrl,
  elapsedSeconds,
}: {
  previousImageDataUrl: string;
  currentImageDataUrl: string;
  elapsedSeconds: number;
}): Promise<string> {
  const [earlier, later] = await Promise.all([loadImage(previousImageDataUrl), loadImage(currentImageDataUrl)]);
  const width = Math.max(1, earlier.naturalWidth || earlier.width, later.naturalWidth || later.width);
  const height = Math.max(1, earlier.naturalHeight || earlier.height, later.naturalHeight || later.height);
  const canvas = document.createElement('canvas');
  canvas.width = width + 40;
  canvas.height = 2 * height + 56 + 40 + 18 + 12;
  const context = canvas.getContext('2d');
  if (!context) throw new Error('Could not build the idle-detection comparison image.');
  context.fillStyle = '#111111';
  context.fillRect(0, 0, canvas.width, canvas.height);
  context.imageSmoothingEnabled = false;
  context.font = "15px 'Segoe UI', sans-serif";
  context.fillStyle = '#f0f0f0';
  context.fillText(`Earlier (${elapsedSeconds}s before)`, 20, 38);
  context.drawImage(earlier, 20, 48);
  const y2 = 20 + 28 + height + 18;
  context.fillText('Latest', 20, y2 + 18);
  context.drawImage(later, 20, y2 + 28);
  return canvas.toDataURL('image/png');
}
