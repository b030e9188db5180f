// The shapes of the built-in theme preset library.

import type {
  AnsiColors,
  AppChromeTheme,
  EffectsSettings,
  GradientRadialPosition,
  GradientRadialShape,
  GradientType,
  ShellChrome,
  TerminalTheme,
  TypographySettings,
} from '../../config/types';

export type PresetMood = 'practical' | 'stylized' | 'novelty' | 'chaotic';

export interface BuiltInThemePreset {
  id: string;
  name: string;
  description: string;
  mood: PresetMood;
  /** Gogh entries only, as the collection names it. */
  author?: string;
}

/** A partial theme: what applying a preset lays over the current one. */
export interface ThemePatch {
  app?: { [K in keyof AppChromeTheme]?: Partial<AppChromeTheme[K]> };
  terminal?: Partial<TerminalTheme>;
  typography?: { [K in keyof TypographySettings]?: Partial<TypographySettings[K]> };
  effects?: Partial<EffectsSettings>;
}

/** The eight base colours of a compact theme form. */
export type CompactAnsi = Pick<AnsiColors, 'black' | 'red' | 'green' | 'yellow' | 'blue' | 'magenta' | 'cyan' | 'white'>;

/** A generated preset's whole design: shell colours, three fonts, a gradient and eight base colours. */
export interface CompactThemeSpec {
  id: string;
  name: string;
  description: string;
  mood: PresetMood;
  shell: Omit<ShellChrome, 'shadowColor'>;
  /** Font catalogue names. */
  uiFont: string;
  displayFont: string;
  terminalFont: string;
  gradientType: GradientType;
  gradientAngle?: number;
  gradientSpeed?: number;
  gradientRadialShape?: GradientRadialShape;
  gradientRadialPosition?: GradientRadialPosition;
  gradientAnimation?: boolean;
  ansi: CompactAnsi;
  lightTheme?: boolean;
  effects?: Partial<EffectsSettings>;
}
