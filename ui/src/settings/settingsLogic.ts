// The settings window's rules that are not views: its tabs, how number fields read,
// the gradient's stop list, the shell list, provider edits and the AI Help statuses.

import type { ShellInfo } from '../backend/types';
import type { AppConfig, AssistantSettings, CustomShellProfile, NamedProvider, TerminalTheme } from '../config/types';
import { applyNamedProvider, updateProviderField } from '../services/providers';

export const SETTINGS_SURFACE = 'settings-window';

export const SETTINGS_TABS = [
  'themes',
  'app-look',
  'terminal',
  'fonts',
  'layout',
  'effects',
  'assistant',
  'advanced',
] as const;
export type SettingsTabId = (typeof SETTINGS_TABS)[number];

export function isSettingsTab(tab: string): tab is SettingsTabId {
  return (SETTINGS_TABS as readonly string[]).includes(tab);
}

/** How often and how long an open request waits for the view to register `openSettings`. */
export const OPEN_RETRY_MS = 40;
export const OPEN_RETRY_COUNT = 20;

export interface NumberRule {
  fallback: number;
  /** Clamped to these bounds (only where a field clamps; other ranges limit the arrows only). */
  clamp?: readonly [number, number];
  integer?: boolean;
}

/** The number a field's text stands for: unreadable text gives the fallback; clamping where asked. */
export function readNumberField(text: string, rule: NumberRule): number {
  const trimmed = text.trim();
  let value = trimmed === '' ? Number.NaN : Number(trimmed);
  if (!Number.isFinite(value)) value = rule.fallback;
  if (rule.integer) value = Math.round(value);
  if (rule.clamp) value = Math.min(rule.clamp[1], Math.max(rule.clamp[0], value));
  return value;
}

/** The gradient's stops as the editor shows them: the list when it holds two or more, else the four named ones. */
export function effectiveGradientStops(terminal: Partial<TerminalTheme>): string[] {
  const listed = Array.isArray(terminal.gradientColors) ? terminal.gradientColors : [];
  if (listed.length >= 2) return [...listed];
  return [
    terminal.gradientStart ?? '#000000',
    terminal.gradientEnd ?? '#000000',
    terminal.gradientColorC || '#8a2be2',
    terminal.gradientColorD || '#ff1493',
  ];
}

export interface ShellEntry {
  id: string;
  label: string;
  command: string;
}

/** Detected shells (deduplicated by command), then custom profiles; a custom one with a detected command takes its place. */
export function buildShellEntries(info: ShellInfo | null, custom: readonly CustomShellProfile[]): ShellEntry[] {
  const entries: ShellEntry[] = [];
  const seen = new Set<string>();
  for (const shell of info?.availableShells ?? []) {
    const label = String(shell?.label ?? '').trim();
    const command = String(shell?.command ?? '').trim();
    if (!label || !command) continue;
    const key = command.toLowerCase();
    if (seen.has(key)) continue;
    seen.add(key);
    entries.push({ id: `detected:${key}`, label, command });
  }
  for (const profile of custom) {
    const id = String(profile?.id ?? '').trim();
    const label = String(profile?.label ?? '').trim();
    const command = String(profile?.command ?? '').trim();
    if (!id || !label || !command) continue;
    const at = entries.findIndex((entry) => entry.id.startsWith('detected:') && entry.command.toLowerCase() === command.toLowerCase());
    const entry = { id, label, command };
    if (at >= 0) entries[at] = entry;
    else entries.push(entry);
  }
  return entries;
}

/** The assistant settings after removing one named provider. */
export function removeProvider(assistant: AssistantSettings, id: string): AssistantSettings {
  const remaining = assistant.namedProviders.filter((p) => p.id !== id);
  const firstId = remaining[0]?.id ?? '';
  const idle = { ...assistant.idleDetection };
  if (idle.providerId === id) {
    idle.providerId = firstId;
    idle.model = '';
  }
  if (idle.visionProviderId === id) {
    idle.visionProviderId = firstId;
    idle.visionModel = '';
  }
  let next: AssistantSettings = { ...assistant, namedProviders: remaining, idleDetection: idle };
  if (assistant.activeProviderId === id) {
    next = remaining[0] ? applyNamedProvider(next, remaining[0]) : { ...next, activeProviderId: '' };
  }
  return next;
}

/** The assistant settings after appending a provider, made active. */
export function addProvider(assistant: AssistantSettings, provider: NamedProvider): AssistantSettings {
  return applyNamedProvider({ ...assistant, namedProviders: [...assistant.namedProviders, provider] }, provider);
}

/**
 * One named provider's field edited. The active provider's endpoint, key and model go through
 * `updateProviderField` (as in the AI Help window's panel), so the live settings follow.
 */
export function editProvider(
  config: AppConfig,
  id: string,
  field: 'name' | 'endpoint' | 'apiKey' | 'model',
  value: string,
): AssistantSettings {
  const assistant = config.assistant;
  if (id === assistant.activeProviderId && field !== 'name') return updateProviderField(config, field, value).assistant;
  return { ...assistant, namedProviders: assistant.namedProviders.map((p) => (p.id === id ? { ...p, [field]: value } : p)) };
}

/** The current model first, then the discovered ids; trimmed, blanks and repeats dropped. */
export function detectedModelList(current: string, discovered: readonly string[]): string[] {
  const out: string[] = [];
  for (const raw of [current, ...discovered]) {
    const id = String(raw ?? '').trim();
    if (id && !out.includes(id)) out.push(id);
  }
  return out;
}

export const CONNECTION_REPLY_LIMIT = 140;

/** The connection test's status line from the reply. */
export function connectionStatusText(content: string, replyModel: string): string {
  const text = content.replace(/\s+/g, ' ').trim().slice(0, CONNECTION_REPLY_LIMIT);
  const model = replyModel.trim();
  const head = model ? `Live provider response from ${model}` : 'Live provider response received';
  return text ? `${head}: ${text}` : head;
}

export function errorMessage(error: unknown, fallback: string): string {
  if (error instanceof Error && error.message) return error.message;
  if (typeof error === 'string' && error) return error;
  return fallback;
}

export function errorKind(error: unknown): string {
  if (error instanceof Error) return error.name || 'error';
  return 'unknown';
}

export const DISCOVERY_DELAY_MS = 350;

/**
 * Runs one discovery 350 ms after the last `schedule`; `cancel` (or a newer schedule)
 * drops the waiting one, and an answer that arrives after either is ignored.
 */
export function createDiscoveryScheduler<T>(run: () => Promise<T>, onResult: (result: { ok: true; value: T } | { ok: false; error: unknown }) => void) {
  let timer: ReturnType<typeof setTimeout> | null = null;
  let generation = 0;
  const cancel = () => {
    generation += 1;
    if (timer !== null) clearTimeout(timer);
    timer = null;
  };
  const schedule = () => {
    cancel();
    const mine = generation;
    timer = setTimeout(() => {
      timer = null;
      run().then(
        (value) => mine === generation && onResult({ ok: true, value }),
        (error: unknown) => mine === generation && onResult({ ok: false, error }),
      );
    }, DISCOVERY_DELAY_MS);
  };
  return { schedule, cancel };
}
