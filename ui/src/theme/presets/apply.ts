// Applying a built-in preset: its patch goes through the apply scope like any theme.

import type { DeepPartial, EffectsSettings, AppChromeTheme, TypographySettings } from '../../config/types';
import { applyThemeWithScope, type ThemeApplyActions, type ThemeApplyScope } from '../applyScope';
import { presetPatchOf } from './patch';

/** Applies the preset's patch with the scope; answers whether anything was applied. */
export function applyBuiltInPreset(
  id: string,
  scope: ThemeApplyScope,
  actions: ThemeApplyActions,
  googleFontsEnabled: boolean,
): boolean {
  const patch = presetPatchOf(id);
  if (!patch) return false;
  return applyThemeWithScope(
    {
      app: patch.app as DeepPartial<AppChromeTheme> as Partial<AppChromeTheme> | undefined,
      terminal: patch.terminal,
      typography: patch.typography as Partial<TypographySettings> | undefined,
      effects: patch.effects as Partial<EffectsSettings> | undefined,
      activeBundlePresetId: id,
      activeCustomThemeId: null,
    },
    scope,
    actions,
    googleFontsEnabled,
  );
}
