// The test hook's part for the interface languages: the tables the page was built with (all
// loaded on the call), so a suite compares what a window shows with what its language says.

import { englishTable, type TranslationTable } from '../i18n';
import { TRANSLATED_LOCALE_CODES, loadAllTranslationTables } from '../i18n/locales';

export interface LocalizationTestHook {
  /** The codes that have a table (English included), and every table by code. */
  localizationTables(): Promise<{ translated: string[]; english: TranslationTable; tables: Record<string, TranslationTable> }>;
}

export function localizationTestHook(): LocalizationTestHook {
  return {
    localizationTables: async () => ({
      translated: [...TRANSLATED_LOCALE_CODES],
      english: englishTable,
      tables: await loadAllTranslationTables(),
    }),
  };
}
