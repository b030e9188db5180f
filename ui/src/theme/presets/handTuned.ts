// The hand-tuned presets: one written patch each. They share one chrome layout drawn
// from each preset's seven shell colours (`chrome`), so a preset is written as its shell,
// its terminal record and ANSI colours, its fonts and its effects.

import type { EffectsSettings, ShellChrome, TypographyZone } from '../../config/types';
import { ansiFromList } from './gogh';
import { mix, rgba } from './colour';
import type { ThemePatch } from './types';

type Shell = Omit<ShellChrome, 'shadowColor'>;

function shell(background: string, backgroundSecondary: string, border: string, textMain: string, textDim: string, accent: string, accentHover: string): Shell {
  return { background, backgroundSecondary, border, textMain, textDim, accent, accentHover };
}

interface ChromeOptions {
  light?: boolean;
  /** Status bar colour; a faint accent tint of the background when absent. */
  statusBar?: string;
  statusText?: string;
  tabRadius?: number;
  buttonRadius?: number;
}

function chrome(s: Shell, options: ChromeOptions = {}): NonNullable<ThemePatch['app']> {
  const light = options.light === true;
  const header = mix(s.backgroundSecondary, s.background, 0.35);
  const button = mix(s.backgroundSecondary, s.border, 0.45);
  const hover = mix(button, s.accent, 0.22);
  const panel = { background: s.backgroundSecondary, headerBackground: header, buttonBackground: button, buttonHover: hover, widthAccent: s.accent };
  return {
    shell: { ...s, shadowColor: light ? 'rgba(20, 24, 30, 0.12)' : 'rgba(0, 0, 0, 0.5)' },
    tabs: {
      background: s.backgroundSecondary,
      idleBackground: header,
      activeBackground: s.background,
      hoverBackground: mix(s.backgroundSecondary, s.accent, 0.14),
      activeBorder: s.accent,
      textActive: s.textMain,
      textIdle: s.textDim,
      radius: options.tabRadius ?? 4,
    },
    presetDock: panel,
    settings: panel,
    assistant: { ...panel, background: s.background, headerBackground: s.backgroundSecondary },
    statusBar: {
      background: options.statusBar ?? mix(s.background, s.accent, 0.14),
      text: options.statusText ?? s.textMain,
      accent: s.accentHover,
      border: s.border,
    },
    controls: {
      buttonRadius: options.buttonRadius ?? 4,
      inputRadius: options.buttonRadius ?? 4,
      inputBorder: s.border,
      inputBackground: mix(s.backgroundSecondary, s.background, 0.5),
      focusRing: rgba(s.accent, light ? 0.22 : 0.3),
    },
  };
}

/** Sixteen colours, black to bright white. */
const ansi = (text: string) => ansiFromList(text.trim().split(/\s+/));

/** A zone written by its catalogue font name; the stack is filled in from the catalogue. */
function face(font: string, fontWeight = 400, letterSpacing?: number): Partial<TypographyZone> {
  return letterSpacing === undefined ? { googleFont: font, fontWeight } : { googleFont: font, fontWeight, letterSpacing };
}

/** Interface font for shell, settings and AI Help; display font for tabs, dock and status bar. */
function fonts(ui: string, display: string, mono: string, monoWeight = 400, spacing?: { display?: number }): NonNullable<ThemePatch['typography']> {
  return {
    shell: face(ui),
    settings: face(ui),
    assistant: face(ui),
    tabs: face(display, 500, spacing?.display),
    presetDock: face(display, 400, spacing?.display),
    statusBar: face(display, 400, spacing?.display),
    terminal: { googleFont: mono, fontWeight: monoWeight },
  };
}

/** Every effect off: the practical presets leave a clean screen. */
const CALM: Partial<EffectsSettings> = {
  staticEnabled: false,
  scanlinesEnabled: false,
  hsyncEnabled: false,
  tvNoiseEnabled: false,
  simpleNoiseEnabled: false,
  simpleNoiseIdleEnabled: false,
  rowBandingEnabled: false,
  shaderLabEnabled: false,
};

function preset(
  s: Shell,
  terminal: ThemePatch['terminal'] | null,
  typography: ThemePatch['typography'] | null,
  effects: Partial<EffectsSettings> | null,
  options: ChromeOptions = {},
): ThemePatch {
  const patch: ThemePatch = { app: chrome(s, options) };
  if (terminal) patch.terminal = terminal;
  if (typography) patch.typography = typography;
  if (effects) patch.effects = effects;
  return patch;
}

function term(background: string, foreground: string, cursor: string, colours: string, extra: ThemePatch['terminal'] = {}): ThemePatch['terminal'] {
  return { background, foreground, cursor, cursorAccent: background, selectionBackground: mix(cursor, background, 0.7), ansiColors: ansi(colours), ...extra };
}

const DARK_ANSI = '#1c1c1c #f25f5c #5fd068 #f2c14e #4f9dff #c77dff #3fc1c9 #d8d8d8 #6b6b6b #ff8a87 #8ae89a #ffd97a #82bbff #dcaaff #7fdde3 #ffffff';
const LIGHT_ANSI = '#2b2b2b #b3261e #2e7d32 #8a6100 #1f5fbf #8e3aa6 #0f7480 #bdbdbd #5f5f5f #8c1d18 #1b5e20 #6b4b00 #174a94 #6d2c80 #0a5a63 #f5f5f5';

/** The 39 written patches (mallsoft is listed without one). */
export const HAND_TUNED_PATCHES: Readonly<Record<string, ThemePatch>> = {
  'pure-black': preset(
    shell('#000000', '#0a0a0a', '#2a2a2a', '#e8e8e8', '#8f8f8f', '#4f9dff', '#82bbff'),
    term('#000000', '#e8e8e8', '#ffffff', DARK_ANSI, { useGradient: false }),
    fonts('Roboto Bundled', 'Recursive Sans Lnr St Bundled', 'Jet Brains Mono Bundled', 400),
    CALM,
    { statusBar: '#0a0a0a' },
  ),
  'soft-black': preset(
    shell('#161618', '#1e1e21', '#34343a', '#e2e2e6', '#8d8d96', '#5aa2f5', '#8cbef8'),
    term('#161618', '#e2e2e6', '#e2e2e6', '#242428 #f0716c #6ccf7a #e8c261 #5aa2f5 #c08cf0 #4ec5cc #d6d6db #6e6e78 #ff9a95 #93e3a0 #f6d98e #8cbef8 #d8b4ff #86dfe4 #f7f7fa', { useGradient: false }),
    fonts('Roboto Bundled', 'Recursive Sans Lnr St Bundled', 'Recursive Mono Lnr St Bundled', 300),
    CALM,
  ),
  'pure-white': preset(
    shell('#ffffff', '#f3f3f3', '#d0d0d0', '#1a1a1a', '#5c5c5c', '#0a5fd1', '#084aa3'),
    term('#ffffff', '#1a1a1a', '#1a1a1a', LIGHT_ANSI, { useGradient: false }),
    fonts('Roboto Bundled', 'Recursive Sans Lnr St Bundled', 'Jet Brains Mono Bundled', 400),
    CALM,
    { light: true, statusBar: '#f3f3f3' },
  ),
  'soft-white': preset(
    shell('#f4f2ee', '#ebe8e2', '#cbc6bc', '#24221f', '#5f5a52', '#2f6fb8', '#245790'),
    term('#f4f2ee', '#24221f', '#24221f', '#33302c #a8322b #3a7a2e #7f5c06 #2f6fb8 #85409a #1a7079 #b8b2a8 #6a655d #85251f #2b5e22 #5f4500 #214f85 #662f77 #11555c #faf8f4', { useGradient: false }),
    fonts('Recursive Sans Lnr St Bundled', 'Recursive Sans Lnr St Bundled', 'Commit Mono Bundled', 400),
    CALM,
    { light: true },
  ),
  // No terminal record: the terminal takes the colours derived from the shell.
  'default-deck': preset(
    shell('#1e1e1e', '#252526', '#3c3c3c', '#cccccc', '#8b8b8b', '#3794ff', '#6cb0ff'),
    null,
    { shell: face('Noto Sans'), settings: face('Noto Sans'), assistant: face('Noto Sans') },
    null,
    { statusBar: '#0e4c8a', statusText: '#ffffff' },
  ),
  'midnight-console': preset(
    shell('#0b0f1a', '#121828', '#27304a', '#d9e1f2', '#8792ad', '#6c8cff', '#9db1ff'),
    term('#0b0f1a', '#d9e1f2', '#9db1ff', '#161c2e #ff6b7a #70d39b #f0c75e #6c8cff #b98aff #52c7e0 #cdd5e6 #5a6580 #ff98a3 #9ae6bb #f7dc92 #9db1ff #d4b5ff #8ddcec #f4f7ff'),
    fonts('Roboto Bundled', 'Recursive Sans Lnr St Bundled', 'Recursive Mono Csl St Bundled', 300),
    CALM,
  ),
  'amber-relay': preset(
    shell('#120c04', '#1b1308', '#4a3413', '#ffcf7a', '#b8915a', '#ffb000', '#ffc94d'),
    term('#120c04', '#ffcf7a', '#ffb000', '#2a1d0b #ff6a3d #c8b84a #ffb000 #e0a060 #e88a6a #f0c070 #ffd9a0 #7a5a2e #ff9470 #e0d275 #ffca4d #f0bf8a #f6ad92 #f8d69c #fff0d6'),
    fonts('Recursive Sans Csl St Bundled', 'Recursive Sans Csl St Bundled', 'Daddy Time Mono Bundled', 400),
    CALM,
  ),
  'ice-station': preset(
    shell('#0c1418', '#122027', '#2a4450', '#dff3fa', '#88aebb', '#5fd0f0', '#9be2f6'),
    term('#0c1418', '#dff3fa', '#9be2f6', '#15242b #f07a85 #7fd9b0 #e6d37a #5fb7f0 #a99cf5 #5fd0f0 #cfe6ee #4e6a76 #ffa3ab #a9ecce #f3e5a5 #92d0f6 #c9c0fb #97e3f6 #f2fbff'),
    fonts('Roboto Bundled', 'Roboto Bundled', 'Jet Brains Mono Bundled', 300),
    CALM,
  ),
  'paper-console': preset(
    shell('#f5f0e4', '#ece5d4', '#c9bfa6', '#2b2620', '#645b4c', '#8c4a14', '#6b3810'),
    term('#f5f0e4', '#2b2620', '#2b2620', '#3a342c #a3301f #3f6f2a #7a5a00 #2c5a94 #7f3f7f #1f6a6a #b8ae98 #6e6554 #7f2416 #2f5520 #5c4300 #214472 #612f61 #164f4f #fbf8f0', { useGradient: false }),
    fonts('Serious Shanns Bundled', 'Recursive Sans Lnr St Bundled', 'i A Writer Mono S Bundled', 400),
    CALM,
    { light: true },
  ),
  'graphite-grid': preset(
    shell('#1a1c1f', '#222529', '#3d4248', '#dfe3e8', '#939aa3', '#7fa7d9', '#a9c5e8'),
    term('#1a1c1f', '#dfe3e8', '#dfe3e8', '#272a2f #e57373 #81c784 #e6c86e #7fa7d9 #b39ddb #6fc3c9 #d5d9de #6a7078 #f29c9c #a5d9a7 #f1dc9c #a9c5e8 #cfc0eb #9bd8dc #f7f9fb', { useGradient: true, gradientType: 'linear', gradientAngle: 90 }),
    fonts('Roboto Bundled', 'Recursive Sans Lnr St Bundled', 'Fira Code Bundled', 400),
    CALM,
  ),
  'neon-circuit': preset(
    shell('#07060f', '#0f0d1c', '#2d2450', '#ecebff', '#9a94c8', '#00f0ff', '#7af7ff'),
    term('#07060f', '#ecebff', '#00f0ff', '#141126 #ff2e88 #39ff88 #ffe14d #3d8bff #c04dff #00f0ff #e0def8 #4b4670 #ff6fae #7affb0 #fff08a #79adff #d68aff #7af7ff #ffffff', { gradientAnimation: true, gradientType: 'linear', gradientSpeed: 10 }),
    fonts('Space Grotesk', 'Orbitron', 'Fira Code Bundled', 400),
    { ...CALM, scanlinesEnabled: true, scanlinesStrength: 16, scanlinesPeriod: 3 },
    { tabRadius: 2, buttonRadius: 2 },
  ),
  'laser-alley': preset(
    shell('#0d0612', '#170a1f', '#46205a', '#fbe9ff', '#c596d6', '#ff3df2', '#ff8cf7'),
    term('#0d0612', '#fbe9ff', '#ff3df2', '#1d0d27 #ff3d6e #3dffb0 #ffd23d #4d7dff #ff3df2 #3de0ff #f0dcf7 #5e3a6e #ff7c9c #85ffcf #ffe27c #8aa7ff #ff8cf7 #85ebff #ffffff', { gradientAnimation: true, gradientType: 'repeating-linear', gradientAngle: 120, gradientSpeed: 16 }),
    fonts('Space Grotesk', 'Orbitron', 'Monoisome Bundled', 400, { display: 0.5 }),
    { ...CALM, hsyncEnabled: true, hsyncShiftRange: 10, hsyncWavePeriod: 90, hsyncSpeed: 18 },
    { tabRadius: 0, buttonRadius: 0 },
  ),
  'signal-ghost': preset(
    shell('#0c1110', '#131a19', '#2f403d', '#d8ece7', '#86a39c', '#6fe3c4', '#a3efd9'),
    term('#0c1110', '#d8ece7', '#6fe3c4', '#17201e #ef7d7d #6fe3c4 #d9cf7a #6fa8e3 #b894e8 #6fd4e3 #cde3dd #4f6661 #f7a7a7 #a0efd9 #eae2a6 #9cc4ef #d1b9f1 #9fe4ee #f1fbf8', { gradientAnimation: true, gradientType: 'radial', gradientRadialShape: 'ellipse', gradientRadialPosition: 'center', gradientSpeed: 24 }),
    fonts('Recursive Sans Lnr St Bundled', 'Recursive Sans Csl St Bundled', 'Recursive Mono Lnr St Bundled', 300),
    { ...CALM, simpleNoiseEnabled: true, simpleNoiseAmount: 12 },
  ),
  'street-market': preset(
    shell('#140c08', '#1f140e', '#523524', '#ffe8d2', '#c79c7c', '#ff8a3d', '#ffb27d'),
    term('#140c08', '#ffe8d2', '#ff8a3d', '#25170f #ff5a4a #9bd35a #ffc34a #5f9eff #e77fd1 #4fd0c0 #f5dcc4 #6e4c38 #ff8f83 #bde38f #ffd783 #93bdff #f0a9e1 #88e0d4 #fff5ea', { gradientAnimation: true, gradientType: 'radial', gradientRadialPosition: 'bottom', gradientSpeed: 20 }),
    fonts('Serious Shanns Bundled', 'Recursive Sans Csl St Bundled', 'monof55 Bundled', 400),
    { ...CALM, scanlinesEnabled: true, scanlinesStrength: 30, scanlinesPeriod: 4, tvNoiseEnabled: true, tvNoiseAmount: 18 },
    { tabRadius: 6 },
  ),
  'brass-ledger': preset(
    shell('#14110a', '#1d1810', '#4d4026', '#f2e6c8', '#b5a27a', '#d4a94a', '#e6c67f'),
    term('#14110a', '#f2e6c8', '#d4a94a', '#241e13 #e0664e #9cbf5e #d4a94a #6f95cf #bd88c2 #6fb5a8 #e8dcbe #6b5d40 #ec9380 #bbd58c #e4c580 #9ab5de #d2abd6 #9accc3 #fbf4e2', { gradientType: 'linear', gradientAngle: 160 }),
    fonts('Roboto Bundled', 'Serious Shanns Bundled', 'Commit Mono Bundled', 400),
    CALM,
  ),
  'toxic-dos': preset(
    shell('#050a02', '#0b1405', '#254a12', '#c8ff8a', '#7fb04f', '#7dff2a', '#b3ff7a'),
    term('#050a02', '#b8ff6a', '#7dff2a', '#0f1a08 #ff4d2a #7dff2a #e8ff2a #2ab8ff #d42aff #2affd4 #c8ffaa #3f6a22 #ff8466 #a8ff6a #f1ff6a #6acfff #e26aff #6affe2 #ecffdc', { gradientAnimation: true, gradientType: 'linear', gradientAngle: 180, gradientSpeed: 12 }),
    fonts('VT323', 'VT323', 'VT323', 400),
    { ...CALM, scanlinesEnabled: true, scanlinesStrength: 34, scanlinesPeriod: 3, rowBandingEnabled: true, rowBandingColor: '#7dff2a', rowBandingOpacity: 5 },
    { tabRadius: 0, buttonRadius: 0, statusBar: '#254a12' },
  ),
  'cherry-wire': preset(
    shell('#160a0e', '#221016', '#5a2333', '#ffe3ea', '#c9899a', '#ff3d6b', '#ff8aa6'),
    term('#160a0e', '#ffe3ea', '#ff3d6b', '#27121a #ff3d6b #7ad68a #f2c45a #6a8cff #e070d0 #5ccad0 #f3d6de #6a3a48 #ff7b98 #a5e4b0 #f7d78f #9bb1ff #eba2e1 #8fdce0 #fff4f7', { gradientAnimation: true, gradientType: 'linear', gradientAngle: 135, gradientSpeed: 14 }),
    fonts('Roboto Bundled', 'Recursive Sans Csl St Bundled', 'i A Writer Mono S Bundled', 400),
    { ...CALM, hsyncEnabled: true, hsyncShiftRange: 6, hsyncWavePeriod: 120, hsyncSpeed: 12 },
  ),
  'ocean-radar': preset(
    shell('#03141a', '#082029', '#164a5c', '#d6f4ff', '#7fb3c6', '#1fd1a5', '#6fe6c8'),
    term('#03141a', '#d6f4ff', '#1fd1a5', '#0b232b #f2706b #1fd1a5 #e8d06a #3fa0f0 #a98af0 #2fd6f0 #c8e6f0 #3f6a78 #f7a09c #6fe6c8 #f1e19a #7fc0f6 #c9b5f6 #75e4f6 #effbff', { gradientAnimation: true, gradientType: 'repeating-conic', gradientRadialPosition: 'center', gradientSpeed: 28 }),
    fonts('Recursive Sans Lnr St Bundled', 'Roboto Bundled', 'Jet Brains Mono Bundled', 300),
    { ...CALM, simpleNoiseEnabled: true, simpleNoiseAmount: 10 },
  ),
  'ivory-lab': preset(
    shell('#fbf8f1', '#f0ebe0', '#cdc4b2', '#22201c', '#5e584d', '#7a3fc2', '#5e2f99'),
    term('#fbf8f1', '#22201c', '#7a3fc2', '#302d28 #b02e3a #2f7a44 #7d5c00 #2f5fb8 #7a3fc2 #0f727c #bab3a5 #67615a #8a2430 #225c33 #5e4500 #234a90 #5e2f99 #0a565e #fefcf7', { gradientType: 'radial', gradientRadialShape: 'ellipse', gradientRadialPosition: 'top right' }),
    fonts('Serious Shanns Bundled', 'Recursive Sans Csl St Bundled', 'Recursive Mono Csl St Bundled', 300),
    CALM,
    { light: true },
  ),
  'noir-bureau': preset(
    shell('#0e0e0e', '#171717', '#3a3a3a', '#eeeeee', '#9e9e9e', '#c8a25a', '#dcc28f'),
    term('#0e0e0e', '#e4e4e4', '#c8a25a', '#1d1d1d #d9695f #8fb77a #c8a25a #7e9cc9 #b08ab8 #7fb3b0 #d6d6d6 #5e5e5e #e8938b #b0cf9f #dcc28f #a4bbdc #c9abcf #a5ccc9 #f5f5f5', { gradientType: 'linear', gradientAngle: 200 }),
    fonts('Special Elite', 'Special Elite', 'Courier Prime', 400),
    { ...CALM, tvNoiseEnabled: true, tvNoiseAmount: 14 },
  ),
  'gangster-terminal': preset(
    shell('#120d0a', '#1c1510', '#5c4024', '#f4e4cc', '#bf9f7f', '#e0b040', '#f0cf7f'),
    term('#120d0a', '#f4e4cc', '#e0b040', '#221a14 #e25a3a #8fbf4f #e0b040 #7f9fdf #cf7fbf #5fbfaf #ecdcc4 #6a5440 #ee8c74 #b4d68a #ecca7c #a8c0ec #e0a9d6 #92d6cb #fff6e8', { gradientAnimation: true, gradientType: 'radial', gradientRadialPosition: 'center', gradientSpeed: 32 }),
    fonts('Special Elite', 'Bebas Neue', 'Courier Prime', 400, { display: 1 }),
    { ...CALM, staticEnabled: true, staticIntensity: 30, staticOpacity: 10, tvNoiseEnabled: true, tvNoiseAmount: 24 },
    { statusBar: '#3a2a18' },
  ),
  'bootleg-broadcast': preset(
    shell('#0f0a14', '#1a1122', '#4a2f5e', '#f6ecff', '#b99ccf', '#ff5fd2', '#ff9fe4'),
    term('#0f0a14', '#f6ecff', '#ff5fd2', '#1f1528 #ff4f5f #4fff8f #ffef4f #4f9fff #ff5fd2 #4fefff #ece0f6 #5a4470 #ff8a95 #8affb4 #fff48a #8abfff #ff9fe4 #8af4ff #ffffff', { gradientAnimation: true, gradientType: 'repeating-linear', gradientAngle: 90, gradientSpeed: 8 }),
    fonts('Press Start 2P', 'Press Start 2P', 'VT323', 400),
    { ...CALM, staticEnabled: true, staticIntensity: 55, staticOpacity: 16, scanlinesEnabled: true, scanlinesStrength: 36, hsyncEnabled: true, hsyncShiftRange: 14 },
    { tabRadius: 0, buttonRadius: 0 },
  ),
  'chaos-operator': preset(
    shell('#0a0510', '#170a22', '#5a1f7a', '#fff0fb', '#d29ccc', '#ff2a6d', '#ff7aa4'),
    term('#0a0510', '#fff0fb', '#05d9e8', '#1a0d24 #ff2a6d #05ffa1 #fff700 #01a9ff #d600ff #05d9e8 #f3e3f0 #5e3a6e #ff6f9a #6affc6 #fffa6a #5ac6ff #e66aff #6ae6ef #ffffff', { gradientAnimation: true, gradientType: 'repeating-conic', gradientRadialPosition: 'center', gradientSpeed: 4 }),
    fonts('Rubik Glitch', 'Monoton', 'Daddy Time Mono Bundled', 400),
    { staticEnabled: true, staticIntensity: 70, scanlinesEnabled: true, scanlinesStrength: 40, hsyncEnabled: true, hsyncShiftRange: 24, hsyncSpeed: 40, tvNoiseEnabled: true, tvNoiseAmount: 40, rowBandingEnabled: true, rowBandingColor: '#ff2a6d', rowBandingOpacity: 8 },
    { tabRadius: 10, buttonRadius: 10 },
  ),
  'v2-noto-signal': preset(
    shell('#0f1419', '#161d24', '#2e3b48', '#e3eaf1', '#8fa0b1', '#4fb0ff', '#8acbff'),
    term('#0f1419', '#e3eaf1', '#8acbff', '#1a222b #f26d6d #74d18c #e9c66a #4fb0ff #b894f0 #4fd0d8 #d8e0e8 #566676 #f89a9a #9fe2b0 #f2d897 #8acbff #d1b8f6 #89e0e5 #f7fafc'),
    { ...fonts('Noto Sans', 'Noto Sans', 'Noto Sans Mono', 400), statusBar: face('Noto Sans', 500, 0.3) },
    CALM,
  ),
  'v2-daddytime-amber': preset(
    shell('#140e06', '#1e160b', '#4f3a1a', '#ffe2b0', '#c09a62', '#ff9f1a', '#ffc066'),
    term('#140e06', '#ffd89a', '#ff9f1a', '#251a0d #ff6a3a #b8c44a #ff9f1a #d89a5a #e08a7a #e0b870 #ffe2b8 #745632 #ff9672 #d3da82 #ffbe5c #e7b98b #eaaea3 #eacf9c #fff2dc'),
    fonts('Serious Shanns Bundled', 'Daddy Time Mono Bundled', 'Daddy Time Mono Bundled', 400, { display: 0.4 }),
    { ...CALM, scanlinesEnabled: true, scanlinesStrength: 14, scanlinesPeriod: 4 },
  ),
  'v2-recursive-grid': preset(
    shell('#101317', '#171b21', '#313843', '#e1e6ec', '#8d97a4', '#5fb3a1', '#91cdc0'),
    term('#101317', '#e1e6ec', '#91cdc0', '#1b2027 #e8716a #86c98a #e1c16c #6f9fe0 #b992d9 #5fb3a1 #d6dbe1 #58616d #f09e98 #acdcae #eed598 #9cbdeb #d1b6e6 #8fcbbe #f6f8fa', { gradientType: 'linear', gradientAngle: 90 }),
    fonts('Recursive Sans Lnr St Bundled', 'Recursive Sans Csl St Bundled', 'Recursive Mono Lnr St Bundled', 300, { display: 0.2 }),
    CALM,
  ),
  'v2-monoisome-noir': preset(
    shell('#0c0c0d', '#151516', '#343437', '#ececed', '#9b9ba0', '#e05a5a', '#ec8d8d'),
    term('#0c0c0d', '#e6e6e8', '#e05a5a', '#1b1b1d #e05a5a #8fbf8a #d6b86a #7f9cd6 #b48fc9 #7fbcbc #d4d4d6 #5c5c61 #ec8d8d #b1d4ad #e4cd97 #a6bce4 #cbb0da #a6d2d2 #f7f7f8', { gradientType: 'radial', gradientRadialShape: 'ellipse', gradientRadialPosition: 'top' }),
    fonts('Monoisome Bundled', 'Monoisome Bundled', 'Monoisome Bundled', 400, { display: 0.6 }),
    { ...CALM, tvNoiseEnabled: true, tvNoiseAmount: 12 },
  ),
  'v2-monof-candy': preset(
    shell('#1a0f1f', '#25162c', '#55336a', '#fbeaff', '#c9a0d6', '#ff7ad9', '#ffaee8'),
    term('#1a0f1f', '#fbeaff', '#ff7ad9', '#2a1a32 #ff6a8a #7affb0 #ffe27a #7ab8ff #ff7ad9 #7af0ff #f2dcf7 #6a4a7a #ff9bb1 #a6ffcb #ffeca6 #a6d0ff #ffaee8 #a6f5ff #ffffff', { gradientAnimation: true, gradientType: 'conic', gradientRadialPosition: 'center', gradientSpeed: 10 }),
    fonts('Serious Shanns Bundled', 'monof56 Bundled', 'monof55 Bundled', 400, { display: 0.8 }),
    { ...CALM, simpleNoiseEnabled: true, simpleNoiseAmount: 18 },
    { tabRadius: 12, buttonRadius: 12 },
  ),
  'v2-sax-furnace': preset(
    shell('#170b07', '#23120b', '#5c2c1a', '#ffe4d6', '#cc9680', '#ff5a1f', '#ff946b'),
    term('#170b07', '#ffe4d6', '#ff5a1f', '#2a160e #ff5a1f #a8c85a #ffb03a #6f95e0 #e07aa8 #5fc0b0 #f6d6c6 #6e4434 #ff8c62 #c6da8c #ffc976 #9db6ea #ea9fc1 #8fd3c8 #fff3ec', { gradientAnimation: true, gradientType: 'radial', gradientRadialPosition: 'bottom', gradientSpeed: 18 }),
    fonts('Roboto Bundled', 'Commit Mono Bundled', 'Commit Mono Bundled', 400, { display: 1.2 }),
    { ...CALM, hsyncEnabled: true, hsyncShiftRange: 4, hsyncWavePeriod: 140, hsyncSpeed: 10 },
  ),
  'v2-cnr-paper': preset(
    shell('#f7f3ea', '#ede7da', '#c8bea9', '#26221c', '#615949', '#7a4a9c', '#5e3879'),
    term('#f7f3ea', '#26221c', '#26221c', '#36302a #a8342c #3a7430 #7b5a00 #2e5c9c #7a4a9c #1a6d73 #b6ad9c #6c6354 #84271f #2b5823 #5e4400 #224679 #5e3879 #12525a #fcfaf5', { useGradient: false }),
    fonts('Recursive Sans Lnr St Bundled', 'Serious Shanns Bundled', 'i A Writer Mono S Bundled', 400, { display: 0.3 }),
    CALM,
    { light: true },
  ),
  'v2-serious-shanns-lab': preset(
    shell('#0e1512', '#15201b', '#2f4a3f', '#e4f5ec', '#8fb5a3', '#b3f55a', '#d0f99a'),
    term('#0e1512', '#e4f5ec', '#b3f55a', '#18241f #ff6f6f #b3f55a #f5d75a #6fb0f5 #d58af5 #5af5d7 #d6ebe1 #4f6b5f #ff9d9d #cbf88a #f8e48a #9dc9f8 #e3b1f8 #8af8e3 #f6fffa', { gradientAnimation: true, gradientType: 'radial', gradientRadialShape: 'circle', gradientRadialPosition: 'center', gradientSpeed: 16 }),
    fonts('Serious Shanns Bundled', 'Serious Shanns Bundled', 'Recursive Mono Csl St Bundled', 300, { display: 0.4 }),
    { ...CALM, simpleNoiseEnabled: true, simpleNoiseAmount: 14 },
    { tabRadius: 8, buttonRadius: 8 },
  ),
  'v3-aurora-grid': preset(
    shell('#07111a', '#0d1a26', '#1f3d55', '#e0f2ff', '#86aac4', '#38e8b0', '#84f1cf'),
    term('#07111a', '#e0f2ff', '#38e8b0', '#0f1f2c #ff5f8f #38e8b0 #c8f060 #38a8ff #a070ff #38e0f0 #d0e8f8 #3f5f78 #ff8fb1 #7ff0cb #dcf594 #78c4ff #bf9cff #78eaf5 #f0faff', { gradientAnimation: true, gradientType: 'linear', gradientAngle: 20, gradientColors: ['#07111a', '#0c3a3a', '#1a2f5a', '#2a1a4a', '#07111a'], gradientSpeed: 22 }),
    fonts('Recursive Sans Lnr St Bundled', 'Recursive Sans Csl St Bundled', 'Jet Brains Mono Bundled', 300),
    CALM,
  ),
  'v3-copper-cinder': preset(
    shell('#140d0a', '#1f1510', '#553626', '#fbe6da', '#c79a85', '#e8804a', '#f2ab85'),
    term('#140d0a', '#fbe6da', '#e8804a', '#2b1d16 #e84a3a #b0b04a #e8a03a #b07a5a #c86a7a #7ab09a #f0d6c6 #6f4e3e #f07a6a #cccc7a #f2bf72 #cca088 #dc98a4 #a2ccbb #fff4ec', { gradientAnimation: true, gradientType: 'linear', gradientAngle: 150, gradientSpeed: 20 }),
    fonts('Roboto Bundled', 'Serious Shanns Bundled', 'Commit Mono Bundled', 400),
    CALM,
  ),
  'v3-vapor-orbit': preset(
    shell('#120a1e', '#1c102c', '#48286e', '#f8ecff', '#c2a0dc', '#ff71ce', '#ffa8e0'),
    term('#120a1e', '#f8ecff', '#01cdfe', '#20142e #ff71ce #05ffa1 #fffb96 #01cdfe #b967ff #7af7f7 #f0e0fa #5a427a #ff9fdd #6affc4 #fffcbc #6ae0fe #d1a0ff #aafafa #ffffff', { gradientAnimation: true, gradientType: 'conic', gradientRadialPosition: 'bottom', gradientColors: ['#120a1e', '#3a1450', '#14365a', '#4a1440', '#120a1e'], gradientSpeed: 12 }),
    fonts('Space Grotesk', 'Orbitron', 'Monoisome Bundled', 400),
    { ...CALM, scanlinesEnabled: true, scanlinesStrength: 18, hsyncEnabled: true, hsyncShiftRange: 8 },
    { tabRadius: 10, buttonRadius: 10 },
  ),
  'v3-deep-reef': preset(
    shell('#04141a', '#0a1f27', '#18414f', '#d8f1f5', '#80aab5', '#2fb8d0', '#76d1e0'),
    term('#04141a', '#d8f1f5', '#76d1e0', '#0d252e #ff7a6a #3fd0a0 #ffd06a #3fa0e0 #c08ae8 #2fc8d8 #c8e6ec #3d6470 #ffa598 #7fe0c0 #ffe09a #7fc0ec #d6b4f0 #76dce6 #f0fbfd'),
    fonts('Roboto Bundled', 'Recursive Sans Lnr St Bundled', 'Fira Code Bundled', 400),
    CALM,
  ),
  'v3-paper-flare': preset(
    shell('#fbf7ef', '#f1eadc', '#cfc3aa', '#241f18', '#625846', '#c0401a', '#952f12'),
    term('#fbf7ef', '#241f18', '#c0401a', '#312a21 #c0401a #4a7a1a #8a5c00 #1f5aa8 #a03a8a #0f7272 #b5aa94 #6b6150 #96300f #375c12 #684400 #164383 #7c2c6b #0a5656 #fffcf6', { useGradient: false }),
    fonts('Serious Shanns Bundled', 'Recursive Sans Csl St Bundled', 'Recursive Mono Lnr St Bundled', 300),
    CALM,
    { light: true },
  ),
  'v5-obsidian-reactor': preset(
    shell('#050608', '#0c0e12', '#2a2f3a', '#eef2ff', '#9aa2b8', '#39ff14', '#8aff73'),
    term('#050608', '#eef2ff', '#39ff14', '#12151c #ff3131 #39ff14 #fff014 #1491ff #c814ff #14fff0 #e2e6f2 #4a5064 #ff7070 #7fff66 #fff566 #66b8ff #dc66ff #66fff6 #ffffff', { gradientAnimation: true, gradientType: 'repeating-radial', gradientRadialShape: 'circle', gradientRadialPosition: 'center', gradientSpeed: 3 }),
    fonts('Orbitron', 'Orbitron', 'Symbols Nerd Font Mono Bundled', 400),
    { staticEnabled: true, staticIntensity: 60, hsyncEnabled: true, hsyncShiftRange: 20, hsyncSpeed: 36, scanlinesEnabled: true, scanlinesStrength: 30, tvNoiseEnabled: true, tvNoiseAmount: 30, rowBandingEnabled: true, rowBandingColor: '#39ff14', rowBandingOpacity: 7 },
    { statusBar: '#0f2a0a' },
  ),
  'v5-golden-hour': preset(
    shell('#1a1108', '#24180c', '#5e4220', '#fff0dc', '#caa57c', '#ffb347', '#ffcf8a'),
    term('#1a1108', '#fff0dc', '#ffb347', '#2c1f12 #ff6f4f #b8c95f #ffb347 #7f9fe0 #e58fb0 #6fc0b0 #f5e2ca #70553a #ff9a82 #d0db8f #ffca7f #a5bceb #eeb2c9 #9bd4c9 #fffaf2', { gradientAnimation: true, gradientType: 'linear', gradientAngle: 165, gradientColors: ['#1a1108', '#3a2210', '#5a3414', '#2a1a2a', '#1a1108'], gradientSpeed: 30 }),
    fonts('Serious Shanns Bundled', 'Recursive Sans Csl St Bundled', 'Recursive Mono Csl St Bundled', 300),
    CALM,
  ),
  'v5-void-blossom': preset(
    shell('#08060d', '#110d1a', '#33284a', '#f2eaff', '#a898c4', '#ff8fc7', '#ffbadd'),
    term('#08060d', '#f2eaff', '#ff8fc7', '#16121f #ff6f91 #8fe3a8 #f5d27a #8fa8ff #ff8fc7 #7fe0e8 #e8e0f5 #51466a #ff9fb4 #b4edc6 #f8e1a6 #b4c5ff #ffbadd #a9eaef #ffffff', { gradientAnimation: true, gradientType: 'radial', gradientRadialShape: 'ellipse', gradientRadialPosition: 'bottom right', gradientSpeed: 26 }),
    fonts('Serious Shanns Bundled', 'Serious Shanns Bundled', 'Monoisome Bundled', 400),
    { ...CALM, simpleNoiseIdleEnabled: true, simpleNoiseIdleAmount: 30 },
  ),
};
