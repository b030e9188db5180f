// The first-run screens of the main window, in their stacking order: the language
// onboarding (before the first terminal), the reply e-mail dialog (over the workspace)
// and the boot splash (above everything).

import { showNotification } from '../reporting/notifications';
import { useBootSplashStore, type LanguageConfirmation } from './firstRunSteps';
import { BootSplash } from './BootSplash';
import { ContactPreferenceGate } from './ContactPreferenceDialog';
import { LanguageOnboarding } from './LanguageOnboarding';
import './firstrun.css';

export interface FirstRunScreensProps {
  /** The language onboarding is open. */
  languagePending: boolean;
  /** The configuration's localization section. */
  localization: unknown;
  /** Stores the language choice and goes on with start-up; a failure leaves the card open. */
  onConfirmLanguage: (update: LanguageConfirmation) => Promise<void>;
}

export function FirstRunScreens({ languagePending, localization, onConfirmLanguage }: FirstRunScreensProps) {
  const splashVisible = useBootSplashStore((s) => s.visible);
  return (
    <>
      {languagePending ? (
        <LanguageOnboarding
          settings={localization}
          onConfirm={onConfirmLanguage}
          onError={(message) => showNotification({ color: 'red', message })}
        />
      ) : null}
      <ContactPreferenceGate />
      {splashVisible ? <BootSplash /> : null}
    </>
  );
}
