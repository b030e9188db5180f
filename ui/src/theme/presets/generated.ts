// The generated presets: each written as one compact theme form and expanded into a
// full theme patch by the same rules.

import { fontFamilyOf, type DefaultStackKind } from '../../config/fonts/catalogue';
import type { TypographyZone } from '../../config/types';
import { sizedChrome } from './chrome';
import { ansiFromList } from './gogh';
import { mix, rgba } from './colour';
import type { CompactThemeSpec, ThemePatch } from './types';

type Spec = Omit<CompactThemeSpec, 'name'>;

/** "v5-carbon-ember" → "v5-carbon ember": the id with its last hyphen as a blank. */
export function nameFromId(id: string): string {
  const at = id.lastIndexOf('-');
  return at < 0 ? id : `${id.slice(0, at)} ${id.slice(at + 1)}`;
}

const shell = (
  background: string,
  backgroundSecondary: string,
  border: string,
  textMain: string,
  textDim: string,
  accent: string,
  accentHover: string,
): CompactThemeSpec['shell'] => ({ background, backgroundSecondary, border, textMain, textDim, accent, accentHover });

/** The eight base colours, black to white. */
const base = (text: string): CompactThemeSpec['ansi'] => {
  const [black, red, green, yellow, blue, magenta, cyan, white] = text.trim().split(/\s+/) as [string, string, string, string, string, string, string, string];
  return { black, red, green, yellow, blue, magenta, cyan, white };
};

const SPECS: readonly Spec[] = [
  {
    id: 'v5-carbon-ember',
    mood: 'practical',
    description: 'Carbon-black workbench warmed by an ember-orange accent and cream text.',
    shell: shell('#0d0b0a', '#171311', '#4e3528', '#f3e7db', '#b18c74', '#ff7b47', '#ffb089'),
    uiFont: 'Roboto Bundled',
    displayFont: 'Commit Mono Bundled',
    // As designed: not a catalogue name, so the terminal falls to the mono default stack.
    terminalFont: 'JetBrains Mono Bundled',
    gradientType: 'linear',
    gradientAngle: 136,
    ansi: base('#221815 #e95c43 #88b35a #d8a546 #5b88d9 #b26fd9 #5fb8b0 #ece1d5'),
  },
  {
    id: 'v5-signal-mint',
    mood: 'stylized',
    description: 'Deep green console with a mint signal accent and a slow radial glow.',
    shell: shell('#07130f', '#0d1f19', '#24523f', '#dcf7ec', '#86b8a3', '#3ee6a8', '#8bf2cb'),
    uiFont: 'Recursive Sans Lnr St Bundled',
    displayFont: 'Recursive Sans Csl St Bundled',
    terminalFont: 'Recursive Mono Lnr St Bundled',
    gradientType: 'radial',
    gradientRadialShape: 'ellipse',
    gradientRadialPosition: 'bottom',
    gradientSpeed: 18,
    ansi: base('#10241c #f06a6a #3ee6a8 #e3c65a #5aa7f0 #c684f0 #4fd9d0 #d5efe4'),
  },
  {
    id: 'v5-cobalt-night',
    mood: 'practical',
    description: 'Cobalt night-shift palette: navy panels, sky-blue accent, quiet gradient.',
    shell: shell('#0a1020', '#111a30', '#2a3d66', '#e1e8f7', '#8e9dc0', '#4d8dff', '#8db6ff'),
    uiFont: 'Roboto Bundled',
    displayFont: 'Recursive Sans Lnr St Bundled',
    terminalFont: 'Jet Brains Mono Bundled',
    gradientType: 'linear',
    gradientAngle: 160,
    ansi: base('#161f36 #f0666f #7ccf7a #e8c05c #4d8dff #b68cf5 #4cc3e0 #dfe6f5'),
  },
  {
    id: 'v5-lilac-forge',
    mood: 'stylized',
    description: 'Lilac sparks over a dark violet anvil, with a conic sweep behind the terminal.',
    shell: shell('#140f1c', '#1e1629', '#4a3866', '#efe6fa', '#a994c4', '#b98cff', '#d7bcff'),
    uiFont: 'Serious Shanns Bundled',
    displayFont: 'Recursive Sans Csl St Bundled',
    terminalFont: 'Monoisome Bundled',
    gradientType: 'conic',
    gradientRadialPosition: 'top left',
    gradientSpeed: 22,
    ansi: base('#231a30 #f2668f #7fd79a #e9c46a #7b9cff #b98cff #5fcfe0 #e8def5'),
  },
  {
    id: 'v5-polar-brass',
    mood: 'practical',
    description: 'Light polar paper with brass accents; calm enough for a whole day.',
    lightTheme: true,
    shell: shell('#f4f6f8', '#e8ecf0', '#b9c2cc', '#1c232b', '#56616d', '#8a6212', '#6b4a08'),
    uiFont: 'Roboto Bundled',
    displayFont: 'Recursive Sans Lnr St Bundled',
    terminalFont: 'Commit Mono Bundled',
    gradientType: 'linear',
    gradientAngle: 100,
    ansi: base('#2b3138 #b3261e #2e7d32 #8a6212 #1f5fbf #8e3aa6 #0f7480 #9aa3ad'),
  },
  {
    id: 'v5-ruby-oxide',
    mood: 'stylized',
    description: 'Oxidised ruby reds on near-black iron, lit from one corner.',
    shell: shell('#150a0b', '#221112', '#5a2a2d', '#f6e3e3', '#bf8e8f', '#ff5a66', '#ff98a0'),
    uiFont: 'Roboto Bundled',
    displayFont: 'Serious Shanns Bundled',
    terminalFont: 'Fira Code Bundled',
    gradientType: 'radial',
    gradientRadialShape: 'circle',
    gradientRadialPosition: 'top right',
    ansi: base('#2a1517 #ff5a66 #8cc46f #e8b454 #6d94e8 #d57ad8 #5cc2c4 #ecdcdc'),
  },
  {
    id: 'v5-marina-slate',
    mood: 'practical',
    description: 'Slate harbour greys with a marina-teal accent.',
    shell: shell('#101619', '#172025', '#31444d', '#e2ecef', '#8ea3ab', '#2fb7c4', '#7dd6de'),
    uiFont: 'Recursive Sans Lnr St Bundled',
    displayFont: 'Recursive Sans Lnr St Bundled',
    terminalFont: 'i A Writer Mono S Bundled',
    gradientType: 'linear',
    gradientAngle: 200,
    ansi: base('#1c262b #ec6a5e #86c47a #dbb85c #5b9be0 #b989dd #2fb7c4 #dae4e7'),
  },
  {
    id: 'v5-acid-plum',
    mood: 'chaotic',
    description: 'Acid green against bruised plum, spinning fast, with scanlines for good measure.',
    shell: shell('#170a1d', '#24102d', '#5d2a70', '#f4e8f8', '#c196d1', '#b6ff3b', '#d7ff8f'),
    uiFont: 'Space Grotesk',
    displayFont: 'Orbitron',
    terminalFont: 'Daddy Time Mono Bundled',
    gradientType: 'repeating-conic',
    gradientRadialPosition: 'center',
    gradientSpeed: 6,
    ansi: base('#2b1434 #ff4f8b #b6ff3b #ffd23f #6f8cff #e36bff #3ff0e0 #f1e4f6'),
    effects: { scanlinesEnabled: true, scanlinesStrength: 22, scanlinesPeriod: 3 },
  },
  {
    id: 'v5-seagrass-paper',
    mood: 'practical',
    description: 'Warm paper with seagrass greens: a light theme for long reading.',
    lightTheme: true,
    shell: shell('#f6f4ec', '#ebe8dc', '#c2bea9', '#1f2a24', '#55635a', '#2d7a5a', '#1f5c43'),
    uiFont: 'Recursive Sans Lnr St Bundled',
    displayFont: 'Recursive Sans Csl St Bundled',
    terminalFont: 'i A Writer Mono S Bundled',
    gradientType: 'linear',
    gradientAngle: 170,
    ansi: base('#29332d #b0302a #2d7a5a #866414 #275fa6 #8a3f93 #16707a #8f968c'),
  },
  {
    id: 'v5-blueprint-sun',
    mood: 'practical',
    description: 'Blueprint blue with a sun-yellow pencil accent.',
    shell: shell('#0b1a33', '#112444', '#2d4d80', '#e6eefc', '#93a9cf', '#ffc53d', '#ffdd85'),
    uiFont: 'Roboto Bundled',
    displayFont: 'Recursive Sans Lnr St Bundled',
    terminalFont: 'Recursive Mono Lnr St Bundled',
    gradientType: 'linear',
    gradientAngle: 135,
    ansi: base('#15294d #ff6b6b #7bd88f #ffc53d #5ca8ff #c38fff #5fd4e6 #e2eaf8'),
  },
  {
    id: 'v5-sandstone-code',
    mood: 'practical',
    description: 'Sandstone light theme with terracotta and desert-sage accents.',
    lightTheme: true,
    shell: shell('#f3ece0', '#e8dfcf', '#c4b59b', '#2a2118', '#64553f', '#a34a24', '#7f3819'),
    uiFont: 'Roboto Bundled',
    displayFont: 'Serious Shanns Bundled',
    terminalFont: 'Commit Mono Bundled',
    gradientType: 'radial',
    gradientRadialShape: 'ellipse',
    gradientRadialPosition: 'top',
    ansi: base('#3a2f24 #a8321f #4f7a2c #8a5f0f #2f5f9e #8c3f7c #2a7270 #9b8e7a'),
  },
  {
    id: 'v5-glacier-ink',
    mood: 'practical',
    description: 'Glacier-blue ink on a deep, cold night background.',
    shell: shell('#0a1216', '#101c22', '#2a414c', '#e4f2f6', '#8fb0bb', '#6cc8e8', '#a9e0f2'),
    uiFont: 'Recursive Sans Lnr St Bundled',
    displayFont: 'Roboto Bundled',
    terminalFont: 'Jet Brains Mono Bundled',
    gradientType: 'linear',
    gradientAngle: 190,
    ansi: base('#15232a #ef7a7a #8fd19e #e6cf7a #6cc8e8 #b9a1f0 #7fe0e0 #dcecf1'),
  },
  {
    id: 'v5-cinder-bloom',
    mood: 'stylized',
    description: 'Rose blooms rising out of grey cinders, in slow radial waves.',
    shell: shell('#141112', '#1f1a1c', '#4b3a40', '#f2e6ea', '#b39aa3', '#ff6fa5', '#ffa8c9'),
    uiFont: 'Serious Shanns Bundled',
    displayFont: 'Serious Shanns Bundled',
    terminalFont: 'Recursive Mono Csl St Bundled',
    gradientType: 'repeating-radial',
    gradientRadialShape: 'circle',
    gradientRadialPosition: 'bottom',
    gradientSpeed: 26,
    ansi: base('#262022 #ff6f7f #9acb78 #e8bd62 #7a9cf0 #ff6fa5 #66c9c6 #ebdde2'),
  },
  {
    id: 'v5-orchard-nocturne',
    mood: 'practical',
    description: 'Night orchard greens with an apple-red accent.',
    shell: shell('#0e130d', '#161d14', '#34442f', '#e8f0e2', '#98aa8e', '#e8584f', '#f2918b'),
    uiFont: 'Roboto Bundled',
    displayFont: 'Recursive Sans Csl St Bundled',
    terminalFont: 'monof55 Bundled',
    gradientType: 'linear',
    gradientAngle: 150,
    ansi: base('#1c2519 #e8584f #8fcf6a #e0bd55 #6d9be3 #c184d6 #63c2b0 #e0e8da'),
  },
  {
    id: 'v5-teal-velour',
    mood: 'stylized',
    description: 'Plush teal velour with gold stitching.',
    shell: shell('#071618', '#0d2326', '#1f4f55', '#e0f4f3', '#86b5b3', '#e3b341', '#f0d384'),
    uiFont: 'Recursive Sans Csl St Bundled',
    displayFont: 'Serious Shanns Bundled',
    terminalFont: 'Recursive Mono Csl St Bundled',
    gradientType: 'radial',
    gradientRadialShape: 'ellipse',
    gradientRadialPosition: 'center',
    ansi: base('#112a2d #f0727a #7fd39a #e3b341 #5fa4e8 #c68ee0 #3fd0c9 #d8efee'),
  },
  {
    id: 'v5-lantern-clay',
    mood: 'practical',
    description: 'Clay-brown evening room lit by a paper lantern.',
    shell: shell('#17110d', '#221a14', '#4f3c2d', '#f4e9de', '#b89c84', '#f0a04b', '#f6c68f'),
    uiFont: 'Roboto Bundled',
    displayFont: 'Recursive Sans Lnr St Bundled',
    terminalFont: 'Daddy Time Mono Bundled',
    gradientType: 'linear',
    gradientAngle: 125,
    ansi: base('#2a2019 #e8664f #9cc26a #f0a04b #6f96d8 #c787c9 #6bbfae #ece0d3'),
  },
  {
    id: 'v5-mercury-moss',
    mood: 'practical',
    description: 'Mercury greys with a soft moss accent.',
    shell: shell('#121413', '#1a1d1b', '#3a403c', '#e7ebe8', '#969f99', '#8fc36b', '#b9dc9e'),
    uiFont: 'Recursive Sans Lnr St Bundled',
    displayFont: 'Roboto Bundled',
    terminalFont: 'Fira Code Bundled',
    gradientType: 'linear',
    gradientAngle: 180,
    ansi: base('#1f2321 #e36d64 #8fc36b #dcc064 #6c9ad8 #bb8ad0 #62bfb5 #dde2de'),
  },
  {
    id: 'v5-sky-punch',
    mood: 'stylized',
    description: 'Sky blue punched with hot pink, drifting on a repeating linear sweep.',
    shell: shell('#0b1322', '#111c31', '#2c4470', '#e8f0ff', '#93a7cc', '#ff4fa3', '#ff94c6'),
    uiFont: 'Recursive Sans Csl St Bundled',
    displayFont: 'Recursive Sans Csl St Bundled',
    terminalFont: 'Commit Mono Bundled',
    gradientType: 'repeating-linear',
    gradientAngle: 115,
    gradientSpeed: 20,
    ansi: base('#17233b #ff5f7a #6ee08f #ffd15c #4fb3ff #ff4fa3 #4fe0f0 #e4ecfb'),
  },
  {
    id: 'v5-aubergine-lab',
    mood: 'stylized',
    description: 'Aubergine lab coat, chartreuse reagents and a radial glow.',
    shell: shell('#160d18', '#221425', '#4f3054', '#f3e6f4', '#b596b9', '#c3e34f', '#dcf090'),
    uiFont: 'Roboto Bundled',
    displayFont: 'Recursive Sans Csl St Bundled',
    terminalFont: 'i A Writer Mono S Bundled',
    gradientType: 'radial',
    gradientRadialShape: 'circle',
    gradientRadialPosition: 'bottom left',
    ansi: base('#2a1a2d #f2657a #c3e34f #eac35a #7d98ee #d680e0 #5ed3cd #ecdeee'),
  },
  {
    id: 'v5-harbor-flame',
    mood: 'stylized',
    description: 'Harbour-night blue with a signal-flame orange accent.',
    shell: shell('#0a1119', '#111b26', '#2b4156', '#e5eef7', '#8ea4ba', '#ff7a2f', '#ffae7a'),
    uiFont: 'Recursive Sans Lnr St Bundled',
    displayFont: 'Serious Shanns Bundled',
    terminalFont: 'Monoisome Bundled',
    gradientType: 'conic',
    gradientRadialPosition: 'bottom right',
    ansi: base('#152230 #ff6a55 #7cc98a #f0c05a #5b9ae6 #c08ae2 #4fc6d6 #dfe8f2'),
  },
  {
    id: 'v5-citadel-ice',
    mood: 'practical',
    description: 'Ice-white citadel stone under a steel-blue winter sky.',
    shell: shell('#0f141b', '#161d27', '#354456', '#e9f0f8', '#98a8bb', '#8fb8ff', '#c2d8ff'),
    uiFont: 'Roboto Bundled',
    displayFont: 'Recursive Sans Lnr St Bundled',
    terminalFont: 'Jet Brains Mono Bundled',
    gradientType: 'linear',
    gradientAngle: 165,
    ansi: base('#1c2430 #f07178 #8fd49a #e8ca72 #8fb8ff #c4a2f5 #7fd3e6 #e3eaf3'),
  },
  {
    id: 'v5-bonsai-ink',
    mood: 'practical',
    description: 'Sumi ink and bonsai green, plain and restful.',
    shell: shell('#111210', '#191b18', '#3a3e37', '#ebeee6', '#9ca396', '#7fb069', '#afd19f'),
    uiFont: 'Recursive Sans Lnr St Bundled',
    displayFont: 'Recursive Sans Lnr St Bundled',
    terminalFont: 'Recursive Mono Lnr St Bundled',
    gradientType: 'linear',
    gradientAngle: 110,
    ansi: base('#1e201c #de6b5f #7fb069 #d9b85e #6e98d2 #b789c9 #67b8aa #e2e6dc'),
  },
  {
    id: 'v5-ceramic-punch',
    mood: 'stylized',
    description: 'Glazed white ceramic with punchy cobalt and coral brushwork.',
    lightTheme: true,
    shell: shell('#f7f7f4', '#ecece6', '#c3c3b8', '#1d1f24', '#585b63', '#1f4fd1', '#163a9c'),
    uiFont: 'Serious Shanns Bundled',
    displayFont: 'Recursive Sans Csl St Bundled',
    terminalFont: 'Monoisome Bundled',
    gradientType: 'radial',
    gradientRadialShape: 'ellipse',
    gradientRadialPosition: 'top left',
    ansi: base('#2a2c31 #c4372b #2f7d3b #8a6300 #1f4fd1 #a13aa0 #0f7585 #8d8f94'),
  },
  {
    id: 'v5-oxide-lantern',
    mood: 'stylized',
    description: 'Rusted oxide metal glowing around a green lantern flame.',
    shell: shell('#15100c', '#211812', '#523b2a', '#f5e8dc', '#bd9a80', '#55d38a', '#97e6b6'),
    uiFont: 'Roboto Bundled',
    displayFont: 'Serious Shanns Bundled',
    terminalFont: 'monof56 Bundled',
    gradientType: 'repeating-radial',
    gradientRadialShape: 'circle',
    gradientRadialPosition: 'center',
    gradientSpeed: 30,
    ansi: base('#2a1f18 #ec6a4c #55d38a #e6b450 #6c95de #c985c8 #5fc4b8 #ecdfd2'),
  },
];

/** The 24 generated presets' compact theme forms, in catalogue order. */
export const COMPACT_THEME_SPECS: readonly CompactThemeSpec[] = SPECS.map((spec) => ({ ...spec, name: nameFromId(spec.id) }));

const DARK_BRIGHT = [0.34, 0.26, 0.26, 0.24, 0.24, 0.24, 0.22, 0.14];
const LIGHT_BRIGHT = [0.24, 0.32, 0.32, 0.34, 0.3, 0.3, 0.3, 0.14];

function zone(font: string, kind: DefaultStackKind): Partial<TypographyZone> {
  return { fontFamily: fontFamilyOf(font, kind), googleFont: font, fontWeight: 400 };
}

/** The full theme patch of a compact theme form. */
export function expandCompactSpec(spec: CompactThemeSpec): ThemePatch {
  const L = spec.lightTheme === true;
  const { background: B, backgroundSecondary: S, accent: A } = spec.shell;
  const N = mix(S, B, L ? 0.28 : 0.46);
  const R = mix(N, A, L ? 0.16 : 0.24);
  const Si = mix(S, B, L ? 0.14 : 0.18);
  const I = mix(S, A, L ? 0.12 : 0.18);
  const Lo = mix(B, A, L ? 0.08 : 0.16);
  const baseColours = [spec.ansi.black, spec.ansi.red, spec.ansi.green, spec.ansi.yellow, spec.ansi.blue, spec.ansi.magenta, spec.ansi.cyan, spec.ansi.white];
  const brights = baseColours.map((colour, i) =>
    L ? mix(colour, '#000000', LIGHT_BRIGHT[i]!) : mix(colour, '#ffffff', DARK_BRIGHT[i]!),
  );
  const terminal: ThemePatch['terminal'] = {
    background: B,
    foreground: spec.shell.textMain,
    cursor: spec.shell.textMain,
    cursorAccent: B,
    selectionBackground: mix(A, B, L ? 0.76 : 0.58),
    useGradient: true,
    gradientAnimation: spec.gradientAnimation ?? (spec.mood === 'stylized' || spec.mood === 'chaotic'),
    gradientType: spec.gradientType,
    gradientAngle: spec.gradientAngle ?? 120,
    gradientSpeed: spec.gradientSpeed ?? 14,
    gradientColors: [
      B,
      mix(S, A, L ? 0.18 : 0.12),
      mix(mix(spec.ansi.blue, spec.ansi.magenta, 0.5), S, L ? 0.56 : 0.4),
      mix(A, B, L ? 0.46 : 0.34),
      S,
    ],
    ansiColors: ansiFromList([...baseColours, ...brights]),
  };
  if (spec.gradientRadialShape !== undefined) terminal.gradientRadialShape = spec.gradientRadialShape;
  if (spec.gradientRadialPosition !== undefined) terminal.gradientRadialPosition = spec.gradientRadialPosition;
  const patch: ThemePatch = {
    app: sizedChrome({
      shell: { ...spec.shell, shadowColor: L ? 'rgba(20, 24, 30, 0.12)' : 'rgba(0, 0, 0, 0.58)' },
      tabs: {
        background: S,
        idleBackground: Si,
        activeBackground: B,
        hoverBackground: I,
        activeBorder: A,
        textActive: spec.shell.textMain,
        textIdle: spec.shell.textDim,
      },
      panel: { background: S, headerBackground: Si, buttonBackground: N, buttonHover: R, widthAccent: A },
      assistant: { background: B, headerBackground: S, buttonBackground: N, buttonHover: R, widthAccent: A },
      statusBar: { background: Lo, text: spec.shell.textMain, accent: spec.shell.accentHover, border: spec.shell.border },
      controls: { inputBorder: spec.shell.border, inputBackground: N, focusRing: rgba(A, L ? 0.18 : 0.22) },
    }),
    typography: {
      shell: zone(spec.uiFont, 'ui'),
      settings: zone(spec.uiFont, 'ui'),
      assistant: zone(spec.uiFont, 'ui'),
      tabs: zone(spec.displayFont, 'display'),
      presetDock: zone(spec.displayFont, 'display'),
      statusBar: { ...zone(spec.displayFont, 'display'), textTransform: 'none' },
      terminal: { fontFamily: fontFamilyOf(spec.terminalFont, 'mono'), googleFont: spec.terminalFont, fontWeight: 400 },
    },
    terminal,
  };
  if (spec.effects) patch.effects = { ...spec.effects };
  return patch;
}

const BY_ID = new Map(COMPACT_THEME_SPECS.map((spec) => [spec.id, spec]));

export function findCompactSpec(id: string): CompactThemeSpec | undefined {
  return BY_ID.get(id);
}
