// Colours of controls that stay readable on the theme's own backgrounds: text at 4.5:1 (aimed
// at 5:1) and a check box's outline at 3:1, however the theme's dim colours were chosen. An inactive group of
// controls is dimmed through its colours, each moved toward the background as half opacity
// would move it, but never below those ratios (a layer at half opacity cannot reach 4.5:1 on a
// light background at all: black text at half opacity on white is 4:1).

import type { AppChromeTheme } from '../config/types';
import { contrastRatio } from './contrast';
import { mix, parseHex, toHex } from './presets/colour';

export const OUTLINE_CONTRAST = 3;
/**
 * Texts are given colours a little above their floor: the antialiased strokes of a thin font
 * never reach their full colour, and on screen they must still read at 4.5:1.
 */
export const TEXT_TARGET = 5;

function hex(colour: unknown): string | null {
  const rgb = typeof colour === 'string' ? parseHex(colour) : null;
  return rgb ? toHex(rgb) : null;
}

function hexes(colours: readonly unknown[]): string[] | null {
  const all = colours.map(hex);
  return all.length > 0 && all.every((c): c is string => c !== null) ? all : null;
}

function worst(colour: string, backgrounds: readonly string[]): number {
  return Math.min(...backgrounds.map((background) => contrastRatio(colour, background)));
}

/** The largest t in [0, limit] for which `ok(t)` holds, when it holds at 0 and falls once as t grows. */
function furthest(limit: number, ok: (t: number) => boolean): number {
  if (ok(limit)) return limit;
  let [low, high] = [0, limit];
  for (let step = 0; step < 24; step += 1) {
    const middle = (low + high) / 2;
    if (ok(middle)) low = middle;
    else high = middle;
  }
  return low;
}

/**
 * `colour` at `minimum` or more against every background: unchanged when it is, else moved
 * toward black or white (whichever gets further) as little as it takes, or all the way when
 * that is still short. Null when a colour is not "#rgb" or "#rrggbb".
 */
export function atLeast(colour: unknown, minimum: number, backgrounds: readonly unknown[]): string | null {
  const start = hex(colour);
  const grounds = hexes(backgrounds);
  if (!start || !grounds) return null;
  if (worst(start, grounds) >= minimum) return start;
  const pole = worst('#000000', grounds) >= worst('#ffffff', grounds) ? '#000000' : '#ffffff';
  if (worst(pole, grounds) < minimum) return pole;
  const t = 1 - furthest(1, (u) => worst(mix(start, pole, 1 - u), grounds) >= minimum);
  return mix(start, pole, t);
}

/**
 * `colour` (first brought to `minimum`) moved toward `toward` by `amount`, as a layer at
 * 1 − amount opacity over `toward` shows it, but only as far as it stays at `minimum` against
 * every background. Null when a colour is not hex.
 */
export function dimmed(colour: unknown, toward: unknown, amount: number, minimum: number, backgrounds: readonly unknown[]): string | null {
  const start = atLeast(colour, minimum, backgrounds);
  const target = hex(toward);
  const grounds = hexes(backgrounds);
  if (!start || !target || !grounds) return null;
  const t = furthest(Math.min(1, Math.max(0, amount)), (u) => worst(mix(start, target, u), grounds) >= minimum);
  return mix(start, target, t);
}

// The AI Help window's error and agent status texts: these hues, as dark or light as its background needs.
const ASSISTANT_ERROR = '#f48771';
const ASSISTANT_STATUS = '#7fb0e0';

/** The colours the page's controls take from the theme (custom properties; unusable ones left out). */
export function controlColourVariables(app: AppChromeTheme): Record<string, string> {
  const grounds = [app.settings.background, app.shell.background, app.tabs.idleBackground];
  const { assistant } = app;
  // The AI Help window draws on its own colours (its text on its background and header).
  const help = [assistant.background, assistant.headerBackground];
  const entries: Array<[string, string | null]> = [
    ['--hm-check-border', atLeast(app.shell.textDim, OUTLINE_CONTRAST, grounds)],
    ['--hm-placeholder', atLeast(app.shell.textDim, TEXT_TARGET, [app.controls.inputBackground])],
    ['--assistant-text', atLeast(app.shell.textMain, TEXT_TARGET, help)],
    ['--assistant-text-dim', atLeast(app.shell.textDim, TEXT_TARGET, help)],
    ['--assistant-button-text', atLeast(app.shell.textMain, TEXT_TARGET, [assistant.buttonBackground, assistant.buttonHover])],
    ['--assistant-accent-text', atLeast(app.shell.textMain, TEXT_TARGET, [assistant.widthAccent])],
    ['--assistant-check-border', atLeast(app.shell.textDim, OUTLINE_CONTRAST, help)],
    ['--assistant-error', atLeast(ASSISTANT_ERROR, TEXT_TARGET, help)],
    ['--assistant-status', atLeast(ASSISTANT_STATUS, TEXT_TARGET, help)],
  ];
  return Object.fromEntries(entries.filter((entry): entry is [string, string] => entry[1] !== null));
}

/**
 * The colours of an inactive group of settings (dimmed as by `opacity`): its texts, the texts
 * and borders of its fields, its check boxes' outlines and fills. Null when the theme's colours
 * are not all hex, so the group falls back to plain opacity.
 */
export function inactiveColourVariables(app: AppChromeTheme, opacity: number): Record<string, string> | null {
  const amount = 1 - opacity;
  const page = app.settings.background;
  const field = app.controls.inputBackground;
  const outline = atLeast(app.shell.textDim, OUTLINE_CONTRAST, [page]);
  const vars = {
    '--hm-inactive-text': dimmed(app.shell.textMain, page, amount, TEXT_TARGET, [page]),
    '--hm-inactive-field-text': dimmed(app.shell.textMain, field, amount, TEXT_TARGET, [field]),
    '--hm-inactive-field-border': hex(app.controls.inputBorder) && hex(page) ? mix(hex(app.controls.inputBorder)!, hex(page)!, amount) : null,
    '--hm-inactive-check-border': dimmed(outline, page, amount, OUTLINE_CONTRAST, [page]),
    '--hm-inactive-accent': dimmed(app.shell.accent, page, amount, OUTLINE_CONTRAST, [page]),
    '--hm-inactive-opacity': String(opacity),
  };
  return Object.values(vars).every((v) => v !== null) ? (vars as Record<string, string>) : null;
}
