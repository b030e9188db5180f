// Copies the house themes into the active profile's themes folder, never over
// a document the profile already holds under the same id.

import { listCustomThemes, saveCustomTheme } from '../backend';
import { logWarn } from '../reporting/logger';
import { readThemeDocument, serializeThemeDocument, type CustomThemeFile } from '../config/themes/documents';

export interface ThemeFolderAccess {
  listCustomThemes: () => Promise<string[]>;
  saveCustomTheme: (name: string, content: string) => Promise<unknown>;
  warn: (message: string, error: unknown) => void;
}

const nativeAccess: ThemeFolderAccess = {
  listCustomThemes,
  saveCustomTheme,
  warn: (message, error) => logWarn('theme', message, error),
};

/**
 * Writes every house theme the profile lacks (all of them unless `themes` names others);
 * answers the ids written. A failure is logged as a warning and ignored, so loading goes on.
 * The house themes load only here and where they are shown, not with every window.
 */
export async function seedHouseThemes(access: Partial<ThemeFolderAccess> = {}, themes?: readonly CustomThemeFile[]): Promise<string[]> {
  const io = { ...nativeAccess, ...access };
  try {
    const shipped = themes ?? (await import('../config/themes/houseThemes')).HOUSE_THEMES;
    const present = new Set(
      (await io.listCustomThemes())
        .map((text) => readThemeDocument(text))
        .filter((doc): doc is CustomThemeFile => doc !== null)
        .map((doc) => doc.metadata.id),
    );
    const missing = shipped.filter((doc) => !present.has(doc.metadata.id));
    await Promise.all(missing.map((doc) => io.saveCustomTheme(doc.metadata.id, serializeThemeDocument(doc))));
    return missing.map((doc) => doc.metadata.id);
  } catch (error) {
    io.warn('Failed to seed bundled custom themes:', error);
    return [];
  }
}
