// A fresh configuration takes the look of the default house theme.

import { deepCopy } from '../../lib/merge';
import type { AppConfig, ThemeApplySection } from '../types';
import { DEFAULT_HOUSE_THEME_ID, HOUSE_THEMES, findHouseTheme } from './houseThemes';
import type { CustomThemeFile } from './documents';

export const ALL_THEME_APPLY_SECTIONS: readonly ThemeApplySection[] = ['app', 'terminal', 'fonts', 'gradient', 'effects'];

/** The configuration with the default house theme applied; unchanged when that theme is missing. */
export function applyDefaultTheme(config: AppConfig, themes: readonly CustomThemeFile[] = HOUSE_THEMES): AppConfig {
  const doc = findHouseTheme(DEFAULT_HOUSE_THEME_ID, themes);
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
