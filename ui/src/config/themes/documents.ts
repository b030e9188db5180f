// The theme document (one JSON file per theme in a profile's themes folder):
// its form, its identifier rule and how a stored text is read.

import { defaultConfig } from '../defaults';
import { deepCopy, deepMerge, isPlainRecord } from '../../lib/merge';
import type { AppChromeTheme, AppConfig, EffectsSettings, TerminalTheme, ThemeMode, TypographySettings } from '../types';

export interface CustomThemeMetadata {
  id: string;
  name: string;
  description: string;
  createdAt: string;
  updatedAt: string;
  [extra: string]: unknown;
}

export interface CustomThemeFile {
  version: 1;
  metadata: CustomThemeMetadata;
  theme: {
    mode: ThemeMode;
    app: AppChromeTheme;
    terminal: TerminalTheme;
    typography: TypographySettings;
    [extra: string]: unknown;
  };
  effects: EffectsSettings;
  [extra: string]: unknown;
}

/** "My Theme!" -> "my-theme"; an empty result becomes the fallback. */
export function themeIdentifier(name: string, fallback = 'custom-theme'): string {
  const id = name
    .trim()
    .toLowerCase()
    .replace(/[^a-z0-9_-]+/g, '-')
    .replace(/-+/g, '-')
    .replace(/^-+|-+$/g, '');
  return id === '' ? fallback : id;
}

/** Lays a document's theme and effects over the defaults; metadata and version stay as they are. */
export function normalizeThemeDocument(doc: CustomThemeFile): CustomThemeFile {
  const { presetState: _presetState, ...defaultTheme } = defaultConfig.theme;
  return {
    ...deepCopy(doc),
    theme: deepMerge(deepCopy(defaultTheme), doc.theme),
    effects: deepMerge(deepCopy(defaultConfig.effects), doc.effects ?? {}),
  };
}

/** Reads a stored theme text; null for anything that is not a version-1 theme document. */
export function readThemeDocument(text: string): CustomThemeFile | null {
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return null;
  }
  if (!isPlainRecord(parsed) || parsed.version !== 1) return null;
  const metadata = parsed.metadata;
  if (!isPlainRecord(metadata)) return null;
  if (typeof metadata.id !== 'string' || metadata.id === '') return null;
  if (typeof metadata.name !== 'string' || metadata.name === '') return null;
  if (!isPlainRecord(parsed.theme) || !isPlainRecord(parsed.effects)) return null;
  return normalizeThemeDocument(parsed as unknown as CustomThemeFile);
}

/** A theme document as stored: two-space indentation, no trailing newline. */
export function serializeThemeDocument(doc: CustomThemeFile): string {
  return JSON.stringify(doc, null, 2);
}

/** A document of the configuration's current look; an existing document keeps its id and creation time. */
export function buildThemeDocument(
  name: string,
  description: string,
  config: Pick<AppConfig, 'theme' | 'effects'>,
  existing: CustomThemeFile | null = null,
  now: Date = new Date(),
): CustomThemeFile {
  const timestamp = now.toISOString();
  return {
    version: 1,
    metadata: {
      id: existing?.metadata.id ?? themeIdentifier(name),
      name: name.trim(),
      description: description.trim(),
      createdAt: existing?.metadata.createdAt ?? timestamp,
      updatedAt: timestamp,
    },
    theme: {
      mode: config.theme.mode,
      app: deepCopy(config.theme.app),
      terminal: deepCopy(config.theme.terminal),
      typography: deepCopy(config.theme.typography),
    },
    effects: deepCopy(config.effects),
  };
}
