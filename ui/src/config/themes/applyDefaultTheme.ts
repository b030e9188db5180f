// A fresh configuration takes the look of the default house theme.

import { deepCopy } from '../../lib/merge';
import type { AppConfig, ThemeApplySection } from '../types';
import { DEFAULT_HOUSE_THEME, DEFAULT_HOUSE_THEME_ID } from './defaultHouseTheme';
import type { CustomThemeFile } from './documents';

export const ALL_THEME_APPLY_SECTIONS: readonly ThemeApplySection[] = ['app', 'terminal', 'fonts', 'gradient', 'effects'];

/** The configuration with the default house theme applied; unchanged when that theme is missing. */
export function applyDefaultTheme(
  config: AppConfig,
  themes: readonly CustomThemeFile[] = DEFAULT_HOUSE_THEME ? [DEFAULT_HOUSE_THEME] : [],
): AppConfig {
  const doc = themes.find((theme) => theme.metadata.id === DEFAULT_HOUSE_THEME_ID);
  if (!doc) return config;
  return {
    ...config,
    theme: {
      ...config.theme,
      mode: doc.theme.mode,
      app: deepCopy(doc.theme.app),
      terminal: deepCopy(doc.theme.terminal),
      typography: deepCopy(doc.theme.typography),
      presetState: {
        ...config.theme.presetState,
        activeBundlePresetId: null,
        activeCustomThemeId: DEFAULT_HOUSE_THEME_ID,
        lastAppliedTarget: 'custom',
        lastAppliedSections: [...ALL_THEME_APPLY_SECTIONS],
      },
    },
    effects: deepCopy(doc.effects),
  };
}
