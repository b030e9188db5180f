// Font catalogue: every font the selectors offer (named web and system fonts,
// then the built-in families), with the stacks written into a zone.

import { BUNDLED_FONT_REGISTRY, type BundledFontFamily } from './registry';

export type FontKind = 'ui' | 'display' | 'serif' | 'mono' | 'novelty';
export type FontSource = 'google' | 'local';

export interface FontOption {
  name: string;
  family: string;
  source: FontSource;
  kind: FontKind;
  weights?: number[];
  fileNames?: string[];
  bundled?: boolean;
}

export type DefaultStackKind = 'ui' | 'display' | 'mono';

export const DEFAULT_FONT_STACKS: Readonly<Record<DefaultStackKind, string>> = {
  ui: "'Go Noto Current Bundled', 'Segoe UI Variable Text', 'Segoe UI', system-ui, -apple-system, BlinkMacSystemFont, 'Helvetica Neue', Arial, sans-serif",
  display:
    "'Recursive Sans Csl St Bundled', 'Go Noto Current Bundled', 'Segoe UI Variable Display', 'Segoe UI', system-ui, -apple-system, BlinkMacSystemFont, 'Helvetica Neue', Arial, sans-serif",
  mono: "'Recursive Mono Csl St Bundled', 'JetBrains Mono Bundled', 'JetBrains Mono', 'Cascadia Mono', 'Cascadia Code', 'SFMono-Regular', 'Menlo', 'Consolas', 'Liberation Mono', 'DejaVu Sans Mono', 'Courier New', monospace",
};

export const PREFERRED_BUILT_IN_FONTS: Readonly<Record<DefaultStackKind, readonly string[]>> = {
  ui: [
    'Go Noto Current Bundled',
    'Roboto Bundled',
    'Recursive Sans Csl St Bundled',
    'Recursive Sans Lnr St Bundled',
    'cnr Bundled',
  ],
  display: [
    'Recursive Sans Csl St Bundled',
    'Recursive Sans Lnr St Bundled',
    'Serious Shanns Bundled',
    'Roboto Bundled',
    'cnr Bundled',
  ],
  mono: [
    'Daddy Time Mono Bundled',
    'Recursive Mono Csl St Bundled',
    'Recursive Mono Lnr St Bundled',
    'Monoisome Bundled',
    'Commit Mono Bundled',
    'JetBrains Mono Bundled',
    'iA Writer Mono S Bundled',
    'saxmono Bundled',
    'monof55 Bundled',
    'monof56 Bundled',
    'Fira Code Bundled',
  ],
};

export const FONT_WEIGHT_CANDIDATES: readonly number[] = [100, 200, 300, 400, 500, 600, 700, 800, 900];

export const FONT_SAMPLE_TEXT = 'WwMm@#%08IiLl{}[]<>/\\';

const UI_TAIL = "'Segoe UI', Tahoma, Geneva, Verdana, sans-serif";
const SERIF_TAIL = 'Georgia, serif';
const MONO_TAIL = "'Consolas', monospace";
const COURIER_TAIL = "'Courier New', monospace";

type NamedFont = [name: string, kind: FontKind, source: FontSource, stack: string];

function named(name: string, kind: FontKind, tail: string, source: FontSource = 'google'): NamedFont {
  return [name, kind, source, `'${name}', ${tail}`];
}

// The named fonts in catalogue order.
const NAMED_FONTS: readonly NamedFont[] = [
  named('Noto Sans', 'ui', UI_TAIL),
  named('Inter', 'ui', UI_TAIL),
  named('Manrope', 'ui', UI_TAIL),
  named('Be Vietnam Pro', 'ui', UI_TAIL),
  ['Wix Madefor', 'ui', 'local', `'Wix Madefor Display', ${UI_TAIL}`],
  named('Open Sans', 'ui', UI_TAIL),
  named('Lato', 'ui', UI_TAIL),
  named('Poppins', 'ui', UI_TAIL),
  named('Raleway', 'ui', UI_TAIL),
  named('Quicksand', 'ui', UI_TAIL),
  named('Space Grotesk', 'display', UI_TAIL),
  named('Forum', 'serif', SERIF_TAIL),
  named('Pangolin', 'novelty', "'Comic Sans MS', cursive"),
  named('Macondo Swash Caps', 'novelty', SERIF_TAIL),
  named('Macondo', 'novelty', SERIF_TAIL),
  named('Gidole', 'display', "'Gill Sans', 'Trebuchet MS', sans-serif", 'local'),
  named('Jura', 'display', UI_TAIL),
  named('Handlee', 'novelty', "'Comic Sans MS', cursive"),
  named('Griffy', 'novelty', 'fantasy'),
  named('Almendra', 'serif', SERIF_TAIL),
  named('Snowburst One', 'novelty', 'fantasy'),
  named('Original Surfer', 'novelty', "'Trebuchet MS', cursive"),
  ['Comic Sans MS', 'novelty', 'local', "'Comic Sans MS', 'Comic Sans', cursive"],
  ['Garamond', 'serif', 'local', "Garamond, 'Times New Roman', serif"],
  named('Merriweather', 'serif', SERIF_TAIL),
  named('Orbitron', 'display', UI_TAIL),
  named('Press Start 2P', 'novelty', 'cursive'),
  named('VT323', 'mono', 'monospace'),
  named('Bebas Neue', 'display', 'Impact, sans-serif'),
  named('Playfair Display', 'serif', SERIF_TAIL),
  named('Special Elite', 'novelty', COURIER_TAIL),
  named('Courier Prime', 'mono', COURIER_TAIL),
  named('Monoton', 'novelty', 'fantasy'),
  named('Creepster', 'novelty', 'fantasy'),
  named('Bangers', 'novelty', 'fantasy'),
  named('Rubik Glitch', 'novelty', 'fantasy'),
  named('Faster One', 'novelty', 'cursive'),
  named('Permanent Marker', 'novelty', 'cursive'),
  named('Cinzel', 'serif', SERIF_TAIL),
  named('Cormorant Garamond', 'serif', 'Garamond, serif'),
  named('Lora', 'serif', SERIF_TAIL),
  named('Oswald', 'display', "'Arial Narrow', sans-serif"),
  named('IBM Plex Sans', 'ui', UI_TAIL),
  named('JetBrains Mono', 'mono', "'Cascadia Code', 'Consolas', 'Courier New', monospace"),
  named('Fira Code', 'mono', "'Cascadia Code', 'Consolas', monospace"),
  named('Source Code Pro', 'mono', MONO_TAIL),
  named('Roboto Mono', 'mono', MONO_TAIL),
  named('Ubuntu Mono', 'mono', MONO_TAIL),
  named('IBM Plex Mono', 'mono', MONO_TAIL),
  named('Space Mono', 'mono', MONO_TAIL),
  named('Inconsolata', 'mono', MONO_TAIL),
  named('Noto Sans Mono', 'mono', MONO_TAIL),
  named('PT Mono', 'mono', MONO_TAIL),
  named('Anonymous Pro', 'mono', COURIER_TAIL),
  named('Cousine', 'mono', COURIER_TAIL),
  named('Share Tech Mono', 'mono', MONO_TAIL),
  named('Overpass Mono', 'mono', MONO_TAIL),
  named('Red Hat Mono', 'mono', MONO_TAIL),
  named('DM Mono', 'mono', MONO_TAIL),
  named('Azeret Mono', 'mono', MONO_TAIL),
  named('Martian Mono', 'mono', MONO_TAIL),
  named('Geist Mono', 'mono', MONO_TAIL),
];

function registryStack(entry: BundledFontFamily): string {
  return `'${entry.family}', ${entry.kind === 'mono' ? DEFAULT_FONT_STACKS.mono : DEFAULT_FONT_STACKS.ui}`;
}

function uniqueWeights(entry: BundledFontFamily): number[] {
  return [...new Set(entry.faces.map((face) => face.weight))].sort((a, b) => a - b);
}

export const FONT_CATALOGUE: readonly FontOption[] = [
  ...NAMED_FONTS.map(([name, kind, source, family]) => ({ name, family, source, kind })),
  ...BUNDLED_FONT_REGISTRY.map(
    (entry): FontOption => ({
      name: entry.family,
      family: registryStack(entry),
      source: 'local',
      kind: entry.kind,
      weights: uniqueWeights(entry),
      fileNames: entry.faces.map((face) => face.fileName),
      bundled: true,
    }),
  ),
];

export const BUILT_IN_FONT_OPTIONS: readonly FontOption[] = FONT_CATALOGUE.filter((option) => option.bundled);
export const MONO_FONT_OPTIONS: readonly FontOption[] = FONT_CATALOGUE.filter((option) => option.kind === 'mono');
export const BUILT_IN_MONO_FONT_OPTIONS: readonly FontOption[] = BUILT_IN_FONT_OPTIONS.filter(
  (option) => option.kind === 'mono',
);

export function findFontOption(name: string): FontOption | undefined {
  return FONT_CATALOGUE.find((option) => option.name === name);
}

/** The stack written into a zone for a font name; the kind's default stack for an unknown name. */
export function fontFamilyOf(name: string, kind: DefaultStackKind): string {
  return findFontOption(name)?.family ?? DEFAULT_FONT_STACKS[kind];
}

/** The web-font name to request for a font, or empty when it is not a web font. */
export function webFontNameOf(name: string): string {
  return findFontOption(name)?.source === 'google' ? name : '';
}

/** The file weights of a built-in font; empty for any other name. */
export function fontFileWeights(name: string): number[] {
  const option = findFontOption(name);
  return option?.bundled ? [...(option.weights ?? [])] : [];
}

export function fontFileNames(name: string): string[] {
  const option = findFontOption(name);
  return option?.bundled ? [...(option.fileNames ?? [])] : [];
}

export function isBuiltInFont(name: string): boolean {
  return findFontOption(name)?.bundled === true;
}

/** Candidates for the fallback and for randomising, by kind. */
export function builtInCandidates(kind: DefaultStackKind): FontOption[] {
  if (kind === 'mono') return BUILT_IN_FONT_OPTIONS.filter((option) => option.kind === 'mono');
  const accepted: FontKind[] = kind === 'display' ? ['display', 'ui'] : ['ui', 'display'];
  return BUILT_IN_FONT_OPTIONS.filter((option) => option.kind !== 'mono' && accepted.includes(option.kind));
}

/** The kind's fallback built-in font: the first preferred name that exists, else the first candidate. */
export function fallbackBuiltInFont(kind: DefaultStackKind): FontOption | undefined {
  for (const name of PREFERRED_BUILT_IN_FONTS[kind]) {
    const option = findFontOption(name);
    if (option?.bundled) return option;
  }
  return builtInCandidates(kind)[0];
}

/** The nearest available weight; the wanted one when the list is empty or holds it (earlier wins ties). */
export function nearestFontWeight(wanted: number, available: readonly number[]): number {
  if (available.length === 0 || available.includes(wanted)) return wanted;
  let best = available[0]!;
  for (const weight of available) {
    if (Math.abs(weight - wanted) < Math.abs(best - wanted)) best = weight;
  }
  return best;
}
