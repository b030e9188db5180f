// Loading the built-in fonts into a page, waiting for a stack to be drawable,
// telling which weights of a stack render differently, and picking random
// built-in fonts for a theme. Everything here is remembered per page.

import type { TerminalTheme, TypographySettings, TypographyZone } from '../config/types';
import { BUNDLED_FONT_REGISTRY, type BundledFontFamily, type BundledFontFace } from '../config/fonts/registry';
import {
  FONT_SAMPLE_TEXT,
  FONT_WEIGHT_CANDIDATES,
  builtInCandidates,
  fontFileWeights,
  type DefaultStackKind,
  type FontOption,
} from '../config/fonts/catalogue';
import { UI_TYPOGRAPHY_ZONES } from '../config/fonts/mapping';

/** What loading needs of a page; injectable so tests can give a fake one. */
export interface FontPage {
  fonts: Pick<FontFaceSet, 'add' | 'delete' | 'load' | 'ready'>;
  createFace: (family: string, source: string, descriptors: FontFaceDescriptors) => Pick<FontFace, 'load'>;
}

function documentPage(): FontPage | null {
  if (typeof document === 'undefined' || !document.fonts || typeof FontFace === 'undefined') return null;
  return {
    fonts: document.fonts,
    createFace: (family, source, descriptors) => new FontFace(family, source, descriptors),
  };
}

let pageOverride: FontPage | null | undefined;
const pendingFaces = new Map<string, Promise<boolean>>();
const familyLoads = new Map<string, Promise<boolean>>();
const failedFamilies = new Set<string>();

/** Tests: use this page (null: none) and forget everything loaded so far. */
export function setFontPageForTests(page: FontPage | null | undefined): void {
  pageOverride = page;
  pendingFaces.clear();
  familyLoads.clear();
  failedFamilies.clear();
}

function currentPage(): FontPage | null {
  return pageOverride === undefined ? documentPage() : pageOverride;
}

export function fontFormatOf(fileName: string): string {
  const lower = fileName.toLowerCase();
  if (lower.endsWith('.otf')) return 'opentype';
  if (lower.endsWith('.woff2')) return 'woff2';
  if (lower.endsWith('.woff')) return 'woff';
  return 'truetype';
}

function loadFace(page: FontPage, family: BundledFontFamily, face: BundledFontFace): Promise<boolean> {
  const key = `${family.family}:${face.weight}:${face.style}`;
  let pending = pendingFaces.get(key);
  if (!pending) {
    const source = `url(${face.url}) format("${fontFormatOf(face.fileName)}")`;
    // The face is in the page's set while it loads, the text drawn meanwhile in the stack's next
    // font ("swap"). Outside the set, the family's name would be looked up among the system's
    // fonts for every size and weight the page draws it at, a full fontconfig match each time,
    // and `document.fonts.check` would answer that it is ready (the set counts a family it does
    // not know as the system's): a pane opened meanwhile would take its font as already drawn.
    pending = (async () => {
      let created: Pick<FontFace, 'load'> | undefined;
      try {
        created = page.createFace(family.family, source, { weight: String(face.weight), style: face.style, display: 'swap' });
        page.fonts.add(created as FontFace);
        await created.load();
        return true;
      } catch {
        if (created) page.fonts.delete(created as FontFace);
        return false;
      }
    })();
    pendingFaces.set(key, pending);
  }
  return pending;
}

export function findRegistryFamily(name: string): BundledFontFamily | undefined {
  return BUNDLED_FONT_REGISTRY.find((entry) => entry.family === name);
}

/**
 * Loads every face of a built-in family, once per page; answers whether at least
 * one face loaded. A family none of whose faces load is never tried again.
 */
export function loadBundledFamily(name: string): Promise<boolean> {
  const family = findRegistryFamily(name);
  const page = currentPage();
  if (!family || !page) return Promise.resolve(false);
  if (failedFamilies.has(name)) return Promise.resolve(false);
  let load = familyLoads.get(name);
  if (!load) {
    load = Promise.all(family.faces.map((face) => loadFace(page, family, face))).then((results) => {
      const any = results.some(Boolean);
      if (!any) failedFamilies.add(name);
      return any;
    });
    familyLoads.set(name, load);
  }
  return load;
}

/** The first family of a CSS stack, without its quotes. */
export function firstFamilyOf(stack: string): string {
  const first = (stack.split(',')[0] ?? '').trim();
  return first.replace(/^(['"])(.*)\1$/, '$2').trim();
}

/** Resolves once the stack can be drawn at the weight: its built-in family loaded, the page's fonts ready. */
export async function waitForFontStack(stack: string, weight = 400): Promise<void> {
  const page = currentPage();
  if (!page) return;
  const first = firstFamilyOf(stack);
  if (findRegistryFamily(first)) await loadBundledFamily(first);
  await page.fonts.load(`${weight} 16px ${stack}`, FONT_SAMPLE_TEXT);
  await page.fonts.ready;
}

/** What weight detection draws with; injectable for tests. */
export type FingerprintCanvas = (font: string, text: string) => string | null;

function canvasFingerprint(font: string, text: string): string | null {
  if (typeof document === 'undefined') return null;
  const canvas = document.createElement('canvas');
  canvas.width = 360;
  canvas.height = 72;
  let context: CanvasRenderingContext2D | null = null;
  try {
    context = canvas.getContext('2d', { willReadFrequently: true });
  } catch {
    context = null;
  }
  if (!context) return null;
  context.clearRect(0, 0, 360, 72);
  context.fillStyle = '#ffffff';
  context.textBaseline = 'alphabetic';
  context.font = font;
  context.fillText(text, 8, 48);
  const { data } = context.getImageData(0, 0, 360, 72);
  let sum = 0;
  let sumX = 0;
  let sumY = 0;
  let count = 0;
  for (let i = 3; i < data.length; i += 4) {
    const alpha = data[i]!;
    if (alpha === 0) continue;
    const pixel = (i - 3) / 4;
    sum += alpha;
    sumX += alpha * (pixel % 360);
    sumY += alpha * Math.floor(pixel / 360);
    count += 1;
  }
  return `${sum}:${sumX}:${sumY}:${count}`;
}

/**
 * The weights of a stack that render differently from the weight before them
 * (400 always among them when it was a candidate), ascending. Without a canvas
 * every candidate is answered; outside a page, none.
 */
export async function detectDistinctWeights(
  stack: string,
  candidates: readonly number[] = FONT_WEIGHT_CANDIDATES,
  fingerprint: FingerprintCanvas = canvasFingerprint,
): Promise<number[]> {
  const page = currentPage();
  if (!page) return [];
  await Promise.all(candidates.map((weight) => page.fonts.load(`${weight} 32px ${stack}`, FONT_SAMPLE_TEXT).catch(() => [])));
  const distinct: number[] = [];
  let previous: string | null = null;
  for (const weight of candidates) {
    const print = fingerprint(`${weight} 32px ${stack}`, FONT_SAMPLE_TEXT);
    if (print === null) return [...candidates].sort((a, b) => a - b);
    if (previous === null || print !== previous) distinct.push(weight);
    previous = print;
  }
  if (candidates.includes(400) && !distinct.includes(400)) distinct.push(400);
  return distinct.sort((a, b) => a - b);
}

export interface RandomFontPicks {
  typography: Partial<Record<keyof TypographySettings, Partial<TypographyZone>>>;
  terminal: Pick<TerminalTheme, 'fontFamily' | 'googleFont' | 'fontWeight'>;
}

/**
 * Random built-in fonts for every zone: the shell an interface font, the tabs,
 * dock and status bar display fonts, settings and AI Help interface fonts (each
 * the shell's pick when its kind has none), the terminal a mono font; each
 * weight a random file weight of its pick.
 */
export function randomBundledFonts(typography: TypographySettings, random: () => number = Math.random): RandomFontPicks {
  const pick = (kind: DefaultStackKind): FontOption | undefined => {
    const options = builtInCandidates(kind);
    return options.length === 0 ? undefined : options[Math.floor(random() * options.length) % options.length];
  };
  const weightOf = (option: FontOption | undefined, current: number): number => {
    const weights = option ? fontFileWeights(option.name) : [];
    return weights.length === 0 ? current : weights[Math.floor(random() * weights.length) % weights.length]!;
  };
  const shell = pick('ui');
  const kinds: Record<(typeof UI_TYPOGRAPHY_ZONES)[number], DefaultStackKind> = {
    shell: 'ui',
    tabs: 'display',
    presetDock: 'display',
    settings: 'ui',
    assistant: 'ui',
    statusBar: 'display',
  };
  const result: RandomFontPicks['typography'] = {};
  for (const zone of UI_TYPOGRAPHY_ZONES) {
    const choice = zone === 'shell' ? shell : pick(kinds[zone]) ?? shell;
    if (!choice) continue;
    result[zone] = { fontFamily: choice.family, googleFont: '', fontWeight: weightOf(choice, typography[zone].fontWeight) };
  }
  const mono = pick('mono');
  const terminalZone = {
    fontFamily: mono?.family ?? typography.terminal.fontFamily,
    googleFont: '',
    fontWeight: weightOf(mono, typography.terminal.fontWeight),
  };
  result.terminal = terminalZone;
  return { typography: result, terminal: { ...terminalZone } };
}
