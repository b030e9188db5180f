// The language picker shared by the first-run choice and the settings page.

import type { TFunction } from 'i18next';
import { SUPPORTED_LANGUAGES, languageLabel } from './languages';
import { normalizeLocalizationSettings, resolveLocaleCode, type LocalizationSettings } from './locale';

export const SYSTEM_LANGUAGE_CHOICE = 'system';

export interface LanguagePickerEntry {
  value: string;
  label: string;
}

/** "System default (English)" first, then the twenty languages by their labels. */
export function languagePickerEntries(t: TFunction, systemLocaleLabel: string): LanguagePickerEntry[] {
  return [
    { value: SYSTEM_LANGUAGE_CHOICE, label: `${t('common.systemDefault')} (${systemLocaleLabel})` },
    ...SUPPORTED_LANGUAGES.map((language) => ({ value: language.code, label: languageLabel(language) })),
  ];
}

/** Where the picker starts: the manual language when one is pinned, else "system". */
export function languagePickerValue(settings: unknown): string {
  const normalized = normalizeLocalizationSettings(settings);
  return normalized.mode === 'manual' ? normalized.manualLocale : SYSTEM_LANGUAGE_CHOICE;
}

/** The localization update a picker choice stands for. */
export function localizationForChoice(choice: string): Partial<LocalizationSettings> {
  return choice === SYSTEM_LANGUAGE_CHOICE
    ? { mode: 'system' }
    : { mode: 'manual', manualLocale: resolveLocaleCode(choice) };
}
