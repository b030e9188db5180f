// Every document read from disk or received from another window goes through
// normalizeConfig: old documents are migrated, the result is merged over the
// defaults, and the few keys with read-time rules are brought into range.

import { mapConfigToBuiltInFonts, UI_TYPOGRAPHY_ZONES } from './fonts/mapping';
import { normalizeLocalizationSettings } from '../i18n/locale';
import { defaultConfig, freshDefaultConfig } from './defaults';
import { deepCopy, deepMerge, isPlainRecord } from '../lib/merge';
import type { AppConfig, DeepPartial } from './types';

/** A document that cannot be turned into a configuration; the store then treats the file as unreadable. */
export class ConfigNormalizationError extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'ConfigNormalizationError';
  }
}

export const DOCK_WIDTH_RANGE = { min: 124, max: 360 } as const;
export const SECRET_DOCK_HEIGHT_RANGE = { min: 160, max: 420 } as const;

function clampRounded(value: unknown, min: number, max: number): number {
  if (typeof value !== 'number' || !Number.isFinite(value)) return min;
  return Math.min(max, Math.max(min, Math.round(value)));
}

/** The left dock's width as drawn: rounded, within 124..360, 124 for anything that is not a number. */
export function clampDockWidth(value: unknown): number {
  return clampRounded(value, DOCK_WIDTH_RANGE.min, DOCK_WIDTH_RANGE.max);
}

/** The secret dock's height as drawn: rounded, within 160..420, 160 for anything that is not a number. */
export function clampSecretDockHeight(value: unknown): number {
  return clampRounded(value, SECRET_DOCK_HEIGHT_RANGE.min, SECRET_DOCK_HEIGHT_RANGE.max);
}

/** Merges a partial configuration over a base one. */
export function deepMergeConfig(base: AppConfig, partial: DeepPartial<AppConfig>): AppConfig {
  return deepMerge(base, partial);
}

function isNonBlankText(value: unknown): value is string {
  return typeof value === 'string' && value.trim() !== '';
}

function isNumber(value: unknown): value is number {
  return typeof value === 'number' && Number.isFinite(value);
}

// Documents written before line-based context limits and per-feature providers.
function migrateAssistant(doc: Record<string, unknown>): void {
  const assistant = doc.assistant;
  if (!isPlainRecord(assistant)) return;
  if (!isNumber(assistant.contextLineLimit) && isNumber(assistant.contextCharLimit)) {
    assistant.contextLineLimit = Math.min(400, Math.max(20, Math.round(assistant.contextCharLimit / 50)));
  }
  const activeProviderId = assistant.activeProviderId;
  if (!isNonBlankText(activeProviderId)) return;
  const fill = (sectionKey: 'idleDetection' | 'themeDesigner', keys: string[]) => {
    if (assistant[sectionKey] === undefined) assistant[sectionKey] = {};
    const section = assistant[sectionKey];
    if (!isPlainRecord(section)) return;
    for (const key of keys) {
      if (!isNonBlankText(section[key])) section[key] = activeProviderId;
    }
  };
  fill('idleDetection', ['providerId', 'visionProviderId']);
  fill('themeDesigner', ['providerId']);
}

// Documents written before the language setting never show the first-run choice.
function migrateLocalization(doc: Record<string, unknown>): void {
  const stored = doc.localization;
  if (!isPlainRecord(stored)) {
    doc.localization = { ...deepCopy(defaultConfig.localization), firstRunLanguageConfirmed: true };
  } else if (typeof stored.firstRunLanguageConfirmed !== 'boolean') {
    doc.localization = { ...deepCopy(defaultConfig.localization), ...stored, firstRunLanguageConfirmed: true };
  }
}

function requireRecord(value: unknown, name: string): Record<string, unknown> {
  if (!isPlainRecord(value)) throw new ConfigNormalizationError(`The configuration's "${name}" is not an object.`);
  return value;
}

/**
 * Turns a parsed document into a configuration. Throws ConfigNormalizationError
 * when the document cannot be one (not an object, or `theme`, `theme.typography`,
 * `features` or, with web fonts off, `theme.terminal` stored as something else).
 * The argument is not changed.
 */
export function normalizeConfig(parsed: unknown): AppConfig {
  const doc = requireRecord(deepCopy(parsed), 'document');

  migrateAssistant(doc);
  migrateLocalization(doc);

  const merged = deepMerge(freshDefaultConfig(), doc) as AppConfig & Record<string, unknown>;

  const theme = requireRecord(merged.theme, 'theme');
  const typography = requireRecord(theme.typography, 'theme.typography');
  const features = requireRecord(merged.features, 'features');

  for (const zone of UI_TYPOGRAPHY_ZONES) {
    const current = typography[zone];
    typography[zone] = { ...(isPlainRecord(current) ? current : {}), textTransform: 'none' };
  }

  let config: AppConfig = merged;
  if (features.googleFontsEnabled !== true) {
    requireRecord(theme.terminal, 'theme.terminal');
    config = mapConfigToBuiltInFonts(merged);
  }

  config.localization = { ...config.localization, ...normalizeLocalizationSettings(config.localization) };

  const layout = config.layout as unknown;
  if (isPlainRecord(layout)) {
    layout.leftPresetDockWidth = clampDockWidth(layout.leftPresetDockWidth);
    layout.leftSecretDockHeight = clampSecretDockHeight(layout.leftSecretDockHeight);
  }
  return config;
}

export type ConfigReadResult = { ok: true; config: AppConfig } | { ok: false; error: string };

/** Parses and normalises config.json text; a failure is reported, never thrown. */
export function readConfigText(text: string): ConfigReadResult {
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch (error) {
    return { ok: false, error: error instanceof Error ? error.message : String(error) };
  }
  try {
    return { ok: true, config: normalizeConfig(parsed) };
  } catch (error) {
    if (error instanceof ConfigNormalizationError) return { ok: false, error: error.message };
    throw error;
  }
}

/** config.json as stored: two-space indentation, no trailing newline. */
export function serializeConfig(config: AppConfig): string {
  return JSON.stringify(config, null, 2);
}
