// Translation tables of the supported languages. English is complete; the
// other tables may lack keys, and a missing key shows the English text.

import { SUPPORTED_LOCALE_CODES } from '../languages';
import { en } from './en';

export interface TranslationTable {
  [key: string]: string | TranslationTable;
}

export const englishTable: TranslationTable = en;

// Translations of the other languages arrive table by table; until then
// their tables are empty and every key shows English.
const translated: Record<string, TranslationTable> = { en: englishTable };

export const TRANSLATION_TABLES: Readonly<Record<string, TranslationTable>> = Object.fromEntries(
  SUPPORTED_LOCALE_CODES.map((code) => [code, translated[code] ?? {}]),
);
