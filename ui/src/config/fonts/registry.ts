// Built-in font registry: the font files that ship with the UI, grouped into
// families by their file names. Data and naming logic only; loading the faces
// into a page lives in ./loading.ts.

import shippedFontFiles from 'virtual:bundled-font-files';

export type BundledFontKind = 'ui' | 'mono' | 'novelty';
export type FontStyle = 'normal' | 'italic';

export interface BundledFontFace {
  weight: number;
  style: FontStyle;
  url: string;
  fileName: string;
}

export interface BundledFontFamily {
  family: string;
  displayName: string;
  kind: BundledFontKind;
  faces: BundledFontFace[];
}

/** Where the shipped font files are served from. */
export const BUNDLED_FONT_BASE_URL = '/fonts/';


const FONT_EXTENSION = /\.(ttf|otf|woff2?)$/i;

/** Splits a font file name into its family part and style part. */
export function splitFontFileName(fileName: string): { familyPart: string; stylePart: string } {
  const base = fileName.replace(FONT_EXTENSION, '');
  const [familyPart = '', ...rest] = base.split('-');
  return { familyPart, stylePart: rest.join('-') };
}

/** "JetBrainsMono" -> "Jet Brains Mono", "iAWriterMonoS" -> "i A Writer Mono S". */
export function fontDisplayName(familyPart: string): string {
  let name = familyPart;
  if (name.startsWith('iA')) name = `iA ${name.slice(2)}`;
  name = name.replace(/([a-z0-9])([A-Z])/g, '$1 $2');
  name = name.replace(/([A-Z]+)([A-Z][a-z])/g, '$1 $2');
  return name.replace(/\s+/g, ' ').trim();
}

export function fontKindOf(displayName: string): BundledFontKind {
  const lower = displayName.toLowerCase();
  if (lower.includes('emoji')) return 'novelty';
  if (['mono', 'code', 'nerd', 'terminal', 'console'].some((word) => lower.includes(word))) return 'mono';
  return 'ui';
}

const WEIGHT_RULES: ReadonlyArray<[readonly string[], number]> = [
  [['black', 'heavy'], 900],
  [['extrabold', 'extra-bold', 'ultrabold', 'ultra-bold'], 800],
  [['semibold', 'semi-bold', 'demibold', 'demi-bold'], 600],
  [['bold'], 700],
  [['medium'], 500],
  [['regular', 'normal', 'book', 'roman'], 400],
  [['extralight', 'extra-light', 'ultralight', 'ultra-light'], 200],
  [['light'], 300],
  [['thin', 'hairline'], 100],
];

export function fontWeightOf(stylePart: string): number {
  const lower = stylePart.toLowerCase();
  for (const [words, weight] of WEIGHT_RULES) {
    if (words.some((word) => lower.includes(word))) return weight;
  }
  return 400;
}

export function fontStyleOf(stylePart: string): FontStyle {
  return /italic|oblique/i.test(stylePart) ? 'italic' : 'normal';
}

const collator = new Intl.Collator(undefined, { sensitivity: 'base' });

/** Builds the registry from a list of font file names. */
export function buildFontRegistry(
  fileNames: readonly string[],
  baseUrl: string = BUNDLED_FONT_BASE_URL,
): BundledFontFamily[] {
  const byFamily = new Map<string, BundledFontFamily>();
  for (const fileName of fileNames) {
    if (fileName.toLowerCase().startsWith('license_')) continue;
    const { familyPart, stylePart } = splitFontFileName(fileName);
    const displayName = fontDisplayName(familyPart);
    if (!displayName) continue;
    const family = `${displayName} Bundled`;
    let entry = byFamily.get(family);
    if (!entry) {
      entry = { family, displayName, kind: fontKindOf(displayName), faces: [] };
      byFamily.set(family, entry);
    }
    const weight = fontWeightOf(stylePart);
    const style = fontStyleOf(stylePart);
    if (entry.faces.some((face) => face.weight === weight && face.style === style)) continue;
    entry.faces.push({ weight, style, url: `${baseUrl}${fileName}`, fileName });
  }
  const families = [...byFamily.values()];
  for (const family of families) {
    family.faces.sort((a, b) => a.weight - b.weight || (a.style === b.style ? 0 : a.style === 'normal' ? -1 : 1));
  }
  return families.sort((a, b) => collator.compare(a.displayName, b.displayName));
}

/** The names in the served fonts folder, as gathered by the fonts step (scripts/gather-fonts.mjs). */
export const SHIPPED_FONT_FILES: readonly string[] = shippedFontFiles;

/** The registry of the fonts that ship with the UI, built once. */
export const BUNDLED_FONT_REGISTRY: readonly BundledFontFamily[] = buildFontRegistry(SHIPPED_FONT_FILES);

export function findBundledFamily(name: string): BundledFontFamily | undefined {
  return BUNDLED_FONT_REGISTRY.find((entry) => entry.family === name);
}
