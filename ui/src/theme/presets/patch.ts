// The theme patch of a preset id, computed when it is applied: its base patch (written,
// generated or converted from Gogh), the typography fix-up, and the terminal record derived
// from the shell colours beneath the patch's own.

import type { TerminalTheme } from '../../config/types';
import { fontFamilyOf, webFontNameOf } from '../../config/fonts/catalogue';
import { UI_TYPOGRAPHY_ZONES } from '../../config/fonts/mapping';
import { mix } from './colour';
import { findBuiltInPreset, presetPosition } from './catalogue';
import { expandCompactSpec, findCompactSpec } from './generated';
import { convertGoghScheme, findGoghEntry, gradientAngleAt } from './gogh';
import { HAND_TUNED_PATCHES } from './handTuned';
import type { PresetMood, ThemePatch } from './types';

/** The patch before the fix-ups: written, else generated, else converted; none for any other id. */
export function basePatchOf(id: string): ThemePatch | null {
  if (Object.prototype.hasOwnProperty.call(HAND_TUNED_PATCHES, id)) return structuredClone(HAND_TUNED_PATCHES[id]!);
  const spec = findCompactSpec(id);
  if (spec) return expandCompactSpec(spec);
  const gogh = findGoghEntry(id);
  if (gogh) return convertGoghScheme(gogh.scheme);
  return null;
}

function fixZone<T extends { fontFamily?: string; googleFont?: string }>(zone: T, kind: 'ui' | 'mono'): T {
  const name = typeof zone.googleFont === 'string' ? zone.googleFont : '';
  const fixed = { ...zone, googleFont: webFontNameOf(name) };
  if (typeof zone.fontFamily !== 'string' || zone.fontFamily === '') fixed.fontFamily = fontFamilyOf(name, kind);
  return fixed;
}

/** Each zone's `googleFont` becomes its web-font name; a zone without a stack gets its font's. */
export function fixTypography(typography: NonNullable<ThemePatch['typography']>): NonNullable<ThemePatch['typography']> {
  const result: NonNullable<ThemePatch['typography']> = { ...typography };
  for (const zone of UI_TYPOGRAPHY_ZONES) {
    const value = typography[zone];
    if (value) result[zone] = fixZone(value, 'ui');
  }
  if (typography.terminal) result.terminal = fixZone(typography.terminal, 'mono');
  return result;
}

/** The terminal record every preset starts from, drawn from its shell colours, mood and place. */
export function derivedTerminalRecord(patch: ThemePatch, mood: PresetMood, position: number): Partial<TerminalTheme> {
  const shell = patch.app?.shell ?? {};
  const B = shell.background ?? '#1e1e1e';
  const S = shell.backgroundSecondary ?? B;
  const A = shell.accent ?? '#007acc';
  const H = shell.accentHover ?? A;
  const T = shell.textMain ?? '#cccccc';
  const practical = mood === 'practical';
  const stylized = mood === 'stylized';
  return {
    background: B,
    foreground: T,
    cursor: T,
    selectionBackground: mix(A, B, 0.68),
    useGradient: true,
    gradientAnimation: mood === 'novelty' || mood === 'chaotic',
    gradientStart: B,
    gradientEnd: mix(S, B, practical ? 0.28 : 0.12),
    gradientColorC: mix(A, B, practical ? 0.82 : stylized ? 0.64 : 0.5),
    gradientColorD: mix(H, S, practical ? 0.92 : stylized ? 0.72 : 0.56),
    gradientAngle: gradientAngleAt(position),
  };
}

/** The patch applying a preset lays over the theme; null for an id without one. */
export function presetPatchOf(id: string): ThemePatch | null {
  const base = basePatchOf(id);
  if (!base) return null;
  const patch: ThemePatch = { ...base };
  if (base.typography) patch.typography = fixTypography(base.typography);
  const mood = findBuiltInPreset(id)?.mood ?? 'practical';
  const terminal: Partial<TerminalTheme> = { ...derivedTerminalRecord(base, mood, presetPosition(id)), ...base.terminal };
  const terminalZone = patch.typography?.terminal;
  if (terminalZone) {
    for (const key of ['fontFamily', 'fontWeight', 'googleFont'] as const) {
      if (terminalZone[key] !== undefined) (terminal as Record<string, unknown>)[key] = terminalZone[key];
    }
  }
  patch.terminal = terminal;
  return patch;
}
