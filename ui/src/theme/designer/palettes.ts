// The brief's family and the five palettes a batch is blended toward when the
// model made its themes too alike: fixed tables for holiday and spectrum briefs,
// and for every other brief five palettes spread round the hue of its hash.

import type { GradientType } from '../../config/types';

export type BriefFamily = 'default' | 'christmas' | 'rainbow';

export interface FamilyPalette {
  mode: 'dark' | 'light';
  background: string;
  accent: string;
  gradient: string[];
}

export const GRADIENT_TYPES: readonly GradientType[] = [
  'linear',
  'radial',
  'conic',
  'repeating-linear',
  'repeating-radial',
  'repeating-conic',
];

const RAINBOW_WORDS = /\b(rainbow|spectrum|prism|prismatic)\b/i;
const CHRISTMAS_WORDS = /\b(christmas|xmas|holiday|noel)\b/i;

export function briefFamily(brief: string): BriefFamily {
  if (RAINBOW_WORDS.test(brief)) return 'rainbow';
  if (CHRISTMAS_WORDS.test(brief)) return 'christmas';
  return 'default';
}

/** FNV-1a, 32 bits, over the UTF-16 code units of the text. */
export function fnv1a(text: string): number {
  let hash = 2166136261;
  for (let i = 0; i < text.length; i += 1) {
    hash ^= text.charCodeAt(i);
    hash = Math.imul(hash, 16777619) >>> 0;
  }
  return hash >>> 0;
}

/** HSL (hue in degrees, saturation and lightness in percent) as "#rrggbb". */
export function hsl(hue: number, saturation: number, lightness: number): string {
  const h = ((Math.round(hue) % 360) + 360) % 360;
  const s = Math.min(100, Math.max(0, saturation)) / 100;
  const l = Math.min(100, Math.max(0, lightness)) / 100;
  const c = (1 - Math.abs(2 * l - 1)) * s;
  const x = c * (1 - Math.abs(((h / 60) % 2) - 1));
  const m = l - c / 2;
  const [r, g, b] =
    h < 60 ? [c, x, 0] : h < 120 ? [x, c, 0] : h < 180 ? [0, c, x] : h < 240 ? [0, x, c] : h < 300 ? [x, 0, c] : [c, 0, x];
  const part = (v: number) =>
    Math.min(255, Math.max(0, Math.round((v + m) * 255)))
      .toString(16)
      .padStart(2, '0');
  return `#${part(r)}${part(g)}${part(b)}`;
}

const p = (mode: 'dark' | 'light', background: string, accent: string, gradient: string[]): FamilyPalette => ({
  mode,
  background,
  accent,
  gradient,
});

const CHRISTMAS: readonly FamilyPalette[] = [
  p('dark', '#0d120f', '#d14f4f', ['#0d120f', '#12321f', '#8f2632', '#d2aa4f']),
  p('dark', '#17100b', '#d6a44e', ['#17100b', '#4c2a12', '#8a5a24', '#f0d18a']),
  p('dark', '#121426', '#8f6bdf', ['#121426', '#3b1f58', '#8b3e79', '#9de5d4']),
  p('light', '#edf5fb', '#5d87ae', ['#edf5fb', '#d9ecf7', '#b0d4ef', '#f7fbff']),
  p('dark', '#180c14', '#4ea77a', ['#180c14', '#47213a', '#194b38', '#d2b052']),
];

const RAINBOW: readonly FamilyPalette[] = [
  p('dark', '#090d16', '#ff4d6d', ['#ff4d6d', '#ffb703', '#2dd4bf', '#3b82f6', '#a855f7']),
  p('light', '#f7f5ff', '#ff7aa2', ['#ffd6e7', '#ffe7ae', '#c9f5d1', '#cde7ff', '#e5d4ff']),
  p('dark', '#0f111f', '#29b6f6', ['#0f111f', '#153e75', '#179299', '#6d28d9', '#ec4899']),
  p('dark', '#120b18', '#8b5cf6', ['#6d28d9', '#ec4899', '#f97316', '#22c55e', '#06b6d4']),
  p('light', '#fff9ed', '#ef4444', ['#fff1b5', '#ffd166', '#ef476f', '#06d6a0', '#118ab2']),
];

const BASE_OFFSETS = [0, 38, 118, 196, 278];
const ACCENT_OFFSETS = [18, 82, 154, 224, 316];

/** The hue a brief's default-family palettes start from. */
export function briefHue(brief: string): number {
  return fnv1a(brief.trim().toLowerCase() || 'default') % 360;
}

export function defaultFamilyPalettes(brief: string): FamilyPalette[] {
  const h = briefHue(brief);
  return BASE_OFFSETS.map((base, c) => {
    const d = (h + base) % 360;
    const a = (h + ACCENT_OFFSETS[c]!) % 360;
    if (c === 3) {
      const background = hsl(d, 36, 95);
      return p('light', background, hsl(a, 58, 44), [background, hsl(d + 20, 46, 90), hsl(a + 12, 58, 76), hsl(a + 34, 52, 86)]);
    }
    const background = hsl(d, 28, 8 + (c % 2));
    return p('dark', background, hsl(a, 76, 60), [background, hsl(d + 18, 42, 16), hsl(a + 10, 58, 28), hsl(a + 34, 74, 58)]);
  });
}

export function familyPalettes(brief: string): FamilyPalette[] {
  switch (briefFamily(brief)) {
    case 'christmas':
      return CHRISTMAS.map((x) => ({ ...x, gradient: [...x.gradient] }));
    case 'rainbow':
      return RAINBOW.map((x) => ({ ...x, gradient: [...x.gradient] }));
    default:
      return defaultFamilyPalettes(brief);
  }
}
