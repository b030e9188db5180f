#!/usr/bin/env node
// Writes src/config/themes/house/<id>.json for every row of house-palettes.mjs: a complete
// theme document derived from the row's hues, with every text colour pushed until it
// meets its contrast floor. basic2.json is kept as it is and lends the shader source.
//   node scripts/make-house-themes.mjs

import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { PALETTES } from './house-palettes.mjs';

const houseDir = join(dirname(fileURLToPath(import.meta.url)), '..', 'src', 'config', 'themes', 'house');
const basic2 = JSON.parse(readFileSync(join(houseDir, 'basic2.json'), 'utf8'));
const STAMP = '2026-04-11T06:05:00.000Z';

const UI_TAIL = "'Segoe UI Variable Text', 'Segoe UI', system-ui, -apple-system, BlinkMacSystemFont, 'Helvetica Neue', Arial, sans-serif";
const UI_STACK_TAIL = `'Go Noto Current Bundled', ${UI_TAIL}`;
const MONO_STACK_TAIL =
  "'Recursive Mono Csl St Bundled', 'JetBrains Mono Bundled', 'JetBrains Mono', 'Cascadia Mono', 'Cascadia Code', 'SFMono-Regular', 'Menlo', 'Consolas', 'Liberation Mono', 'DejaVu Sans Mono', 'Courier New', monospace";
const MONO = {
  jb: ['Jet Brains Mono Bundled', 300],
  rmc: ['Recursive Mono Csl St Bundled', 300],
  rml: ['Recursive Mono Lnr St Bundled', 300],
  cm: ['Commit Mono Bundled', 400],
  dt: ['Daddy Time Mono Bundled', 400],
  fc: ['Fira Code Bundled', 400],
  mi: ['Monoisome Bundled', 400],
  ia: ['i A Writer Mono S Bundled', 400],
  m55: ['monof55 Bundled', 400],
  m56: ['monof56 Bundled', 400],
};
const UI = {
  rob: ['Roboto Bundled', 400],
  rsc: ['Recursive Sans Csl St Bundled', 300],
  rsl: ['Recursive Sans Lnr St Bundled', 300],
  ss: ['Serious Shanns Bundled', 300],
};

// --- colour arithmetic -------------------------------------------------------
const clamp = (v, lo, hi) => Math.min(hi, Math.max(lo, v));
const wrap = (h) => ((h % 360) + 360) % 360;
function hsl(h, s, l) {
  h = wrap(h) / 360; s = clamp(s, 0, 100) / 100; l = clamp(l, 0, 100) / 100;
  const q = l < 0.5 ? l * (1 + s) : l + s - l * s;
  const p = 2 * l - q;
  const channel = (t) => {
    t = ((t % 1) + 1) % 1;
    if (t < 1 / 6) return p + (q - p) * 6 * t;
    if (t < 1 / 2) return q;
    if (t < 2 / 3) return p + (q - p) * (2 / 3 - t) * 6;
    return p;
  };
  return `#${[channel(h + 1 / 3), channel(h), channel(h - 1 / 3)]
    .map((c) => Math.round(c * 255).toString(16).padStart(2, '0'))
    .join('')}`;
}
function luminance(hex) {
  const [r, g, b] = [1, 3, 5].map((i) => {
    const c = parseInt(hex.slice(i, i + 2), 16) / 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}
export function contrast(a, b) {
  const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
  return (x + 0.05) / (y + 0.05);
}
// The colour of hue h and saturation s whose lightness starts at l and moves away
// from the backgrounds (up on dark, down on light) until it meets the floor on all.
function readable(h, s, l, backgrounds, floor, light) {
  for (let step = 0; step <= 100; step += 1) {
    const lightness = light ? l - step : l + step;
    const colour = hsl(h, s, lightness);
    if (backgrounds.every((bg) => contrast(colour, bg) >= floor + 0.05)) return colour;
  }
  return light ? '#000000' : '#ffffff';
}
const rgba = (hex, alpha) =>
  `rgba(${[1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16)).join(', ')}, ${alpha})`;

// --- effects -------------------------------------------------------------------
function effectsFor(kind, accent, index) {
  const fx = { ...basic2.effects, rowBandingColor: accent };
  const vary = (base, spread) => base + (index % spread);
  switch (kind) {
    case 'noise':
      Object.assign(fx, { simpleNoiseEnabled: true, simpleNoiseAmount: vary(14, 12), simpleNoiseFps: 24, simpleNoiseResolution: 60 });
      break;
    case 'idle':
      Object.assign(fx, { simpleNoiseIdleEnabled: true, simpleNoiseIdleAmount: vary(40, 20), simpleNoiseIdleDelaySeconds: 45, simpleNoiseIdleRampSeconds: 8 });
      break;
    case 'hsync':
      Object.assign(fx, { hsyncEnabled: true, hsyncShiftRange: vary(6, 10), hsyncWavePeriod: vary(90, 60), hsyncSpeed: vary(12, 20) });
      break;
    case 'scan':
      Object.assign(fx, { scanlinesEnabled: true, scanlinesStrength: vary(18, 14), simpleNoiseEnabled: true, simpleNoiseAmount: vary(10, 8) });
      break;
    case 'static':
      Object.assign(fx, { staticEnabled: true, staticIntensity: vary(40, 20), tvNoiseEnabled: true, simpleNoiseEnabled: true, simpleNoiseAmount: vary(18, 10) });
      break;
    case 'shader':
      Object.assign(fx, { shaderLabEnabled: true, shaderLabStrength: vary(24, 20) });
      break;
    default:
      break;
  }
  return fx;
}

// --- one document -----------------------------------------------------------
function build(row, index) {
  const [id, name, mode, bgH, bgS, bgL, accH, acc2H, shift, ansiS, gradientSpec, monoSpec, uiSpec, effect, description] = row;
  const light = mode === 'light';
  const dir = light ? -1 : 1; // which way "raised" surfaces move
  const bg = hsl(bgH, bgS, bgL);
  const surface = (delta, sat = bgS) => hsl(bgH, sat, bgL + dir * delta);

  // Gradient stops stay close to the background so the text floors hold on each.
  const animated = gradientSpec.endsWith('+');
  const gradientKind = gradientSpec.replace('+', '');
  const useGradient = gradientKind !== 'none';
  const type = { rlin: 'repeating-linear', rrad: 'repeating-radial', rcon: 'repeating-conic' }[gradientKind] ?? (useGradient ? gradientKind : 'linear');
  const stopCount = 2 + (index % 3);
  const stops = [];
  for (let i = 0; i < stopCount; i += 1) {
    const hue = i % 2 === 0 ? bgH : i === 1 ? accH : acc2H;
    stops.push(hsl(hue, Math.min(bgS + 20, 70), bgL + dir * (i === 0 ? 0 : 4 + ((i * 3 + index) % 6))));
  }
  const surfaces = useGradient ? [bg, ...stops] : [bg];

  const fg = readable(bgH, light ? 30 : 18, light ? 22 : 84, surfaces, 4.5, light);
  const accent = readable(accH, 70, light ? 40 : 60, [bg], 3, light);
  const accentHover = readable(accH, 75, light ? 34 : 70, [bg], 3, light);
  const accent2 = readable(acc2H, 65, light ? 40 : 62, [bg], 3, light);

  const ansiBase = { red: 0, green: 125, yellow: 50, blue: 218, magenta: 300, cyan: 185 };
  const ansi = {};
  for (const [colour, hue] of Object.entries(ansiBase)) {
    const h = hue + shift * 0.25;
    ansi[colour] = readable(h, ansiS, light ? 42 : 58, surfaces, 3, light);
    ansi[`bright${colour[0].toUpperCase()}${colour.slice(1)}`] = readable(h, Math.min(ansiS + 10, 100), light ? 34 : 70, surfaces, 3, light);
  }
  const terminalColours = {
    background: bg,
    foreground: fg,
    cursor: accent,
    cursorAccent: bg,
    selectionBackground: hsl(accH, 45, light ? 80 : 24),
  };
  const ansiColors = {
    black: hsl(bgH, bgS, light ? 20 : bgL + 6),
    red: ansi.red, green: ansi.green, yellow: ansi.yellow, blue: ansi.blue, magenta: ansi.magenta, cyan: ansi.cyan,
    white: hsl(bgH, 12, light ? 40 : 78),
    brightBlack: hsl(bgH, 12, light ? 55 : 45),
    brightRed: ansi.brightRed, brightGreen: ansi.brightGreen, brightYellow: ansi.brightYellow,
    brightBlue: ansi.brightBlue, brightMagenta: ansi.brightMagenta, brightCyan: ansi.brightCyan,
    brightWhite: hsl(bgH, 10, light ? 10 : 96),
  };

  const [monoFamily, defaultMonoWeight] = MONO[monoSpec.split(':')[0]];
  const monoWeight = Number(monoSpec.split(':')[1] ?? defaultMonoWeight);
  const [uiFamily, uiWeight] = UI[uiSpec];
  const monoStack = `'${monoFamily}', ${MONO_STACK_TAIL}`;
  const uiStack = `'${uiFamily}', ${UI_STACK_TAIL}`;

  const shellBg = surface(2);
  const tabsActive = surface(7);
  const statusBg = hsl(accH, light ? 50 : 45, light ? 82 : 16);
  const radius = [2, 4, 6, 8][index % 4];
  const app = {
    shell: {
      background: shellBg,
      backgroundSecondary: surface(5),
      border: surface(12),
      textMain: readable(bgH, 15, light ? 20 : 85, [shellBg, surface(5)], 4.5, light),
      textDim: readable(bgH, 12, light ? 40 : 60, [shellBg], 3, light),
      accent,
      accentHover,
      shadowColor: light ? 'rgba(0, 0, 0, 0.18)' : 'rgba(0, 0, 0, 0.45)',
    },
    tabs: {
      background: shellBg,
      idleBackground: surface(4),
      activeBackground: tabsActive,
      hoverBackground: surface(6),
      activeBorder: accent,
      textActive: readable(bgH, 15, light ? 15 : 90, [tabsActive], 4.5, light),
      textIdle: readable(bgH, 12, light ? 40 : 62, [surface(4)], 3, light),
      height: 32 + (index % 3) * 2,
      paddingX: 10 + (index % 3) * 2,
      gap: 4,
      radius,
    },
    presetDock: {
      background: surface(3), headerBackground: surface(5), buttonBackground: surface(8), buttonHover: surface(12),
      widthAccent: accent, padding: 10, itemGap: 8,
    },
    settings: {
      background: surface(3), headerBackground: surface(5), buttonBackground: surface(9), buttonHover: surface(13),
      widthAccent: accent, padding: 16, itemGap: 12,
    },
    assistant: {
      background: surface(1), headerBackground: surface(4), buttonBackground: surface(8), buttonHover: surface(12),
      widthAccent: accent2, padding: 12, itemGap: 8,
    },
    statusBar: {
      background: statusBg,
      text: readable(accH, 20, light ? 20 : 85, [statusBg], 4.5, light),
      accent: accent2,
      border: surface(12),
      height: 24,
    },
    controls: {
      buttonRadius: radius, buttonPaddingX: 14, buttonPaddingY: 7, inputRadius: radius,
      inputBorder: surface(14), inputBackground: hsl(bgH, bgS, bgL - dir * 2), focusRing: rgba(accent, 0.45),
    },
    layout: { shellPadding: 0, panelDensity: 'default', gapScale: 1 },
  };

  const zone = (fontSize, extra = {}) => ({
    fontFamily: uiStack, googleFont: '', fontSize, fontWeight: uiWeight === 300 ? 300 : 400, letterSpacing: 0, textTransform: 'none', ...extra,
  });
  const typography = {
    shell: zone(13), tabs: zone(13), presetDock: zone(12), settings: zone(14), assistant: zone(13),
    statusBar: zone(12, { letterSpacing: 0.2 }),
    terminal: { fontFamily: monoStack, googleFont: '', fontSize: 14, fontWeight: monoWeight },
  };
  const legacyStops = [stops[0], stops[stops.length - 1], accent, accent2];
  const terminal = {
    fontFamily: monoStack, fontSize: 14, fontWeight: monoWeight, fontWeightBold: 700, googleFont: '',
    ...terminalColours,
    drawBoldTextInBrightColors: true,
    cursorBlink: index % 5 !== 0,
    useGradient,
    gradientAnimation: animated,
    gradientType: type,
    gradientColors: stops,
    gradientStart: legacyStops[0], gradientEnd: legacyStops[1], gradientColorC: legacyStops[2], gradientColorD: legacyStops[3],
    gradientAngle: [135, 180, 160, 200, 115, 90][index % 6],
    gradientSpeed: 10 + (index % 5) * 4,
    gradientRadialShape: index % 2 === 0 ? 'ellipse' : 'circle',
    gradientRadialPosition: ['bottom', 'center', 'top left', 'bottom right', 'top', 'left'][index % 6],
    ansiColors,
  };
  return {
    version: 1,
    metadata: { id, name, description, createdAt: STAMP, updatedAt: STAMP },
    theme: { mode: light ? 'light' : 'dark', app, terminal, typography },
    effects: effectsFor(effect, accent, index),
  };
}

PALETTES.forEach((row, index) => {
  writeFileSync(join(houseDir, `${row[0]}.json`), JSON.stringify(build(row, index), null, 2));
});
console.log(`make-house-themes: ${PALETTES.length} documents written to ${houseDir}`);
