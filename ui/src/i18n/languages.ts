// The interface languages, in the order the pickers show them.

export type TextDirection = 'ltr' | 'rtl';

export interface LanguageOption {
  code: string;
  englishLabel: string;
  nativeLabel: string;
  dir: TextDirection;
}

export const DEFAULT_LOCALE = 'en';

export const SUPPORTED_LANGUAGES: readonly LanguageOption[] = [
  { code: 'en', englishLabel: 'English', nativeLabel: 'English', dir: 'ltr' },
  { code: 'es', englishLabel: 'Spanish', nativeLabel: 'Español', dir: 'ltr' },
  { code: 'zh-CN', englishLabel: 'Chinese Simplified', nativeLabel: '简体中文', dir: 'ltr' },
  { code: 'fr', englishLabel: 'French', nativeLabel: 'Français', dir: 'ltr' },
  { code: 'ja', englishLabel: 'Japanese', nativeLabel: '日本語', dir: 'ltr' },
  { code: 'hi', englishLabel: 'Hindi', nativeLabel: 'हिन्दी', dir: 'ltr' },
  { code: 'de', englishLabel: 'German', nativeLabel: 'Deutsch', dir: 'ltr' },
  { code: 'pt-BR', englishLabel: 'Portuguese (Brazil)', nativeLabel: 'Português (Brasil)', dir: 'ltr' },
  { code: 'it', englishLabel: 'Italian', nativeLabel: 'Italiano', dir: 'ltr' },
  { code: 'ru', englishLabel: 'Russian', nativeLabel: 'Русский', dir: 'ltr' },
  { code: 'ko', englishLabel: 'Korean', nativeLabel: '한국어', dir: 'ltr' },
  { code: 'ar', englishLabel: 'Arabic', nativeLabel: 'العربية', dir: 'rtl' },
  { code: 'tr', englishLabel: 'Turkish', nativeLabel: 'Türkçe', dir: 'ltr' },
  { code: 'pl', englishLabel: 'Polish', nativeLabel: 'Polski', dir: 'ltr' },
  { code: 'nl', englishLabel: 'Dutch', nativeLabel: 'Nederlands', dir: 'ltr' },
  { code: 'sv', englishLabel: 'Swedish', nativeLabel: 'Svenska', dir: 'ltr' },
  { code: 'da', englishLabel: 'Danish', nativeLabel: 'Dansk', dir: 'ltr' },
  { code: 'fi', englishLabel: 'Finnish', nativeLabel: 'Suomi', dir: 'ltr' },
  { code: 'no', englishLabel: 'Norwegian', nativeLabel: 'Norsk', dir: 'ltr' },
  { code: 'zh-TW', englishLabel: 'Chinese Traditional', nativeLabel: '繁體中文', dir: 'ltr' },
];

export const SUPPORTED_LOCALE_CODES: readonly string[] = SUPPORTED_LANGUAGES.map((language) => language.code);

export function findLanguage(code: string): LanguageOption | undefined {
  return SUPPORTED_LANGUAGES.find((language) => language.code === code);
}

export function languageDirection(code: string): TextDirection {
  return findLanguage(code)?.dir ?? 'ltr';
}

/** The label every picker shows: "Español - Spanish", or just "English". */
export function languageLabel(language: LanguageOption): string {
  return language.nativeLabel === language.englishLabel
    ? language.nativeLabel
    : `${language.nativeLabel} - ${language.englishLabel}`;
}

/** The label of a code; an unsupported code gives the English entry's label. */
export function localeLabel(code: string): string {
  return languageLabel(findLanguage(code) ?? SUPPORTED_LANGUAGES[0]!);
}
