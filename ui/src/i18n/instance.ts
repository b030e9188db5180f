// One i18next instance per page, and the window titles of each language.

import i18next, { type i18n as I18nInstance } from 'i18next';
import { initReactI18next } from 'react-i18next';
import { deepMerge } from '../config/merge';
import { DEFAULT_LOCALE, SUPPORTED_LOCALE_CODES } from './languages';
import { TRANSLATION_TABLES, englishTable, type TranslationTable } from './locales';

export type WindowKind = 'main' | 'assistant' | 'settings';

/** Builds the page's i18next instance over the given tables (the 20 shipped ones by default). */
export function createAppI18n(
  tables: Readonly<Record<string, TranslationTable>> = TRANSLATION_TABLES,
  language: string = DEFAULT_LOCALE,
): I18nInstance {
  const instance = i18next.createInstance();
  void instance.use(initReactI18next).init({
    resources: Object.fromEntries(Object.entries(tables).map(([code, table]) => [code, { translation: table }])),
    lng: language,
    fallbackLng: DEFAULT_LOCALE,
    supportedLngs: Object.keys(tables),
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

const mergedTables = new Map<string, TranslationTable>();

/** A language's table with English filling every key it lacks; built once per language. */
export function mergedTable(code: string): TranslationTable {
  const resolved = SUPPORTED_LOCALE_CODES.includes(code) ? code : DEFAULT_LOCALE;
  let table = mergedTables.get(resolved);
  if (!table) {
    table = deepMerge(englishTable, TRANSLATION_TABLES[resolved] ?? {});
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
