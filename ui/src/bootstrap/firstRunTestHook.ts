// The test hook's part for the first-run screens: the stored contact preference, and
// the step the shared end-to-end fixture takes so that a suite starts past the dialog.

import { DO_NOT_SHARE_PATCH } from '../firstrun/contactChoice';
import { useBootSplashStore } from '../firstrun/firstRunSteps';
import { getContactPreference, updateContactPreference, type ContactPreference } from '../services/contactPreferences';

export interface FirstRunTestHook {
  contactPreference(): ContactPreference;
  /** Marks the contact preference complete ("do-not-share") unless it already is; answers whether it wrote. */
  passContactPreference(): boolean;
  bootSplashVisible(): boolean;
}

export function firstRunTestHook(): FirstRunTestHook {
  return {
    contactPreference: () => ({ ...getContactPreference() }),
    passContactPreference: () => {
      if (getContactPreference().onboardingComplete) return false;
      updateContactPreference(DO_NOT_SHARE_PATCH);
      return true;
    },
    bootSplashVisible: () => useBootSplashStore.getState().visible,
  };
}
