// The Fonts page's logic: the selectors' options, what a choice writes, how typed
// numbers are read, and the terminal weight lists. The page component stays thin.

import type { TerminalTheme, TypographySettings, TypographyZone } from '../config/types';
import {
  BUILT_IN_FONT_OPTIONS,
  BUILT_IN_MONO_FONT_OPTIONS,
  DEFAULT_FONT_STACKS,
  FONT_CATALOGUE,
  FONT_WEIGHT_CANDIDATES,
  MONO_FONT_OPTIONS,
  fontFamilyOf,
  fontFileNames,
  fontFileWeights,
  nearestFontWeight,
  webFontNameOf,
} from '../config/fonts/catalogue';
import { UI_TYPOGRAPHY_ZONES, type UiTypographyZone } from '../config/fonts/mapping';

export interface SelectOption {
  value: string;
  label: string;
}

type Translate = (key: string, options?: Record<string, unknown>) => string;

/** The weights the page shows as detected until it has measured. */
export const INITIAL_DETECTED_WEIGHTS: readonly number[] = [300, 400, 500, 600, 700];

/** A zone's font choices: "(System Default)" first, then the catalogue (built-in entries only while web fonts are off). */
export function zoneFontOptions(googleFontsEnabled: boolean, t: Translate): SelectOption[] {
  const entries = googleFontsEnabled ? FONT_CATALOGUE : BUILT_IN_FONT_OPTIONS;
  return [
    { value: '', label: t('settings.fonts.systemDefault') },
    ...entries.map((option) => ({
      value: option.name,
      label:
        option.name +
        (option.bundled ? t('settings.fonts.bundledSuffix') : option.source === 'local' ? t('settings.fonts.systemSuffix') : ''),
    })),
  ];
}

/** The terminal's font choices: "(Default Mono)" first, then the mono entries. */
export function terminalFontOptions(googleFontsEnabled: boolean, t: Translate): SelectOption[] {
  const entries = googleFontsEnabled ? MONO_FONT_OPTIONS : BUILT_IN_MONO_FONT_OPTIONS;
  return [
    { value: '', label: t('settings.fonts.defaultMono') },
    ...entries.map((option) => ({
      value: option.name,
      label: option.name + (option.source === 'local' && !option.bundled ? t('settings.fonts.localSuffix') : ''),
    })),
  ];
}

/** What choosing a font (or "(System Default)", the empty name) writes into a UI zone. */
export function zoneFontChoice(name: string): Pick<TypographyZone, 'fontFamily' | 'googleFont'> {
  if (!name) return { fontFamily: DEFAULT_FONT_STACKS.ui, googleFont: '' };
  return { fontFamily: fontFamilyOf(name, 'ui'), googleFont: webFontNameOf(name) };
}

/** What choosing a terminal font writes: its stack, its web-font name and the nearest of its file weights. */
export function terminalFontChoice(
  name: string,
  currentWeight: number,
): Pick<TerminalTheme, 'fontFamily' | 'googleFont' | 'fontWeight'> {
  if (!name) return { fontFamily: DEFAULT_FONT_STACKS.mono, googleFont: '', fontWeight: currentWeight };
  return {
    fontFamily: fontFamilyOf(name, 'mono'),
    googleFont: webFontNameOf(name),
    fontWeight: nearestFontWeight(currentWeight, fontFileWeights(name)),
  };
}

/** The six UI zones given the font of one of them; each keeps its own size. */
export function copyZoneFontAcross(
  typography: TypographySettings,
  from: UiTypographyZone,
): Partial<Record<UiTypographyZone, Partial<TypographyZone>>> {
  const source = typography[from];
  const patch: Partial<Record<UiTypographyZone, Partial<TypographyZone>>> = {};
  for (const zone of UI_TYPOGRAPHY_ZONES) {
    patch[zone] = {
      fontFamily: source.fontFamily,
      googleFont: source.googleFont,
      fontWeight: source.fontWeight,
      letterSpacing: source.letterSpacing,
      textTransform: source.textTransform,
    };
  }
  return patch;
}

/** A typed size: a number from 8 to 32 (held to that range); anything unreadable is 14. */
export function readFontSize(text: string | number): number {
  const value = typeof text === 'number' ? text : Number.parseFloat(text);
  if (!Number.isFinite(value)) return 14;
  return Math.min(32, Math.max(8, value));
}

/** A typed weight: 100 to 900 in steps of 100; anything unreadable is the fallback. */
export function readFontWeight(text: string | number, fallback = 400): number {
  const value = typeof text === 'number' ? text : Number.parseFloat(text);
  if (!Number.isFinite(value)) return fallback;
  return Math.min(900, Math.max(100, Math.round(value / 100) * 100));
}

/** The weights the terminal selectors offer: the font's file weights, else the nine candidates. */
export function terminalWeightChoices(fontName: string, detected: readonly number[], t: Translate): SelectOption[] {
  const fileWeights = fontFileWeights(fontName);
  const weights = fileWeights.length > 0 ? fileWeights : [...FONT_WEIGHT_CANDIDATES];
  return weights.map((weight) => ({
    value: String(weight),
    label: `${weight}${detected.includes(weight) ? t('settings.fonts.detectedSuffix') : ''}`,
  }));
}

/** A chosen terminal weight, snapped to what the font offers. */
export function snapTerminalWeight(fontName: string, text: string, fallback: number): number {
  const fileWeights = fontFileWeights(fontName);
  const available = fileWeights.length > 0 ? fileWeights : [...FONT_WEIGHT_CANDIDATES];
  return nearestFontWeight(readFontWeight(text, fallback), available);
}

/** The notes under the terminal font. */
export function terminalFontNotes(fontName: string, detected: readonly number[] | null, t: Translate): string[] {
  const notes = [
    detected === null
      ? t('settings.fonts.terminal.detecting')
      : t('settings.fonts.terminal.detected', { weights: detected.join(', ') }),
  ];
  const weights = fontFileWeights(fontName);
  if (weights.length > 0) notes.push(t('settings.fonts.terminal.fileWeights', { weights: weights.join(', ') }));
  const files = fontFileNames(fontName);
  if (files.length > 0) notes.push(t('settings.fonts.terminal.files', { files: files.join(', ') }));
  return notes;
}
