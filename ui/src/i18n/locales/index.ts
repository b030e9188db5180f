// Translation tables of the supported languages. English is the reference; every
// other language lives in its own folder, locales/<code>/, whose index.ts exports
// `table` (the same families as en/) and whose sameAsEnglish.ts lists the dotted
// keys whose text is rightly the English one (GPU, SSH, OK and the like). Each table
// is meant to be complete; should one still lack a key, English shows for it.

import { SUPPORTED_LOCALE_CODES } from '../languages';
import { en } from './en';

export interface TranslationTable {
  [key: string]: string | TranslationTable;
}

export const englishTable: TranslationTable = en;

// Every folder beside en/ registers itself: adding a language needs no edit here.
const tableModules = import.meta.glob<{ table: TranslationTable }>(['./*/index.ts', '!./en/index.ts'], {
  eager: true,
});
const exceptionModules = import.meta.glob<{ sameAsEnglish: readonly string[] }>('./*/sameAsEnglish.ts', {
  eager: true,
});

function folderCode(path: string): string {
  return path.split('/')[1] ?? '';
}

const translated: Record<string, TranslationTable> = { en: englishTable };
for (const [path, module] of Object.entries(tableModules)) translated[folderCode(path)] = module.table;

/** The codes whose folder holds a table, English included. */
export const TRANSLATED_LOCALE_CODES: readonly string[] = Object.keys(translated);

/** Per language, the dotted keys allowed to read exactly as in English. */
export const SAME_AS_ENGLISH: Readonly<Record<string, readonly string[]>> = Object.fromEntries(
  Object.entries(exceptionModules).map(([path, module]) => [folderCode(path), module.sameAsEnglish]),
);

export const TRANSLATION_TABLES: Readonly<Record<string, TranslationTable>> = Object.fromEntries(
  SUPPORTED_LOCALE_CODES.map((code) => [code, translated[code] ?? {}]),
);
