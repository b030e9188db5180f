// The Gogh collection as presets: each scheme's `GoghScheme` and its conversion into a
// full theme patch.
//
// The collection gives a scheme's 16 ANSI colours, background, foreground, cursor, name,
// author and variant; the rest of a `GoghScheme` is derived here, the same way for all:
// - Light: the variant is "light" (54 schemes), or "light-ish": a dark variant whose
//   foreground has a lower relative luminance than its background (Jup, Nep, Sat). Both
//   convert with `lightTheme` true; the description says "light", "light-ish" or "dark".
// - `accent`: the first of blue, bright blue, cyan, bright cyan, magenta, bright magenta
//   with a contrast of 3:1 on the background, else the one of them with the highest
//   contrast (the earlier on a tie); `accentHover` = mix(accent, foreground, 0.3).
// - Mood: the schemes ranked by the OKLCH chroma of their background (rounded to six
//   decimals, so greys tie), highest first, ties by slug: the first 8 "novelty", the
//   next 54 "stylized", the other 302 "practical".
// - `useGradient` true unless the mood is practical; `gradientAngle` =
//   110 + ((i + 1) × 17 mod 180), with i the scheme's place in the collection.

import schemes from 'virtual:gogh-schemes';
import type { AnsiColors } from '../../config/types';
import { contrastRatio, relativeLuminance } from '../contrast';
import { sizedChrome } from './chrome';
import { mix, oklchChroma } from './colour';
import type { PresetMood, ThemePatch } from './types';

export type GoghSchemeData = (typeof schemes)[number];
export type GoghLightness = 'dark' | 'light' | 'light-ish';

export interface GoghScheme {
  background: string;
  foreground: string;
  cursor: string;
  accent: string;
  accentHover: string;
  lightTheme: boolean;
  useGradient: boolean;
  gradientAngle: number;
  ansiColors: AnsiColors;
}

export const GOGH_ID_PREFIX = 'v4-';

export const ANSI_KEYS = [
  'black',
  'red',
  'green',
  'yellow',
  'blue',
  'magenta',
  'cyan',
  'white',
  'brightBlack',
  'brightRed',
  'brightGreen',
  'brightYellow',
  'brightBlue',
  'brightMagenta',
  'brightCyan',
  'brightWhite',
] as const satisfies ReadonlyArray<keyof AnsiColors>;

export function ansiFromList(colours: readonly string[]): AnsiColors {
  return Object.fromEntries(ANSI_KEYS.map((key, i) => [key, colours[i]!])) as unknown as AnsiColors;
}

// ANSI slots tried for the accent, in order: blue, bright blue, cyan, bright cyan, magenta, bright magenta.
const ACCENT_SLOTS = [4, 12, 6, 14, 5, 13] as const;
const NOVELTY_COUNT = 8;
const STYLIZED_COUNT = 54;

export function goghLightness(scheme: GoghSchemeData): GoghLightness {
  if (scheme.variant === 'light') return 'light';
  return relativeLuminance(scheme.foreground) < relativeLuminance(scheme.background) ? 'light-ish' : 'dark';
}

export function goghAccent(scheme: GoghSchemeData): string {
  const candidates = ACCENT_SLOTS.map((slot) => scheme.ansi[slot]!);
  const readable = candidates.find((colour) => contrastRatio(colour, scheme.background) >= 3);
  if (readable) return readable;
  let best = candidates[0]!;
  for (const colour of candidates) {
    if (contrastRatio(colour, scheme.background) > contrastRatio(best, scheme.background)) best = colour;
  }
  return best;
}

/** Moods by slug, from the background chroma ranking. */
function rankMoods(list: readonly GoghSchemeData[]): Map<string, PresetMood> {
  const ranked = list
    .map((scheme) => ({ slug: scheme.slug, chroma: Math.round(oklchChroma(scheme.background) * 1e6) }))
    .sort((a, b) => b.chroma - a.chroma || (a.slug < b.slug ? -1 : a.slug > b.slug ? 1 : 0));
  return new Map(
    ranked.map(({ slug }, rank): [string, PresetMood] => [
      slug,
      rank < NOVELTY_COUNT ? 'novelty' : rank < NOVELTY_COUNT + STYLIZED_COUNT ? 'stylized' : 'practical',
    ]),
  );
}

export interface GoghEntry {
  id: string;
  index: number;
  data: GoghSchemeData;
  mood: PresetMood;
  lightness: GoghLightness;
  scheme: GoghScheme;
}

export function gradientAngleAt(index: number): number {
  return 110 + (((index + 1) * 17) % 180);
}

export function buildGoghEntries(list: readonly GoghSchemeData[]): GoghEntry[] {
  const moods = rankMoods(list);
  return list.map((data, index) => {
    const mood = moods.get(data.slug) ?? 'practical';
    const lightness = goghLightness(data);
    const accent = goghAccent(data);
    return {
      id: `${GOGH_ID_PREFIX}${data.slug}`,
      index,
      data,
      mood,
      lightness,
      scheme: {
        background: data.background,
        foreground: data.foreground,
        cursor: data.cursor,
        accent,
        accentHover: mix(accent, data.foreground, 0.3),
        lightTheme: lightness !== 'dark',
        useGradient: mood !== 'practical',
        gradientAngle: gradientAngleAt(index),
        ansiColors: ansiFromList(data.ansi),
      },
    };
  });
}

export const GOGH_ENTRIES: readonly GoghEntry[] = buildGoghEntries(schemes);
const BY_ID = new Map(GOGH_ENTRIES.map((entry) => [entry.id, entry]));

export function findGoghEntry(id: string): GoghEntry | undefined {
  return BY_ID.get(id);
}

export function goghDescription(entry: GoghEntry): string {
  const author = entry.data.author.trim() ? ` by ${entry.data.author}` : '';
  return `Gogh ${entry.lightness} import from ${entry.data.name}${author}`;
}

/** The full theme patch of a scheme: chrome drawn from its colours, its terminal record; no typography. */
export function convertGoghScheme(scheme: GoghScheme): ThemePatch {
  const { background: B, foreground: F, accent: A, accentHover: H, lightTheme: L } = scheme;
  const K = L ? '#ffffff' : '#000000';
  const T2 = mix(B, K, 0.08);
  const N = mix(A, B, 0.72);
  const R = mix(B, T2, 0.55);
  const Si = mix(B, A, 0.12);
  const I = mix(B, A, 0.2);
  const Lo = mix(B, T2, 0.7);
  const C = mix(Lo, A, 0.18);
  const D = mix(F, B, 0.42);
  const Sel = mix(A, B, 0.68);
  return {
    app: sizedChrome({
      shell: {
        background: B,
        backgroundSecondary: T2,
        border: N,
        textMain: F,
        textDim: D,
        accent: A,
        accentHover: H,
        shadowColor: L ? 'rgba(0, 0, 0, 0.08)' : 'rgba(0, 0, 0, 0.38)',
      },
      tabs: { background: T2, idleBackground: R, activeBackground: B, hoverBackground: Si, activeBorder: A, textActive: F, textIdle: D },
      panel: { background: T2, headerBackground: R, buttonBackground: Lo, buttonHover: C, widthAccent: A },
      assistant: { background: B, headerBackground: T2, buttonBackground: Lo, buttonHover: C, widthAccent: A },
      statusBar: { background: I, text: F, accent: H, border: N },
      controls: { inputBorder: N, inputBackground: Lo, focusRing: L ? 'rgba(0, 0, 0, 0.14)' : 'rgba(255, 255, 255, 0.14)' },
    }),
    terminal: {
      background: B,
      foreground: F,
      cursor: scheme.cursor,
      cursorAccent: B,
      selectionBackground: Sel,
      useGradient: scheme.useGradient,
      gradientAnimation: false,
      gradientStart: B,
      gradientEnd: mix(T2, B, L ? 0.38 : 0.18),
      gradientColorC: mix(A, B, 0.82),
      gradientColorD: mix(H, K, L ? 0.72 : 0.76),
      gradientAngle: scheme.gradientAngle,
      ansiColors: { ...scheme.ansiColors },
    },
  };
}
