// The first-run language choice: a modal card over the workspace.

import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useAppLocalization } from './AppLocalizationProvider';
import { languagePickerEntries, languagePickerValue, localizationForChoice } from './languageChoice';
import type { LocalizationSettings } from './locale';

export interface FirstRunLanguageDialogProps {
  /** The configuration's localization section, as stored. */
  settings: unknown;
  /** Stores the choice, saves the configuration and goes on with start-up. */
  onConfirm: (update: Partial<LocalizationSettings> & { firstRunLanguageConfirmed: true }) => Promise<void>;
  /** Shows a failure to the user. */
  onError: (message: string) => void;
}

export function FirstRunLanguageDialog({ settings, onConfirm, onError }: FirstRunLanguageDialogProps) {
  const { t } = useTranslation();
  const { systemLocaleLabel } = useAppLocalization();
  const [choice, setChoice] = useState(() => languagePickerValue(settings));
  const [busy, setBusy] = useState(false);

  const confirm = async () => {
    setBusy(true);
    try {
      await onConfirm({ ...localizationForChoice(choice), firstRunLanguageConfirmed: true });
    } catch (error) {
      onError(error instanceof Error && error.message ? error.message : t('onboarding.language.startupFailed'));
    } finally {
      setBusy(false);
    }
  };

  return (
    <div className="first-run-language" role="dialog" aria-modal="true" aria-labelledby="first-run-language-heading">
      <h2 id="first-run-language-heading">{t('onboarding.language.heading')}</h2>
      <p>{t('onboarding.language.body')}</p>
      <p>{t('onboarding.language.detected', { language: systemLocaleLabel })}</p>
      <label>
        <span>{t('onboarding.language.pickerLabel')}</span>
        <select value={choice} onChange={(event) => setChoice(event.target.value)}>
          {languagePickerEntries(t, systemLocaleLabel).map((entry) => (
            <option key={entry.value} value={entry.value}>
              {entry.label}
            </option>
          ))}
        </select>
      </label>
      <button type="button" disabled={busy} onClick={() => void confirm()}>
        {t('common.continue')}
      </button>
    </div>
  );
}
