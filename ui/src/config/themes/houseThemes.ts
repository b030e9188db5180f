// The house themes that ship with the UI, in the order the library shows them.

import { DEFAULT_HOUSE_THEME_ID } from './defaultHouseTheme';
import { readThemeDocument, serializeThemeDocument, type CustomThemeFile } from './documents';

export { DEFAULT_HOUSE_THEME_ID };

// Every shipped house theme document (house/<id>.json), as stored.
const SHIPPED_DOCUMENTS: readonly unknown[] = Object.values(
  import.meta.glob<unknown>('./house/*.json', { eager: true, import: 'default' }),
);

const collator = new Intl.Collator();

/** Normalises and orders house theme documents: the default theme first, the rest by name. */
export function buildHouseThemeList(documents: readonly unknown[]): CustomThemeFile[] {
  const themes = documents
    .map((doc) => readThemeDocument(JSON.stringify(doc)))
    .filter((doc): doc is CustomThemeFile => doc !== null);
  return themes.sort((a, b) => {
    if (a.metadata.id === DEFAULT_HOUSE_THEME_ID) return b.metadata.id === DEFAULT_HOUSE_THEME_ID ? 0 : -1;
    if (b.metadata.id === DEFAULT_HOUSE_THEME_ID) return 1;
    return collator.compare(a.metadata.name, b.metadata.name);
  });
}

export const HOUSE_THEMES: readonly CustomThemeFile[] = buildHouseThemeList(SHIPPED_DOCUMENTS);

export const HOUSE_THEME_IDS: ReadonlySet<string> = new Set(HOUSE_THEMES.map((doc) => doc.metadata.id));

/** The house theme of an id, or null. */
export function findHouseTheme(id: string, themes: readonly CustomThemeFile[] = HOUSE_THEMES): CustomThemeFile | null {
  return themes.find((doc) => doc.metadata.id === id) ?? null;
}

export { serializeThemeDocument };
