// A batch of model themes made usable: blended toward the brief's family palettes
// when they came out too alike, given gradients that follow the requested intensity,
// harmonised chrome and typography for the surfaces the generation may change, and
// checked for the problems that earn the model a second, critiqued attempt.

import { defaultConfig } from '../../config/defaults';
import { deepCopy, isPlainRecord } from '../../lib/merge';
import { mix, parseHex } from '../presets/colour';
import { anyChromeOn, scopeOn, type GenerationScope, type ThemeBrief } from './brief';
import { briefFamily, familyPalettes, fnv1a, GRADIENT_TYPES, type BriefFamily, type FamilyPalette } from './palettes';

export type Mood = 'practical' | 'stylized' | 'novelty' | 'chaotic';

/** One theme as the reply carries it (after the schema filled its defaults). */
export interface ReplyTheme {
  metadata: { id: string; name: string; description: string; mood: Mood };
  theme: Record<string, unknown>;
  effects: Record<string, unknown> | null;
}

type Rec = Record<string, unknown>;

const HEX6 = /^#[0-9a-f]{6}$/;

/** A colour written "#rrggbb" (any case, blanks round it), lower-cased; else null. */
export function validColour(value: unknown): string | null {
  if (typeof value !== 'string') return null;
  const text = value.trim().toLowerCase();
  return HEX6.test(text) ? text : null;
}

export function distinctValid(values: unknown, limit = Infinity): string[] {
  if (!Array.isArray(values)) return [];
  const seen: string[] = [];
  for (const value of values) {
    const colour = validColour(value);
    if (colour && !seen.includes(colour)) seen.push(colour);
    if (seen.length >= limit) break;
  }
  return seen;
}

function distinct(values: readonly string[]): string[] {
  return [...new Set(values)];
}

/** "rgba(r, g, b, a)" with the alpha written with two decimals. */
export function rgbaText(colour: string, alpha: number): string {
  const [r, g, b] = parseHex(colour) ?? [0, 0, 0];
  return `rgba(${r}, ${g}, ${b}, ${alpha.toFixed(2)})`;
}

export function normalizeAngle(value: unknown): number | null {
  if (typeof value !== 'number' || !Number.isFinite(value)) return null;
  return ((Math.round(value) % 360) + 360) % 360;
}

function record(parent: Rec, key: string): Rec {
  const value = parent[key];
  if (isPlainRecord(value)) return value;
  const fresh: Rec = {};
  parent[key] = fresh;
  return fresh;
}

const finite = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);
const nonEmpty = (value: unknown): value is string => typeof value === 'string' && value.trim() !== '';

/** Keeps the section's own value when it is of the right kind, else sets the given one. */
function keep(section: Rec, key: string, value: string | number): void {
  const own = section[key];
  if (typeof value === 'number') {
    if (!finite(own)) section[key] = value;
  } else if (key === 'shadowColor' || key === 'focusRing') {
    if (!nonEmpty(own)) section[key] = value;
  } else if (key === 'panelDensity') {
    if (own !== 'compact' && own !== 'default' && own !== 'spacious') section[key] = value;
  } else {
    const colour = validColour(own);
    section[key] = colour ?? value;
  }
}

function sameFamilyFlag(themes: readonly ReplyTheme[]): boolean {
  const m = Math.min(4, themes.length);
  const backgrounds = distinct(themes.map((t) => validColour((t.theme.terminal as Rec | undefined)?.background)).filter(isText));
  const accents = distinct(themes.map((t) => validColour(((t.theme.app as Rec | undefined)?.shell as Rec | undefined)?.accent)).filter(isText));
  return backgrounds.length < m || accents.length < m;
}

function isText(value: string | null): value is string {
  return value !== null;
}

interface Context {
  brief: ThemeBrief;
  family: BriefFamily;
  flag: boolean;
  palette: FamilyPalette;
  index: number;
}

function normalizeTheme(source: ReplyTheme, ctx: Context): ReplyTheme {
  const out = deepCopy(source);
  if (!isPlainRecord(out.theme)) out.theme = {};
  const theme = out.theme;
  const terminal = record(theme, 'terminal');
  const app = record(theme, 'app');
  const shell = record(app, 'shell');
  const { palette: P, flag, index: i, brief } = ctx;
  const scope = brief.scope;

  // Background and mode.
  const V = validColour(terminal.background) ?? validColour(P.background) ?? '#1e1e1e';
  const K = flag ? mix(V, P.background, 0.45) : V;
  terminal.background = K;
  if (flag || (theme.mode !== 'dark' && theme.mode !== 'light')) theme.mode = P.mode;

  // Accent and shell panels.
  const W = flag ? P.accent : (validColour(shell.accent) ?? P.accent);
  shell.background = flag ? mix(K, P.background, 0.32) : (validColour(shell.background) ?? mix(K, P.background, 0.2));
  const shellBg = shell.background as string;
  shell.backgroundSecondary = validColour(shell.backgroundSecondary) ?? mix(shellBg, W, 0.12);
  shell.border = validColour(shell.border) ?? mix(shellBg, W, 0.22);
  shell.accent = W;
  shell.accentHover = validColour(shell.accentHover) ?? mix(W, '#ffffff', 0.18);
  terminal.selectionBackground = validColour(terminal.selectionBackground) ?? mix(K, W, 0.42);

  // Gradient.
  const X = brief.gradientIntensity;
  if (X === 0) {
    terminal.useGradient = false;
  } else {
    const own = distinctValid(terminal.gradientColors, 20);
    const pc = distinctValid(P.gradient);
    const [p0, p1, p2, p3, p4] = pc;
    let G: string[];
    if (own.length >= 2 && !flag) G = own;
    else if (X >= 70)
      G = distinct([
        ...pc,
        mix(p0 ?? K, p1 ?? W, 0.5),
        mix(p1 ?? W, p2 ?? p0 ?? W, 0.5),
        mix(p2 ?? W, p3 ?? p0 ?? W, 0.5),
        mix(p3 ?? W, p4 ?? p0 ?? W, 0.5),
      ]).slice(0, 8);
    else if (X >= 30) G = distinct([mix(K, p0 ?? W, 0.28), mix(K, p1 ?? W, 0.42), mix(K, p2 ?? p1 ?? W, 0.56)]);
    else G = distinct([K, mix(K, W, 0.16), mix(K, p1 ?? W, 0.22)]);
    const last = G[G.length - 1];
    terminal.useGradient = true;
    terminal.gradientAnimation = X >= 65;
    terminal.gradientSpeed = X >= 70 ? 20 + 2 * i : X >= 30 ? 10 + i : 4;
    terminal.gradientType = (GRADIENT_TYPES as readonly unknown[]).includes(terminal.gradientType)
      ? terminal.gradientType
      : X >= 70
        ? GRADIENT_TYPES[i % 6]
        : 'linear';
    terminal.gradientAngle = normalizeAngle(terminal.gradientAngle) ?? [45, 90, 135, 210, 320][i % 5];
    terminal.gradientColors = G;
    terminal.gradientStart = G[0] ?? K;
    terminal.gradientColorC = G[1] ?? G[0] ?? K;
    terminal.gradientColorD = G[2] ?? last ?? K;
    terminal.gradientEnd = last ?? K;
  }

  // ANSI ramp from the gradient when the batch was one family.
  if (flag && ctx.family !== 'default') {
    const c = distinctValid(terminal.gradientColors);
    const ansi = record(terminal, 'ansiColors');
    const set = (name: string, colour: string, bright: number) => {
      ansi[name] = colour;
      ansi[`bright${name[0]!.toUpperCase()}${name.slice(1)}`] = mix(colour, '#ffffff', bright);
    };
    if (ctx.family === 'christmas') {
      set('red', c[2] ?? '#c84d4d', 0.18);
      set('green', c[1] ?? '#2f8f5b', 0.18);
      set('yellow', c[3] ?? '#d6b85a', 0.16);
    } else {
      set('red', c[0] ?? '#ff4d6d', 0.2);
      set('yellow', c[1] ?? '#ffb703', 0.18);
      set('green', c[2] ?? '#22c55e', 0.2);
      set('cyan', c[3] ?? '#06b6d4', 0.18);
      set('blue', c[4] ?? '#3b82f6', 0.18);
      set('magenta', c[5] ?? '#a855f7', 0.2);
    }
  }

  if (anyChromeOn(scope)) harmonizeChrome(out, app, terminal, ctx, W);
  if (scopeOn(scope, 'typography')) harmonizeTypography(out, ctx);
  return out;
}

function harmonizeChrome(out: ReplyTheme, app: Rec, terminal: Rec, ctx: Context, W: string): void {
  const { palette: P, index: i, brief } = ctx;
  const scope = brief.scope;
  const mood = out.metadata.mood;
  const shell = record(app, 'shell');
  const L = P.mode === 'light';
  const F = validColour(shell.background) ?? P.background;
  const M = validColour(shell.backgroundSecondary) ?? mix(F, W, L ? 0.08 : 0.16);
  const T = validColour(shell.textMain) ?? validColour(terminal.foreground) ?? '#cccccc';
  const Q = mix(W, P.gradient[2] ?? P.gradient[1] ?? W, 0.45);
  const Wd = brief.wildness;
  const fill = (section: Rec, values: Record<string, string | number>) => {
    for (const [key, value] of Object.entries(values)) keep(section, key, value);
  };

  fill(shell, { textMain: T, textDim: mix(T, F, L ? 0.4 : 0.34), shadowColor: rgbaText(F, L ? 0.14 : 0.34) });
  if (scopeOn(scope, 'tabs'))
    fill(record(app, 'tabs'), {
      background: mix(M, F, 0.35),
      idleBackground: mix(F, W, 0.08),
      activeBackground: mix(F, W, L ? 0.12 : 0.2),
      hoverBackground: mix(M, W, 0.18),
      activeBorder: W,
      textActive: T,
      textIdle: mix(T, F, L ? 0.45 : 0.36),
      height: 36 + (Wd >= 70 ? i % 3 : 0),
      paddingX: 10,
      gap: 4 + (i % 2),
      radius: 4 + (Wd >= 60 ? 2 : 0),
    });
  if (scopeOn(scope, 'presetDock'))
    fill(record(app, 'presetDock'), {
      background: mix(F, W, 0.1),
      headerBackground: mix(M, W, 0.16),
      buttonBackground: mix(M, W, 0.22),
      buttonHover: mix(M, W, 0.34),
      widthAccent: W,
      padding: 10 + (Wd >= 70 ? 2 : 0),
      itemGap: 8 + (i % 2),
    });
  if (scopeOn(scope, 'settings'))
    fill(record(app, 'settings'), {
      background: mix(F, M, 0.55),
      headerBackground: mix(M, W, 0.18),
      buttonBackground: mix(M, W, 0.2),
      buttonHover: mix(M, W, 0.32),
      widthAccent: W,
      padding: 16 + (Wd >= 60 ? 2 : 0),
      itemGap: 12,
    });
  if (scopeOn(scope, 'assistant'))
    fill(record(app, 'assistant'), {
      background: mix(F, Q, 0.12),
      headerBackground: mix(M, Q, 0.2),
      buttonBackground: mix(M, Q, 0.22),
      buttonHover: mix(M, Q, 0.34),
      widthAccent: Q,
      padding: 12 + (i % 2),
      itemGap: 8 + (Wd >= 70 ? 1 : 0),
    });
  if (scopeOn(scope, 'statusBar')) {
    const bar = record(app, 'statusBar');
    fill(bar, { background: mix(F, W, L ? 0.3 : 0.74), text: T, accent: Q });
    fill(bar, { border: mix(validColour(bar.background) ?? F, W, 0.28), height: 24 + (Wd >= 70 ? 2 : 0) });
  }
  fill(record(app, 'controls'), {
    buttonRadius: 4 + (mood === 'chaotic' ? 4 : mood === 'novelty' ? 2 : 0),
    buttonPaddingX: 16 + (Wd >= 70 ? 2 : 0),
    buttonPaddingY: 8,
    inputRadius: 4 + (Wd >= 65 ? 1 : 0),
    inputBorder: mix(M, W, 0.34),
    inputBackground: mix(F, W, 0.16),
    focusRing: rgbaText(W, 0.38),
  });
  fill(record(app, 'layout'), {
    shellPadding: Wd >= 70 ? 8 + (i % 3) : mood === 'practical' ? 2 : 5,
    panelDensity: mood === 'practical' ? 'compact' : mood === 'chaotic' ? 'spacious' : 'default',
    gapScale: mood === 'chaotic' ? 1.2 : Wd >= 70 ? 1.08 : 1,
  });
}

interface TypeStyle {
  ui: string;
  terminal: string;
  uiWeight: number;
  terminalWeight: number;
  spacing: number;
  transform: string;
}

const TYPE_STYLES: readonly TypeStyle[] = [
  {
    ui: "'Segoe UI', Tahoma, Geneva, Verdana, sans-serif",
    terminal: "'Cascadia Code', 'Consolas', 'Courier New', monospace",
    uiWeight: 500,
    terminalWeight: 350,
    spacing: 0,
    transform: 'none',
  },
  {
    ui: "'Trebuchet MS', 'Segoe UI', sans-serif",
    terminal: "'Cascadia Code', 'Consolas', 'Courier New', monospace",
    uiWeight: 600,
    terminalWeight: 400,
    spacing: 0.2,
    transform: 'none',
  },
  {
    ui: "'Verdana', 'Segoe UI', sans-serif",
    terminal: "'JetBrains Mono', 'Cascadia Code', 'Consolas', monospace",
    uiWeight: 500,
    terminalWeight: 450,
    spacing: 0.4,
    transform: 'uppercase',
  },
  {
    ui: "'Lucida Sans Unicode', 'Segoe UI', sans-serif",
    terminal: "'Consolas', 'Courier New', monospace",
    uiWeight: 400,
    terminalWeight: 500,
    spacing: 0.15,
    transform: 'none',
  },
];

const UI_ZONES = ['shell', 'tabs', 'presetDock', 'settings', 'assistant', 'statusBar'] as const;
const TRANSFORMS = ['none', 'uppercase', 'lowercase', 'capitalize'];

function harmonizeTypography(out: ReplyTheme, ctx: Context): void {
  const { brief, index: i } = ctx;
  const style = TYPE_STYLES[fnv1a(`${brief.prompt.trim()}|${out.metadata.mood}|${i}`) % 4]!;
  const Wd = brief.wildness;
  const typography = record(out.theme, 'typography');
  for (const zone of UI_ZONES) {
    const z = record(typography, zone);
    let size = defaultConfig.theme.typography[zone].fontSize;
    let weight = style.uiWeight;
    let spacing = style.spacing;
    if (zone === 'tabs' && Wd >= 70) {
      weight += 100;
      spacing += 0.15;
    }
    if (zone === 'presetDock') size = 12;
    if (zone === 'settings') size = 14;
    if (zone === 'assistant') weight = Math.max(400, weight);
    if (zone === 'statusBar') {
      size = 12;
      weight += 100;
      spacing += 0.2;
    }
    if (!nonEmpty(z.fontFamily)) z.fontFamily = style.ui;
    z.googleFont = typeof z.googleFont === 'string' ? z.googleFont.trim() : '';
    if (!finite(z.fontSize)) z.fontSize = size;
    if (!finite(z.fontWeight)) z.fontWeight = weight;
    if (!finite(z.letterSpacing)) z.letterSpacing = spacing;
    if (!TRANSFORMS.includes(z.textTransform as string)) z.textTransform = style.transform;
  }
  const term = record(typography, 'terminal');
  if (!nonEmpty(term.fontFamily)) term.fontFamily = style.terminal;
  if (!finite(term.fontSize)) term.fontSize = 14 + (Wd >= 70 ? (i % 2 === 0 ? 1 : -1) : 0);
  if (!finite(term.fontWeight)) term.fontWeight = style.terminalWeight;
}

export interface NormalizedBatch {
  themes: ReplyTheme[];
  sameFamily: boolean;
}

export function normalizeBatch(themes: readonly ReplyTheme[], brief: ThemeBrief): NormalizedBatch {
  const palettes = familyPalettes(brief.prompt);
  const family = briefFamily(brief.prompt);
  const flag = sameFamilyFlag(themes);
  return {
    sameFamily: flag,
    themes: themes.map((theme, index) =>
      normalizeTheme(theme, { brief, family, flag, palette: palettes[index % 5]!, index }),
    ),
  };
}

// ---- batch check ----

export type HueClass = 'neutral' | 'yellow' | 'red' | 'magenta' | 'cyan' | 'green' | 'blue';

export function hueClass(colour: unknown): HueClass {
  const valid = validColour(colour);
  const rgb = valid ? parseHex(valid) : null;
  if (!rgb) return 'neutral';
  const [r, g, b] = rgb;
  if (Math.max(r, g, b) - Math.min(r, g, b) < 22) return 'neutral';
  if (r >= g && g > b + 20) return 'yellow';
  if (r > g && r > b) return b > g ? 'magenta' : 'red';
  if (g > r && g >= b) return b > r ? 'cyan' : 'green';
  if (r > g) return 'magenta';
  return 'blue';
}

export function hueClassesOf(theme: ReplyTheme): Set<HueClass> {
  const terminal = (theme.theme.terminal ?? {}) as Rec;
  const shell = (((theme.theme.app ?? {}) as Rec).shell ?? {}) as Rec;
  const ansi = isPlainRecord(terminal.ansiColors) ? Object.values(terminal.ansiColors) : [];
  const gradient = Array.isArray(terminal.gradientColors) ? terminal.gradientColors : [];
  return new Set([...ansi, ...gradient, terminal.background, shell.accent].map(hueClass));
}

function isFestive(classes: Set<HueClass>): boolean {
  return (
    (classes.has('red') && classes.has('green')) ||
    (classes.has('green') && classes.has('yellow')) ||
    (classes.has('blue') && classes.has('neutral'))
  );
}

function nameKey(name: string): string {
  return name
    .toLowerCase()
    .trim()
    .replace(/\s+\d+$/, '')
    .replace(/[-_]+/g, ' ');
}

export function batchIssues(themes: readonly ReplyTheme[], brief: ThemeBrief): string[] {
  const scope: Partial<GenerationScope> = brief.scope;
  const m = Math.min(4, themes.length);
  const terminalOf = (t: ReplyTheme) => (t.theme.terminal ?? {}) as Rec;
  const count = (values: Array<string | null>) => distinct(values.filter(isText)).length;
  const issues: string[] = [];
  if (scopeOn(scope, 'terminalColors') && count(themes.map((t) => validColour(terminalOf(t).background))) < m)
    issues.push('Too many candidates still share almost the same terminal background family.');
  if (
    scopeOn(scope, 'shell') &&
    count(themes.map((t) => validColour((((t.theme.app ?? {}) as Rec).shell as Rec | undefined)?.accent))) < m
  )
    issues.push('Too many candidates still share almost the same accent strategy.');
  if (count(themes.map((t) => nameKey(t.metadata.name))) < m)
    issues.push('The candidate names still read like small variations of one base idea.');
  if (count(themes.map((t) => t.metadata.description.trim().toLowerCase() || null)) < m)
    issues.push('The candidate descriptions are still too repetitive.');
  if (scopeOn(scope, 'terminalGradient')) {
    const X = brief.gradientIntensity;
    const required = X >= 70 ? 3 : X >= 20 ? 2 : 0;
    const visible = themes.filter(
      (t) => terminalOf(t).useGradient === true && distinctValid(terminalOf(t).gradientColors).length >= 2,
    ).length;
    if (visible < required)
      issues.push(
        `The batch did not reflect the requested gradient intensity strongly enough. Visible gradient candidates: ${visible}.`,
      );
  }
  if (scopeOn(scope, 'terminalColors') || scopeOn(scope, 'terminalGradient')) {
    const family = briefFamily(brief.prompt);
    if (family === 'christmas' && themes.filter((t) => isFestive(hueClassesOf(t))).length < 2)
      issues.push(
        'The holiday batch still needs at least two candidates with visible red and green or related festive pairings.',
      );
    if (family === 'rainbow' && themes.filter((t) => hueClassesOf(t).size >= 4).length < 2)
      issues.push('The rainbow or spectrum batch still needs more clearly multi-hue candidates.');
  }
  return issues;
}
