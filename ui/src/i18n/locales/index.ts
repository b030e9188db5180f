// Translation tables of the supported languages. English is the reference; every
// other language lives in its own folder, locales/<code>/, with the same family files
// as en/ (each exporting the top-level keys it holds under English's names) and a
// sameAsEnglish.ts listing the dotted keys whose text is rightly the English one (GPU,
// SSH, OK and the like). Each table is meant to be complete; should one still lack a
// key, English shows for it.

import { SUPPORTED_LOCALE_CODES } from '../languages';
import { en } from './en';

export interface TranslationTable {
  [key: string]: string | TranslationTable;
}

export const englishTable: TranslationTable = en;

// Every folder beside en/ registers itself: adding a language needs no edit here.
const familyModules = import.meta.glob<Record<string, string | TranslationTable>>(
  ['./*/*.ts', '!./en/*.ts', '!./*/sameAsEnglish.ts', '!./*/*.test.ts'],
  { eager: true },
);
const exceptionModules = import.meta.glob<{ sameAsEnglish: readonly string[] }>('./*/sameAsEnglish.ts', {
  eager: true,
});

function folderCode(path: string): string {
  return path.split('/')[1] ?? '';
}

const translated: Record<string, TranslationTable> = { en: englishTable };
const gathered: Record<string, TranslationTable> = {};
for (const [path, exports] of Object.entries(familyModules)) {
  const table = (gathered[folderCode(path)] ??= {});
  // Only the table's own top-level keys: a file may also export a piece another one embeds.
  for (const [name, value] of Object.entries(exports)) if (name in englishTable) table[name] = value;
}
for (const [code, table] of Object.entries(gathered)) {
  // In English's order, so every table reads like the reference.
  translated[code] = Object.fromEntries(Object.keys(englishTable).filter((key) => key in table).map((key) => [key, table[key]]));
}

/** The codes whose folder holds a table, English included. */
export const TRANSLATED_LOCALE_CODES: readonly string[] = Object.keys(translated);

/** Per language, the dotted keys allowed to read exactly as in English. */
export const SAME_AS_ENGLISH: Readonly<Record<string, readonly string[]>> = Object.fromEntries(
  Object.entries(exceptionModules).map(([path, module]) => [folderCode(path), module.sameAsEnglish]),
);

export const TRANSLATION_TABLES: Readonly<Record<string, TranslationTable>> = Object.fromEntries(
  SUPPORTED_LOCALE_CODES.map((code) => [code, translated[code] ?? {}]),
);
