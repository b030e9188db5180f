// What a page wears of the configured look: CSS custom properties on the document
// element, web-font links and built-in font faces, and the main window's workspace
// gradient. Colours that are not plain CSS colours never reach a style sheet.

import type { AppConfig, TerminalTheme } from '../config/types';
import { webFontStylesheetUrl } from '../config/serviceHosts';
import { loadBundledFamily, firstFamilyOf, findRegistryFamily } from '../fonts/loading';
import { drawableStack } from '../fonts/systemFamilies';
import { logDebug } from '../reporting/logger';
import { controlColourVariables } from './readableColours';

// --- colours ------------------------------------------------------------------

const PLAIN_COLOUR = /^(#[0-9a-f]{3,8}|(rgb|rgba|hsl|hsla)\([0-9.,%\s/+-]*\)|[a-z]+)$/i;

/**
 * Whether a text is a colour the page can use as it is. The browser's own parser
 * decides where there is one; a value like url(...) is never a colour, so a shared
 * theme file cannot make a window fetch an address.
 */
export function isSafeColour(value: unknown): value is string {
  if (typeof value !== 'string' || value.trim() === '') return false;
  if (typeof CSS !== 'undefined' && typeof CSS.supports === 'function') return CSS.supports('color', value);
  return PLAIN_COLOUR.test(value.trim());
}

const TERMINAL_COLOUR_KEYS = new Set([
  'background', 'foreground', 'cursor', 'cursorAccent', 'selectionBackground',
  'gradientStart', 'gradientEnd', 'gradientColorC', 'gradientColorD',
]);
const APP_NON_COLOUR_KEYS = new Set(['panelDensity']);

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** The app chrome record without the colours that fail the check (sizes and other keys stay). */
export function withSafeAppColours<T>(app: T): T {
  if (!isRecord(app)) return app;
  const result: Record<string, unknown> = {};
  for (const [section, record] of Object.entries(app)) {
    if (!isRecord(record)) {
      result[section] = record;
      continue;
    }
    result[section] = Object.fromEntries(
      Object.entries(record).filter(
        ([key, value]) => typeof value !== 'string' || APP_NON_COLOUR_KEYS.has(key) || isSafeColour(value),
      ),
    );
  }
  return result as T;
}

/** The terminal record without unsafe colours (a gradient list keeps its safe stops). */
export function withSafeTerminalColours<T>(terminal: T): T {
  if (!isRecord(terminal)) return terminal;
  const result: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(terminal)) {
    if (TERMINAL_COLOUR_KEYS.has(key)) {
      if (isSafeColour(value)) result[key] = value;
    } else if (key === 'gradientColors' && Array.isArray(value)) {
      result[key] = value.filter(isSafeColour);
    } else if (key === 'ansiColors' && isRecord(value)) {
      result[key] = Object.fromEntries(Object.entries(value).filter(([, colour]) => isSafeColour(colour)));
    } else {
      result[key] = value;
    }
  }
  return result as T;
}

/** The effects record without an unsafe row-banding colour. */
export function withSafeEffectColours<T>(effects: T): T {
  if (!isRecord(effects) || !('rowBandingColor' in effects) || isSafeColour(effects.rowBandingColor)) return effects;
  const { rowBandingColor: _dropped, ...rest } = effects;
  return rest as T;
}

// --- custom properties ---------------------------------------------------------

type Vars = Record<string, string>;

const px = (value: unknown): string | undefined => (typeof value === 'number' && Number.isFinite(value) ? `${value}px` : undefined);
const plain = (value: unknown): string | undefined =>
  typeof value === 'number' && Number.isFinite(value) ? String(value) : undefined;
const text = (value: unknown): string | undefined => (typeof value === 'string' ? value : undefined);
const colour = (value: unknown): string | undefined => (isSafeColour(value) ? value : undefined);
// A font stack goes into a property as it is; a value that could close the declaration or fetch is left out.
// The families the system lacks are left out (../fonts/systemFamilies).
const stack = (value: unknown): string | undefined =>
  typeof value === 'string' && !/[;{}]|url\(/i.test(value) ? drawableStack(value) : undefined;

const FONT_ZONE_VARS = [
  ['tabs', 'tabs'],
  ['presetDock', 'preset-dock'],
  ['assistant', 'assistant'],
  ['statusBar', 'status'],
] as const;

type ThemeFonts = Pick<AppConfig['theme'], 'typography' | 'terminal'>;
const themeZones = (theme: ThemeFonts) =>
  [...Object.values(theme.typography ?? {}), theme.terminal] as Array<{ fontFamily?: unknown; googleFont?: unknown } | undefined>;

/** Every font stack of a theme: its typography zones' and the terminal's. */
export function themeFontStacks(theme: ThemeFonts): string[] {
  return themeZones(theme).map((zone) => zone?.fontFamily).filter((value): value is string => typeof value === 'string');
}

/** The web fonts a theme names (its zones' `googleFont`). */
export function themeWebFonts(theme: ThemeFonts): string[] {
  return themeZones(theme).map((zone) => zone?.googleFont).filter((value): value is string => typeof value === 'string' && value.trim() !== '');
}

/** The custom properties of a configuration; values that cannot be used are left out. */
export function themeVariables(config: Pick<AppConfig, 'theme'>): Vars {
  const { app, typography: type } = config.theme;
  const entries: Array<[string, string | undefined]> = [
    ['--app-bg', colour(app.shell.background)],
    ['--panel-bg', colour(app.shell.backgroundSecondary)],
    ['--panel-bg-alt', colour(app.tabs.idleBackground)],
    ['--panel-border', colour(app.shell.border)],
    ['--text-main', colour(app.shell.textMain)],
    ['--text-dim', colour(app.shell.textDim)],
    ['--accent-color', colour(app.shell.accent)],
    ['--accent-hover', colour(app.shell.accentHover)],
    ['--shadow-color', colour(app.shell.shadowColor)],
    ['--tab-bg', colour(app.tabs.background)],
    ['--tab-idle-bg', colour(app.tabs.idleBackground)],
    ['--tab-active-bg', colour(app.tabs.activeBackground)],
    ['--tab-hover-bg', colour(app.tabs.hoverBackground)],
    ['--tab-active-border', colour(app.tabs.activeBorder)],
    ['--tab-text-active', colour(app.tabs.textActive)],
    ['--tab-text-idle', colour(app.tabs.textIdle)],
    ['--tab-height', px(app.tabs.height)],
    ['--tab-padding-x', px(app.tabs.paddingX)],
    ['--tab-gap', px(app.tabs.gap)],
    ['--tab-radius', px(app.tabs.radius)],
    ['--dock-bg', colour(app.presetDock.background)],
    ['--dock-header-bg', colour(app.presetDock.headerBackground)],
    ['--dock-button-bg', colour(app.presetDock.buttonBackground)],
    ['--dock-button-hover', colour(app.presetDock.buttonHover)],
    ['--dock-width-accent', colour(app.presetDock.widthAccent)],
    ['--dock-padding', px(app.presetDock.padding)],
    ['--dock-item-gap', px(app.presetDock.itemGap)],
    ['--settings-bg', colour(app.settings.background)],
    ['--settings-header-bg', colour(app.settings.headerBackground)],
    ['--settings-button-bg', colour(app.settings.buttonBackground)],
    ['--settings-button-hover', colour(app.settings.buttonHover)],
    ['--assistant-bg', colour(app.assistant.background)],
    ['--assistant-header-bg', colour(app.assistant.headerBackground)],
    ['--assistant-button-bg', colour(app.assistant.buttonBackground)],
    ['--assistant-button-hover', colour(app.assistant.buttonHover)],
    ['--assistant-accent', colour(app.assistant.widthAccent)],
    ['--assistant-padding', px(app.assistant.padding)],
    ['--assistant-gap', px(app.assistant.itemGap)],
    ['--status-bg', colour(app.statusBar.background)],
    ['--status-text', colour(app.statusBar.text)],
    ['--status-accent', colour(app.statusBar.accent)],
    ['--status-border', colour(app.statusBar.border)],
    ['--status-height', px(app.statusBar.height)],
    ['--control-radius', px(app.controls.buttonRadius)],
    ['--control-padding-x', px(app.controls.buttonPaddingX)],
    ['--control-padding-y', px(app.controls.buttonPaddingY)],
    ['--input-radius', px(app.controls.inputRadius)],
    ['--input-border', colour(app.controls.inputBorder)],
    ['--input-bg', colour(app.controls.inputBackground)],
    ['--focus-ring', colour(app.controls.focusRing)],
    ['--shell-padding', px(app.layout.shellPadding)],
    ['--panel-gap', px(typeof app.layout.gapScale === 'number' ? 8 * app.layout.gapScale : undefined)],
    ['--font-shell', stack(type.shell.fontFamily)],
    ['--font-settings', stack(type.settings.fontFamily)],
    ['--font-terminal', stack(type.terminal.fontFamily)],
  ];
  // Check box outlines and placeholders at the ratios that keep them readable on this theme.
  entries.push(...Object.entries(controlColourVariables(app)));
  for (const [zone, name] of FONT_ZONE_VARS) {
    const record = type[zone];
    entries.push(
      [`--font-${name}`, stack(record.fontFamily)],
      [`--font-${name}-size`, px(record.fontSize)],
      [`--font-${name}-weight`, plain(record.fontWeight)],
      [`--font-${name}-spacing`, px(record.letterSpacing)],
      [`--font-${name}-transform`, text(record.textTransform)],
    );
  }
  return Object.fromEntries(entries.filter((entry): entry is [string, string] => entry[1] !== undefined));
}

/**
 * "dark" or "light" after the lightness of a background colour (hex or rgb()), so the
 * platform's own parts of the controls (check boxes, number arrows, scroll bars) match the
 * window's colours; "" when the colour cannot be read.
 */
export function nativeControlScheme(background: unknown): 'dark' | 'light' | '' {
  if (typeof background !== 'string') return '';
  const value = background.trim().toLowerCase();
  let rgb: number[] | null = null;
  const hex = /^#([0-9a-f]{3,4}|[0-9a-f]{6}|[0-9a-f]{8})$/.exec(value);
  if (hex) {
    const digits = hex[1]!.length <= 4 ? [...hex[1]!].map((d) => d + d) : hex[1]!.match(/../g)!;
    rgb = digits.slice(0, 3).map((d) => parseInt(d, 16));
  } else {
    const fn = /^rgba?\(\s*([\d.]+)[\s,]+([\d.]+)[\s,]+([\d.]+)/.exec(value);
    if (fn) rgb = [fn[1], fn[2], fn[3]].map(Number);
  }
  if (!rgb || rgb.some((c) => !Number.isFinite(c))) return '';
  const [r, g, b] = rgb.map((c) => {
    const v = Math.min(255, c) / 255;
    return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r! + 0.7152 * g! + 0.0722 * b! < 0.18 ? 'dark' : 'light';
}

/** Sets the configuration's custom properties on the document element, and its controls' scheme. */
export function applyThemeVariables(
  config: Pick<AppConfig, 'theme'>,
  root: HTMLElement | undefined = typeof document === 'undefined' ? undefined : document.documentElement,
): void {
  if (!root) return;
  for (const [name, value] of Object.entries(themeVariables(config))) root.style.setProperty(name, value);
  root.style.colorScheme = nativeControlScheme(config.theme.app.shell.background);
}

// --- fonts -------------------------------------------------------------------

export const WEB_FONT_LINK_PREFIX = 'google-font-link-';

export function webFontLinkId(name: string): string {
  return `${WEB_FONT_LINK_PREFIX}${name.replace(/ /g, '+').toLowerCase()}`;
}

interface FontZone {
  fontFamily?: unknown;
  googleFont?: unknown;
  fontWeight?: unknown;
}

function fontZones(config: Pick<AppConfig, 'theme'>): FontZone[] {
  const { typography, terminal } = config.theme;
  return [...Object.values(typography), terminal] as FontZone[];
}

export interface FontLoadingDeps {
  document?: Document;
  loadFamily?: (family: string, weight: number) => Promise<boolean>;
}

const linkedWebFonts = new Set<string>();
const requestedFaces = new Set<string>();

/** Tests: forget the links and faces this page has asked for. */
export function resetConfiguredFontsForTests(): void {
  linkedWebFonts.clear();
  requestedFaces.clear();
}

async function loadStackFamily(stackText: string): Promise<boolean> {
  const first = firstFamilyOf(stackText);
  // A stack whose first family is not a built-in one is left to the browser's own fallback.
  return findRegistryFamily(first) ? loadBundledFamily(first) : true;
}

/**
 * Links each web font once (only while web fonts are on) and asks for each
 * (family, weight) of the zones once; a request that fails is forgotten, so the
 * next run tries again.
 */
export function loadConfiguredFonts(config: Pick<AppConfig, 'theme' | 'features'>, deps: FontLoadingDeps = {}): void {
  const doc = deps.document ?? (typeof document === 'undefined' ? undefined : document);
  const loadFamily = deps.loadFamily ?? ((family: string) => loadStackFamily(family));
  const zones = fontZones(config);
  if (config.features.googleFontsEnabled === true && doc) {
    for (const zone of zones) {
      const name = typeof zone.googleFont === 'string' ? zone.googleFont.trim() : '';
      if (!name || linkedWebFonts.has(name)) continue;
      linkedWebFonts.add(name);
      const id = webFontLinkId(name);
      let link = doc.getElementById(id) as HTMLLinkElement | null;
      if (!link) {
        link = doc.createElement('link');
        link.id = id;
        link.rel = 'stylesheet';
        doc.head.appendChild(link);
      }
      link.href = webFontStylesheetUrl(name);
    }
  }
  for (const zone of zones) {
    if (typeof zone.fontFamily !== 'string' || zone.fontFamily.trim() === '') continue;
    const weight = typeof zone.fontWeight === 'number' ? zone.fontWeight : 400;
    const key = `${zone.fontFamily}::${weight}`;
    if (requestedFaces.has(key)) continue;
    requestedFaces.add(key);
    loadFamily(zone.fontFamily, weight).then(
      (loaded) => {
        if (!loaded) requestedFaces.delete(key);
      },
      () => requestedFaces.delete(key),
    );
  }
}

// --- workspace gradient ----------------------------------------------------------

export const GRADIENT_ANIMATION_CLASS = 'psychedelic-mode';

function percentStops(colours: readonly string[]): string {
  const step = 30 / Math.max(colours.length - 1, 1);
  return colours.map((c, i) => `${c} ${(i * step).toFixed(1)}%`).join(', ');
}

function degreeStops(colours: readonly string[]): string {
  const step = 120 / colours.length;
  return [...colours.map((c, i) => `${c} ${Math.round(i * step)}deg`), `${colours[0]} 120deg`].join(', ');
}

/** The colours a gradient draws: the list when it holds two or more, else the four named stops. */
export function gradientColoursOf(terminal: Partial<TerminalTheme>): string[] {
  const listed = (terminal.gradientColors ?? []).filter(isSafeColour);
  if (listed.length >= 2) return listed;
  return [
    terminal.gradientStart,
    terminal.gradientEnd,
    terminal.gradientColorC ?? '#8a2be2',
    terminal.gradientColorD ?? '#ff1493',
  ].filter(isSafeColour);
}

/** The CSS background of the workspace gradient. */
export function workspaceGradientCss(terminal: Partial<TerminalTheme>): string {
  const colours = gradientColoursOf(terminal);
  const angle = typeof terminal.gradientAngle === 'number' ? terminal.gradientAngle : 135;
  const shape = terminal.gradientRadialShape === 'ellipse' ? 'ellipse' : 'circle';
  const positions = ['center', 'top', 'bottom', 'left', 'right', 'top left', 'top right', 'bottom left', 'bottom right'];
  const position = positions.includes(terminal.gradientRadialPosition ?? '') ? terminal.gradientRadialPosition! : 'center';
  const list = colours.join(', ');
  switch (terminal.gradientType ?? 'linear') {
    case 'radial':
      return `radial-gradient(${shape} at ${position}, ${list})`;
    case 'conic':
      return `conic-gradient(from ${angle}deg at ${position}, ${list})`;
    case 'repeating-linear':
      return `repeating-linear-gradient(${angle}deg, ${percentStops(colours)})`;
    case 'repeating-radial':
      return `repeating-radial-gradient(${shape} at ${position}, ${percentStops(colours)})`;
    case 'repeating-conic':
      return `repeating-conic-gradient(from ${angle}deg at ${position}, ${degreeStops(colours)})`;
    default:
      return `linear-gradient(${angle}deg, ${list})`;
  }
}

/** Gives the workspace element its gradient (or plain background) from the terminal theme. */
export function applyWorkspaceGradient(element: HTMLElement, terminal: Partial<TerminalTheme>): void {
  const style = element.style;
  if (terminal.useGradient === true) {
    style.background = workspaceGradientCss(terminal);
    const speed = typeof terminal.gradientSpeed === 'number' ? terminal.gradientSpeed : 12;
    logDebug('effects', 'Applied gradient background', {
      gradientType: terminal.gradientType,
      gradientAngle: terminal.gradientAngle,
      colors: gradientColoursOf(terminal),
      gradientAnimation: terminal.gradientAnimation,
      speed,
    });
    if (terminal.gradientAnimation !== false) {
      style.backgroundSize = '400% 400%';
      style.animation = `psychedelicGradient ${speed}s ease infinite`;
      element.classList.add(GRADIENT_ANIMATION_CLASS);
    } else {
      style.backgroundSize = '100% 100%';
      style.animation = 'none';
      element.classList.remove(GRADIENT_ANIMATION_CLASS);
    }
    return;
  }
  const background = isSafeColour(terminal.background) ? terminal.background : '';
  style.background = background;
  style.backgroundSize = '100% 100%';
  style.animation = 'none';
  element.classList.remove(GRADIENT_ANIMATION_CLASS);
  logDebug('effects', 'Disabled gradient background', { background });
}
