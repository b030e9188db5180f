// Mapping a theme onto built-in fonts, used whenever web fonts are switched off.

import {
  DEFAULT_FONT_STACKS,
  FONT_CATALOGUE,
  fallbackBuiltInFont,
  fontFileWeights,
  isBuiltInFont,
  findFontOption,
  type DefaultStackKind,
} from './catalogue';

/** The font fields a typography zone or the terminal record carries. */
export interface FontFields {
  fontFamily?: unknown;
  googleFont?: unknown;
  fontWeight?: unknown;
}

function stripQuotes(text: string): string {
  const trimmed = text.trim();
  if (trimmed.length >= 2) {
    const first = trimmed[0];
    const last = trimmed[trimmed.length - 1];
    if ((first === "'" || first === '"') && first === last) return trimmed.slice(1, -1).trim();
  }
  return trimmed;
}

/** The catalogue name a zone's font fields stand for, or empty. */
export function resolveCatalogueName(googleFont: unknown, fontFamily: unknown): string {
  if (typeof googleFont === 'string' && googleFont.trim() !== '') return googleFont.trim();
  if (typeof fontFamily !== 'string') return '';
  const stack = fontFamily.trim();
  if (stack === '') return '';
  const first = stripQuotes(stack.split(',')[0] ?? '');
  if (findFontOption(first)) return first;
  const byFamily = FONT_CATALOGUE.find((option) => option.family === stack);
  if (byFamily) return byFamily.name;
  const quoted = FONT_CATALOGUE.find(
    (option) => stack.includes(`'${option.name}'`) || stack.includes(`"${option.name}"`),
  );
  if (quoted) return quoted.name;
  return FONT_CATALOGUE.find((option) => stack.includes(option.name))?.name ?? '';
}

/** Maps one zone onto a built-in font of its kind; fields other than the font's stay. */
export function mapZoneToBuiltInFont<T extends object>(zone: T, kind: DefaultStackKind): T {
  const fields = zone as FontFields;
  const name = resolveCatalogueName(fields.googleFont, fields.fontFamily);
  if (name && isBuiltInFont(name)) {
    return { ...zone, fontFamily: findFontOption(name)!.family, googleFont: '' };
  }
  const fallback = fallbackBuiltInFont(kind);
  return { ...zone, fontFamily: fallback?.family ?? DEFAULT_FONT_STACKS[kind], googleFont: '' };
}

/**
 * Maps the terminal record onto a built-in mono font. Its weight stays when the
 * font it named has that weight among its files (or has no file weights at all),
 * and becomes that font's first file weight otherwise.
 */
export function mapTerminalToBuiltInFont<T extends object>(terminal: T): T {
  const fields = terminal as FontFields;
  const before = resolveCatalogueName(fields.googleFont, fields.fontFamily);
  const weights = before ? fontFileWeights(before) : [];
  const weight = typeof fields.fontWeight === 'number' ? fields.fontWeight : 400;
  const mapped = mapZoneToBuiltInFont(terminal, 'mono');
  const fontWeight = weights.length > 0 && !weights.includes(weight) ? weights[0]! : weight;
  return { ...mapped, fontWeight };
}

export const UI_TYPOGRAPHY_ZONES = ['shell', 'tabs', 'presetDock', 'settings', 'assistant', 'statusBar'] as const;
export type UiTypographyZone = (typeof UI_TYPOGRAPHY_ZONES)[number];

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** Maps the six interface zones (as interface fonts) and the terminal zone (as mono). */
export function mapTypographyToBuiltInFonts<T extends object>(typography: T): T {
  const source = typography as Record<string, unknown>;
  const result: Record<string, unknown> = { ...source };
  for (const zone of UI_TYPOGRAPHY_ZONES) {
    result[zone] = mapZoneToBuiltInFont(isRecord(source[zone]) ? source[zone] : {}, 'ui');
  }
  result.terminal = mapZoneToBuiltInFont(isRecord(source.terminal) ? source.terminal : {}, 'mono');
  return result as T;
}

interface ConfigWithFonts {
  features: { googleFontsEnabled?: unknown };
  theme: { typography: object; terminal: object };
}

/** Maps a whole configuration to built-in fonts unless web fonts are switched on. */
export function mapConfigToBuiltInFonts<T extends ConfigWithFonts>(config: T): T {
  if (config.features.googleFontsEnabled === true) return config;
  return {
    ...config,
    theme: {
      ...config.theme,
      typography: mapTypographyToBuiltInFonts(config.theme.typography),
      terminal: mapTerminalToBuiltInFont(config.theme.terminal),
    },
  };
}
