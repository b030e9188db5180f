// The first-run language choice: a modal card over the window, shown before the first
// terminal exists and kept open until "Continue" has stored the choice.

import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useAppLocalization } from '../i18n/AppLocalizationProvider';
import { languagePickerEntries, languagePickerValue, localizationForChoice } from '../i18n/languageChoice';
import type { LanguageConfirmation } from './firstRunSteps';

export interface LanguageOnboardingProps {
  /** The configuration's localization section, as stored. */
  settings: unknown;
  /** Stores the choice, saves the configuration and goes on with start-up. */
  onConfirm: (update: LanguageConfirmation) => Promise<void>;
  /** Shows a failure to the user. */
  onError: (message: string) => void;
}

export function LanguageOnboarding({ settings, onConfirm, onError }: LanguageOnboardingProps) {
  const { t } = useTranslation();
  const { systemLocaleLabel } = useAppLocalization();
  const [choice, setChoice] = useState(() => languagePickerValue(settings));
  const [busy, setBusy] = useState(false);
  const picker = useRef<HTMLSelectElement>(null);

  useEffect(() => picker.current?.focus(), []);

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
    <div className="hm-firstrun-backdrop">
      <div className="hm-firstrun-card hm-language-onboarding" role="dialog" aria-modal="true" aria-labelledby="hm-language-onboarding-heading">
        <h2 id="hm-language-onboarding-heading">{t('onboarding.language.heading')}</h2>
        <p>{t('onboarding.language.body')}</p>
        <p className="hm-firstrun-muted">{t('onboarding.language.detected', { language: systemLocaleLabel })}</p>
        <label className="hm-firstrun-field">
          <span>{t('onboarding.language.pickerLabel')}</span>
          <select ref={picker} value={choice} onChange={(event) => setChoice(event.target.value)}>
            {languagePickerEntries(t, systemLocaleLabel).map((entry) => (
              <option key={entry.value} value={entry.value}>
                {entry.label}
              </option>
            ))}
          </select>
        </label>
        <div className="hm-firstrun-actions">
          <button type="button" className="hm-firstrun-primary" disabled={busy} onClick={() => void confirm()}>
            {t('common.continue')}
          </button>
        </div>
      </div>
    </div>
  );
}
