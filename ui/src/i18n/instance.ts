// One i18next instance per page, and the window titles of each language.

import i18next, { type i18n as I18nInstance } from 'i18next';
import { initReactI18next } from 'react-i18next';
import { deepMerge } from '../lib/merge';
import { DEFAULT_LOCALE, SUPPORTED_LOCALE_CODES } from './languages';
import { englishTable, loadTranslationTable, loadedTranslationTable, loadedTranslationTables, type TranslationTable } from './locales';

export type WindowKind = 'main' | 'assistant' | 'settings';

/**
 * Builds the page's i18next instance over the given tables (by default the ones loaded so far,
 * English at least: the other languages are added as they load, see `switchLanguage`).
 */
export function createAppI18n(
  tables: Readonly<Record<string, TranslationTable>> = loadedTranslationTables(),
  language: string = DEFAULT_LOCALE,
): I18nInstance {
  const instance = i18next.createInstance();
  void instance.use(initReactI18next).init({
    resources: Object.fromEntries(Object.entries(tables).map(([code, table]) => [code, { translation: table }])),
    lng: language,
    fallbackLng: DEFAULT_LOCALE,
    supportedLngs: [...new Set([...SUPPORTED_LOCALE_CODES, ...Object.keys(tables)])],
    nonExplicitSupportedLngs: false,
    load: 'currentOnly',
    interpolation: { escapeValue: false },
    returnNull: false,
    react: { useSuspense: false },
    initAsync: false,
    showSupportNotice: false,
  });
  return instance;
}

let pageInstance: I18nInstance | null = null;

/** The page's own instance, created on first use. */
export function appI18n(): I18nInstance {
  pageInstance ??= createAppI18n();
  return pageInstance;
}

/**
 * Switches `instance` to a language once its table has loaded, unless `stillWanted` says
 * otherwise by then (a later choice came first). Answers whether it switched: a failed load
 * leaves the language as it was.
 */
export async function switchLanguage(instance: I18nInstance, code: string, stillWanted: () => boolean = () => true): Promise<boolean> {
  let table: TranslationTable;
  try {
    table = await loadTranslationTable(code);
  } catch {
    return false;
  }
  if (!stillWanted()) return false;
  if (!instance.hasResourceBundle(code, 'translation')) instance.addResourceBundle(code, 'translation', table, true, true);
  if (instance.language !== code) await instance.changeLanguage(code);
  return true;
}

const mergedTables = new Map<string, TranslationTable>();

/**
 * A language's table with English filling every key it lacks; built once per language from its
 * loaded table (English alone until it has loaded).
 */
export function mergedTable(code: string): TranslationTable {
  const resolved = SUPPORTED_LOCALE_CODES.includes(code) ? code : DEFAULT_LOCALE;
  const own = loadedTranslationTable(resolved);
  if (!own) return englishTable;
  let table = mergedTables.get(resolved);
  if (!table) {
    table = deepMerge(englishTable, own);
    mergedTables.set(resolved, table);
  }
  return table;
}

/** The title of a window of the given kind in a language. */
export function getWindowTitle(kind: WindowKind, code: string): string {
  const titles = mergedTable(code).windowTitle;
  const title = typeof titles === 'object' ? titles[kind] : undefined;
  return typeof title === 'string' ? title : String((englishTable.windowTitle as TranslationTable)[kind]);
}

/** The kind of window a label names. */
export function windowKindForLabel(label: string): WindowKind {
  return label === 'assistant' || label === 'settings' ? label : 'main';
}
