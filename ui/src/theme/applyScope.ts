// Applying a theme with a scope: which parts of the appearance an apply changes.

import type {
  AppChromeTheme,
  EffectsSettings,
  TerminalTheme,
  ThemeApplySection,
  ThemeApplyTarget,
  ThemeMode,
  ThemePresetState,
  ThemeSettings,
  TypographySettings,
  DeepPartial,
} from '../config/types';
import { mapTerminalToBuiltInFont, mapZoneToBuiltInFont, UI_TYPOGRAPHY_ZONES } from '../config/fonts/mapping';
import { ALL_THEME_APPLY_SECTIONS } from '../config/themes/applyDefaultTheme';
import { withSafeAppColours, withSafeEffectColours, withSafeTerminalColours } from './pageTheme';

export type ThemeApplyScope = Record<ThemeApplySection, boolean>;

export const THEME_APPLY_SCOPE_LABELS: Readonly<Record<ThemeApplySection, string>> = {
  app: 'App chrome',
  terminal: 'Terminal colors',
  fonts: 'Fonts',
  gradient: 'Gradients',
  effects: 'Special effects',
};

export const GRADIENT_KEYS = [
  'useGradient',
  'gradientAnimation',
  'gradientType',
  'gradientColors',
  'gradientStart',
  'gradientEnd',
  'gradientColorC',
  'gradientColorD',
  'gradientAngle',
  'gradientSpeed',
  'gradientRadialShape',
  'gradientRadialPosition',
] as const;

export const TERMINAL_FONT_KEYS = ['fontFamily', 'fontSize', 'fontWeight', 'googleFont'] as const;

export function fullThemeApplyScope(): ThemeApplyScope {
  return { app: true, terminal: true, fonts: true, gradient: true, effects: true };
}

/** The switches as the settings window starts them: from the last apply, all on when it recorded none. */
export function scopeFromLastApplied(sections: readonly string[] | null | undefined): ThemeApplyScope {
  if (!sections || sections.length === 0) return fullThemeApplyScope();
  const scope = fullThemeApplyScope();
  for (const section of ALL_THEME_APPLY_SECTIONS) scope[section] = sections.includes(section);
  return scope;
}

export function applyTargetOf(sections: readonly ThemeApplySection[]): ThemeApplyTarget {
  const key = [...sections].sort().join(',');
  switch (key) {
    case 'app':
    case 'effects':
    case 'fonts':
    case 'terminal':
      return key;
    case 'app,fonts,gradient,terminal':
      return 'both';
    default:
      return 'custom';
  }
}

export interface ThemeApplyInput {
  mode?: ThemeMode;
  app?: Partial<AppChromeTheme>;
  terminal?: Partial<TerminalTheme>;
  typography?: Partial<TypographySettings>;
  effects?: Partial<EffectsSettings>;
  activeBundlePresetId: string | null;
  activeCustomThemeId: string | null;
}

/** The configuration store's actions an apply goes through (each merges and persists). */
export interface ThemeApplyActions {
  updateTheme: (patch: DeepPartial<ThemeSettings>) => void;
  updateTerminalTheme: (patch: Partial<TerminalTheme>) => void;
  updateTerminalFontSettings: (patch: Partial<Pick<TerminalTheme, (typeof TERMINAL_FONT_KEYS)[number]>>) => void;
  updateEffects: (patch: Partial<EffectsSettings>) => void;
  updatePresetState: (patch: Partial<ThemePresetState>) => void;
}

function isEmpty(value: object | undefined): boolean {
  return !value || Object.keys(value).length === 0;
}

function pick(record: Record<string, unknown>, keep: (key: string) => boolean): Record<string, unknown> {
  return Object.fromEntries(Object.entries(record).filter(([key]) => keep(key)));
}

function mapTypographyZones(typography: Partial<TypographySettings>): Partial<TypographySettings> {
  const result: Record<string, unknown> = { ...typography };
  for (const zone of UI_TYPOGRAPHY_ZONES) {
    if (typography[zone]) result[zone] = mapZoneToBuiltInFont(typography[zone], 'ui');
  }
  if (typography.terminal) result.terminal = mapZoneToBuiltInFont(typography.terminal, 'mono');
  return result as Partial<TypographySettings>;
}

/**
 * Applies the switched-on parts of a theme; answers whether anything was applied.
 * Colours that are not plain CSS colours are left out of the apply.
 */
export function applyThemeWithScope(
  rawInput: ThemeApplyInput,
  scope: ThemeApplyScope,
  actions: ThemeApplyActions,
  googleFontsEnabled: boolean,
): boolean {
  const sections = ALL_THEME_APPLY_SECTIONS.filter((section) => scope[section]);
  if (sections.length === 0) return false;
  const input: ThemeApplyInput = {
    ...rawInput,
    app: rawInput.app && withSafeAppColours(rawInput.app),
    terminal: rawInput.terminal && withSafeTerminalColours(rawInput.terminal),
    effects: rawInput.effects && withSafeEffectColours(rawInput.effects),
  };

  const themePatch: DeepPartial<ThemeSettings> = {};
  if (scope.app) {
    if (input.mode !== undefined) themePatch.mode = input.mode;
    if (input.app && !isEmpty(input.app)) themePatch.app = input.app as DeepPartial<AppChromeTheme>;
  }
  if (scope.fonts && input.typography) {
    const typography = googleFontsEnabled ? input.typography : mapTypographyZones(input.typography);
    if (!isEmpty(typography)) themePatch.typography = typography as DeepPartial<TypographySettings>;
  }
  if (!isEmpty(themePatch)) actions.updateTheme(themePatch);

  const terminal = input.terminal as unknown as Record<string, unknown> | undefined;
  if (terminal) {
    const isGradientKey = (key: string) => (GRADIENT_KEYS as readonly string[]).includes(key);
    const isFontKey = (key: string) => (TERMINAL_FONT_KEYS as readonly string[]).includes(key);
    if (scope.terminal) {
      const colours = pick(terminal, (key) => !isGradientKey(key) && !isFontKey(key));
      if (!isEmpty(colours)) actions.updateTerminalTheme(colours);
    }
    if (scope.gradient) {
      const gradient = pick(terminal, isGradientKey);
      if (!isEmpty(gradient)) actions.updateTerminalTheme(gradient);
    }
    if (scope.fonts) {
      let fonts = pick(terminal, isFontKey);
      const setsFont = ['fontFamily', 'fontWeight', 'googleFont'].some((key) => key in fonts);
      if (!googleFontsEnabled && setsFont) fonts = pick(mapTerminalToBuiltInFont(fonts), isFontKey);
      if (!isEmpty(fonts)) actions.updateTerminalFontSettings(fonts);
    }
  }

  if (scope.effects && input.effects && !isEmpty(input.effects)) actions.updateEffects(input.effects);

  actions.updatePresetState({
    activeBundlePresetId: input.activeBundlePresetId,
    activeCustomThemeId: input.activeCustomThemeId,
    lastAppliedSections: sections,
    lastAppliedTarget: applyTargetOf(sections),
  });
  return true;
}
