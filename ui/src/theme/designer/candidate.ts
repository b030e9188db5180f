// From a normalised theme to a candidate the user can try: the patch limited to the
// switched-on surfaces (only values of the kinds the configuration holds, colours and
// font names that pass the page's checks), merged into the configuration and then
// repaired until its colours meet fixed contrast minimums.

import { defaultConfig } from '../../config/defaults';
import { deepCopy, deepMerge, isPlainRecord } from '../../lib/merge';
import type { AppConfig } from '../../config/types';
import { webFontNameOf } from '../../config/fonts/catalogue';
import { GRADIENT_KEYS } from '../applyScope';
import { contrastRatio } from '../contrast';
import { themeIdentifier } from '../../config/themes/documents';
import { withSafeAppColours, withSafeEffectColours, withSafeTerminalColours } from '../pageTheme';
import { mix } from '../presets/colour';
import { CHROME_SWITCHES, anyChromeOn, scopeOn, type GenerationScope } from './brief';
import { distinctValid, normalizeAngle, validColour, type Mood, type ReplyTheme } from './normalize';
import { GRADIENT_TYPES } from './palettes';

type Rec = Record<string, unknown>;

export interface CandidateMetric {
  label: string;
  value: number;
  minimum: number;
}

export interface ThemeCandidate {
  id: string;
  name: string;
  description: string;
  mood: Mood;
  config: AppConfig;
  issues: string[];
  repaired: boolean;
  metrics: CandidateMetric[];
}

export interface ThemePatchOfCandidate {
  mode?: 'system' | 'dark' | 'light';
  terminal?: Rec;
  app?: Rec;
  typography?: Rec;
  effects: Rec;
}

const TERMINAL_COLOUR_FIELDS = ['background', 'foreground', 'cursor', 'cursorAccent', 'selectionBackground', 'ansiColors'];

/**
 * The values of `value` whose key the reference has with a value of the same kind,
 * nested records filtered alike; model replies cannot put other shapes into the
 * configuration document.
 */
export function sameShape(value: unknown, reference: unknown): Rec {
  if (!isPlainRecord(value) || !isPlainRecord(reference)) return {};
  const out: Rec = {};
  for (const [key, own] of Object.entries(value)) {
    const ref = reference[key];
    if (ref === undefined) continue;
    if (isPlainRecord(ref)) {
      const nested = sameShape(own, ref);
      if (Object.keys(nested).length > 0) out[key] = nested;
    } else if (Array.isArray(ref)) {
      if (Array.isArray(own)) out[key] = own.filter((item) => typeof item === 'string');
    } else if (typeof own === typeof ref && (typeof own !== 'number' || Number.isFinite(own))) {
      out[key] = own;
    }
  }
  return out;
}

const RADIAL_SHAPES: readonly unknown[] = ['circle', 'ellipse'];
const RADIAL_POSITIONS: readonly unknown[] = [
  'center',
  'top',
  'bottom',
  'left',
  'right',
  'top left',
  'top right',
  'bottom left',
  'bottom right',
];

// Font stacks go into style sheets: nothing that could end a declaration or fetch.
const UNSAFE_STACK = /[;{}<>\\]|url\(/i;

function safeTypography(typography: Rec): Rec {
  const out: Rec = {};
  for (const [zone, value] of Object.entries(typography)) {
    if (!isPlainRecord(value)) continue;
    const z: Rec = { ...value };
    if (typeof z.fontFamily === 'string' && (UNSAFE_STACK.test(z.fontFamily) || z.fontFamily.length > 400)) delete z.fontFamily;
    if (typeof z.googleFont === 'string') z.googleFont = webFontNameOf(z.googleFont.trim());
    out[zone] = z;
  }
  return out;
}

export function scopedPatch(normalized: ReplyTheme, scope: Partial<GenerationScope>): ThemePatchOfCandidate {
  const theme = normalized.theme;
  const terminal = (isPlainRecord(theme.terminal) ? theme.terminal : {}) as Rec;
  const app = (isPlainRecord(theme.app) ? theme.app : {}) as Rec;
  const patch: ThemePatchOfCandidate = { effects: {} };
  if (theme.mode === 'system' || theme.mode === 'dark' || theme.mode === 'light') patch.mode = theme.mode;

  const term: Rec = {};
  if (scopeOn(scope, 'terminalColors'))
    for (const key of TERMINAL_COLOUR_FIELDS) if (terminal[key] !== undefined) term[key] = terminal[key];
  if (scopeOn(scope, 'terminalGradient')) {
    for (const key of GRADIENT_KEYS) if (terminal[key] !== undefined) term[key] = terminal[key];
    term.gradientType = (GRADIENT_TYPES as readonly unknown[]).includes(terminal.gradientType) ? terminal.gradientType : 'linear';
    if (terminal.gradientColors !== undefined) term.gradientColors = distinctValid(terminal.gradientColors, 20);
    term.gradientAngle = normalizeAngle(terminal.gradientAngle) ?? 90;
    // Both go into a CSS gradient: only the values the settings offer.
    if (!RADIAL_SHAPES.includes(terminal.gradientRadialShape)) delete term.gradientRadialShape;
    if (!RADIAL_POSITIONS.includes(terminal.gradientRadialPosition)) delete term.gradientRadialPosition;
  }
  const safeTerminal = withSafeTerminalColours(sameShape(term, defaultConfig.theme.terminal));
  if (Object.keys(safeTerminal).length > 0) patch.terminal = safeTerminal;

  const chrome: Rec = {};
  for (const key of CHROME_SWITCHES) if (scopeOn(scope, key) && app[key] !== undefined) chrome[key] = app[key];
  if (anyChromeOn(scope)) {
    if (app.controls !== undefined) chrome.controls = app.controls;
    if (app.layout !== undefined) chrome.layout = app.layout;
  }
  const safeApp = withSafeAppColours(sameShape(chrome, defaultConfig.theme.app));
  if (Object.keys(safeApp).length > 0) patch.app = safeApp;

  if (scopeOn(scope, 'typography')) {
    const typography = safeTypography(sameShape(theme.typography, defaultConfig.theme.typography));
    if (Object.keys(typography).length > 0) patch.typography = typography;
  }
  if (scopeOn(scope, 'effects')) patch.effects = withSafeEffectColours(sameShape(normalized.effects, defaultConfig.effects));
  return patch;
}

// ---- readability repair ----

/** Black or white: whichever, mixed 42 % into the colour, stands out more against the background. */
function pole(colour: string, background: string): string {
  const toBlack = contrastRatio(mix(colour, '#000000', 0.42), background);
  const toWhite = contrastRatio(mix(colour, '#ffffff', 0.42), background);
  return toBlack > toWhite ? '#000000' : '#ffffff';
}

/** The colour moved toward black or white until it reaches the ratio against the background. */
export function raiseContrast(colour: unknown, minimum: number, background: string): string {
  let start = validColour(colour);
  if (!start) start = pole('#cccccc', background);
  if (contrastRatio(start, background) >= minimum) return start;
  const target = pole(start, background);
  for (let step = 1; step <= 18; step += 1) {
    const moved = mix(start, target, step / 18);
    if (contrastRatio(moved, background) >= minimum) return moved;
  }
  return mix(start, target, 0.95);
}

export function ansiMinimum(name: string): number {
  const lower = name.toLowerCase();
  if (lower.includes('black')) return 1.08;
  if (lower.includes('white')) return 1.02;
  return 1.8;
}

export interface RepairResult {
  config: AppConfig;
  messages: string[];
  repaired: boolean;
}

/** Raises the candidate's colours to the minimums; the configuration is changed in place. */
export function repairReadability(config: AppConfig): RepairResult {
  const terminal = config.theme.terminal;
  const shell = config.theme.app.shell;
  const messages: string[] = [];
  let repaired = false;
  const background = validColour(terminal.background) ?? '#1e1e1e';
  const raise = (current: unknown, minimum: number, against: string, message: string | null, set: (c: string) => void) => {
    const next = raiseContrast(current, minimum, against);
    if (next !== (typeof current === 'string' ? current.trim().toLowerCase() : current)) {
      set(next);
      repaired = true;
      if (message) messages.push(message);
    }
  };
  raise(terminal.foreground, 7, background, 'Adjusted terminal foreground for minimum readable contrast.', (c) => (terminal.foreground = c));
  raise(terminal.cursor, 1.8, background, null, (c) => (terminal.cursor = c));
  raise(
    terminal.selectionBackground,
    1.12,
    background,
    'Adjusted selection background so selection stays visible.',
    (c) => (terminal.selectionBackground = c),
  );
  const ansi = terminal.ansiColors as unknown as Record<string, string>;
  for (const name of Object.keys(ansi)) {
    raise(ansi[name], ansiMinimum(name), background, `Adjusted ANSI color ${name} for terminal contrast.`, (c) => (ansi[name] = c));
  }
  const panel = validColour(shell.background) ?? background;
  for (const key of ['backgroundSecondary', 'border'] as const) {
    const own = validColour(shell[key]);
    if (own && contrastRatio(own, panel) >= 1.05) continue;
    raise(shell[key], 1.05, panel, `Adjusted shell ${key} for better panel separation.`, (c) => (shell[key] = c));
  }
  return { config, messages: [...new Set(messages)], repaired };
}

function ratio(a: unknown, b: unknown): number {
  const x = validColour(a);
  const y = validColour(b);
  return x && y ? contrastRatio(x, y) : 1;
}

export function candidateMetrics(config: AppConfig): CandidateMetric[] {
  const { terminal } = config.theme;
  const { shell } = config.theme.app;
  return [
    { label: 'Foreground contrast', value: ratio(terminal.foreground, terminal.background), minimum: 7 },
    { label: 'Selection contrast', value: ratio(terminal.selectionBackground, terminal.background), minimum: 1.12 },
    { label: 'Shell panel separation', value: ratio(shell.backgroundSecondary, shell.background), minimum: 1.05 },
  ];
}

/** The configuration with the patch laid over it (theme over the current theme over the default one). */
export function mergeCandidate(current: Pick<AppConfig, 'theme' | 'effects'> & Partial<AppConfig>, patch: ThemePatchOfCandidate): AppConfig {
  const base = deepMerge(deepCopy(defaultConfig), current) as AppConfig;
  const theme: Rec = {};
  if (patch.mode) theme.mode = patch.mode;
  if (patch.terminal) theme.terminal = patch.terminal;
  if (patch.app) theme.app = patch.app;
  if (patch.typography) theme.typography = patch.typography;
  return deepMerge(base, { theme, effects: patch.effects }) as AppConfig;
}

function randomSuffix(): string {
  return crypto.randomUUID().slice(0, 8);
}

export function candidateId(replyId: string, position: number, random: () => string = randomSuffix): string {
  const id = themeIdentifier(replyId.trim() || `vibe-${position}`, '');
  return id === '' ? `vibe-${random()}` : id;
}

export function buildCandidate(
  normalized: ReplyTheme,
  position: number,
  current: Pick<AppConfig, 'theme' | 'effects'>,
  scope: Partial<GenerationScope>,
): ThemeCandidate {
  const merged = mergeCandidate(current, scopedPatch(normalized, scope));
  const { config, messages, repaired } = repairReadability(merged);
  return {
    id: candidateId(normalized.metadata.id, position),
    name: normalized.metadata.name.trim() || 'Untitled vibe theme',
    description: normalized.metadata.description.trim() || 'AI-generated theme candidate',
    mood: normalized.metadata.mood,
    config,
    issues: messages,
    repaired,
    metrics: candidateMetrics(config),
  };
}

/** The first of the id, "{id}-2", "{id}-3", … that no house theme or saved theme uses. */
export function freeThemeId(id: string, taken: ReadonlySet<string>): string {
  if (!taken.has(id)) return id;
  for (let n = 2; ; n += 1) {
    const next = `${id}-${n}`;
    if (!taken.has(next)) return next;
  }
}
