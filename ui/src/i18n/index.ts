export * from './languages';
export * from './locale';
export * from './instance';
export * from './apply';
export * from './languageChoice';
export { englishTable, loadAllTranslationTables, loadTranslationTable, type TranslationTable } from './locales';
export { AppLocalizationProvider, defaultLocalizationServices, useAppLocalization } from './AppLocalizationProvider';
export type { AppLocalizationContextValue, AppLocalizationProviderProps, LocalizationServices } from './AppLocalizationProvider';
