// Every document read from disk or received from another window goes through
// normalizeConfig: members of the wrong type are given their defaults, old documents
// are migrated, the result is merged over the defaults, and the few keys with
// read-time rules are brought into range.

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

// ---- members of the wrong type ----
//
// Each member of the model is checked against the defaults' own shape: a record where the
// default is a record, a list where it is a list, and so on (a default of null stands for
// text or null). A member of another type is taken out of the document, so the merge gives
// it its default; list items of the wrong shape are left out of their list. Left to their
// own rules: `localization` (the language migration and resolution), the two dock clamps,
// `theme`, `theme.typography` and `features` (a document without them as records cannot be
// read), `theme.terminal` while web fonts are off (the same), and a typography zone stored
// as null (it keeps only its text transform).

type Shape = unknown;

/** What the items of each list of the model look like; lists not named here take any items. */
const LIST_ITEMS: Record<string, Shape> = {
  presets: defaultConfig.presets[0],
  sshPresets: defaultConfig.presets[0],
  'assistant.namedProviders': defaultConfig.assistant.namedProviders[0],
  'window.customShellProfiles': { id: '', label: '', command: '' },
  'layout.bottomPanels': { id: '', type: '', title: '', size: 0, visible: true },
  'theme.terminal.gradientColors': '',
  'theme.presetState.lastAppliedSections': '',
};

const OWN_RULES = new Set(['localization', 'layout.leftPresetDockWidth', 'layout.leftSecretDockHeight']);
const REQUIRED_RECORDS = new Set(['theme', 'theme.typography', 'features']);
const TYPOGRAPHY_ZONE = /^theme\.typography\.[^.]+$/;

function kindOf(value: unknown): string {
  if (value === null) return 'null';
  if (Array.isArray(value)) return 'list';
  if (isPlainRecord(value)) return 'record';
  return typeof value;
}

function fits(value: unknown, shape: Shape): boolean {
  if (shape === null) return value === null || typeof value === 'string';
  return kindOf(value) === kindOf(shape);
}

function hasOwn(record: Record<string, unknown>, key: string): boolean {
  return Object.prototype.hasOwnProperty.call(record, key);
}

// An item fits when it is of its shape's type and, for a record, each member it has that
// the shape names is of that member's type.
function itemFits(item: unknown, shape: Shape): boolean {
  if (!fits(item, shape)) return false;
  if (!isPlainRecord(shape) || !isPlainRecord(item)) return true;
  return Object.entries(shape).every(([key, member]) => !hasOwn(item, key) || fits(item[key], member));
}

function resetWrongTypes(stored: Record<string, unknown>, shape: Record<string, unknown>, prefix: string, webFonts: boolean, reset: string[]): void {
  for (const [key, dflt] of Object.entries(shape)) {
    if (!hasOwn(stored, key)) continue;
    const path = prefix ? `${prefix}.${key}` : key;
    if (OWN_RULES.has(path)) continue;
    const value = stored[key];
    if (!fits(value, dflt)) {
      const leftToReadFailure = REQUIRED_RECORDS.has(path) || (path === 'theme.terminal' && !webFonts);
      const zoneNull = value === null && TYPOGRAPHY_ZONE.test(path);
      if (leftToReadFailure || zoneNull) continue;
      delete stored[key];
      reset.push(path);
      continue;
    }
    if (isPlainRecord(value)) {
      resetWrongTypes(value, dflt as Record<string, unknown>, path, webFonts, reset);
    } else if (Array.isArray(value) && hasOwn(LIST_ITEMS, path)) {
      const kept = value.filter((item) => itemFits(item, LIST_ITEMS[path]));
      if (kept.length !== value.length) {
        stored[key] = kept;
        reset.push(path);
      }
    }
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
 * Any other member of the wrong type reads as its default. The argument is not changed.
 */
export function normalizeConfig(parsed: unknown): AppConfig {
  return normalizeConfigReport(parsed).config;
}

export interface NormalizedConfig {
  config: AppConfig;
  /** The members whose stored value had the wrong type and now hold their default, by path ("window", "theme.terminal.fontSize", "presets"). */
  reset: string[];
}

/** normalizeConfig, also answering which members of the wrong type were reset. */
export function normalizeConfigReport(parsed: unknown): NormalizedConfig {
  const doc = requireRecord(deepCopy(parsed), 'document');

  const reset: string[] = [];
  const storedFeatures = doc.features;
  const webFonts = isPlainRecord(storedFeatures) && storedFeatures.googleFontsEnabled === true;
  resetWrongTypes(doc, defaultConfig as unknown as Record<string, unknown>, '', webFonts, reset);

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
  return { config, reset };
}

export type ConfigReadResult = ({ ok: true } & NormalizedConfig) | { ok: false; error: string };

/** Parses and normalises config.json text; a failure is reported, never thrown. */
export function readConfigText(text: string): ConfigReadResult {
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch (error) {
    return { ok: false, error: error instanceof Error ? error.message : String(error) };
  }
  try {
    return { ok: true, ...normalizeConfigReport(parsed) };
  } catch (error) {
    if (error instanceof ConfigNormalizationError) return { ok: false, error: error.message };
    throw error;
  }
}

/** config.json as stored: two-space indentation, no trailing newline. */
export function serializeConfig(config: AppConfig): string {
  return JSON.stringify(config, null, 2);
}
