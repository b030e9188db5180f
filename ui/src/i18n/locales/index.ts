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

// Every folder beside en/ registers itself: adding a language needs no edit here. Only
// English is in the page's first script; each other language is its own chunk (see
// vite.config.ts), loaded when a window first needs it.
const familyLoaders = import.meta.glob<Record<string, string | TranslationTable>>([
  './*/*.ts',
  '!./en/*.ts',
  '!./*/sameAsEnglish.ts',
  '!./*/*.test.ts',
]);
const exceptionModules = import.meta.glob<{ sameAsEnglish: readonly string[] }>('./*/sameAsEnglish.ts', {
  eager: true,
});

function folderCode(path: string): string {
  return path.split('/')[1] ?? '';
}

const loaded: Record<string, TranslationTable> = { en: englishTable };
const loading = new Map<string, Promise<TranslationTable>>();

/** Builds a table from its family modules, in English's order, as every table reads like the reference. */
function assemble(modules: Array<Record<string, string | TranslationTable>>): TranslationTable {
  const table: TranslationTable = {};
  // Only the table's own top-level keys: a file may also export a piece another one embeds.
  for (const exports of modules) for (const [name, value] of Object.entries(exports)) if (name in englishTable) table[name] = value;
  return Object.fromEntries(Object.keys(englishTable).filter((key) => key in table).map((key) => [key, table[key]!]));
}

/** The codes whose folder holds a table, English included. */
export const TRANSLATED_LOCALE_CODES: readonly string[] = [
  'en',
  ...new Set(Object.keys(familyLoaders).map(folderCode)),
];

/** Per language, the dotted keys allowed to read exactly as in English. */
export const SAME_AS_ENGLISH: Readonly<Record<string, readonly string[]>> = Object.fromEntries(
  Object.entries(exceptionModules).map(([path, module]) => [folderCode(path), module.sameAsEnglish]),
);

/** Every table loaded so far, by code (English always). */
export function loadedTranslationTables(): Record<string, TranslationTable> {
  return { ...loaded };
}

/** A language's table once loaded (English always is); undefined before. */
export function loadedTranslationTable(code: string): TranslationTable | undefined {
  return loaded[code];
}

/**
 * Loads a language's table (once; a supported language without a folder gets an empty one).
 * A failed load is not remembered, so a later call tries again.
 */
export function loadTranslationTable(code: string): Promise<TranslationTable> {
  const ready = loaded[code];
  if (ready) return Promise.resolve(ready);
  let pending = loading.get(code);
  if (!pending) {
    const loaders = Object.entries(familyLoaders).filter(([path]) => folderCode(path) === code).map(([, load]) => load());
    pending = Promise.all(loaders).then(
      (modules) => (loaded[code] = assemble(modules)),
      (error: unknown) => {
        loading.delete(code);
        throw error;
      },
    );
    loading.set(code, pending);
  }
  return pending;
}

/** Every supported language's table, by code. */
export async function loadAllTranslationTables(): Promise<Record<string, TranslationTable>> {
  const tables = await Promise.all(SUPPORTED_LOCALE_CODES.map((code) => loadTranslationTable(code)));
  return Object.fromEntries(SUPPORTED_LOCALE_CODES.map((code, i) => [code, tables[i]!]));
}
