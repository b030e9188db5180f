// The main window's first-run steps: the language choice that must come before the first
// terminal, the boot splash shown at start until the user asks not to see it again, and
// the reply e-mail choice asked once there is a workspace.

import { create } from 'zustand';
import type { AppConfig } from '../config/types';
import type { LocalizationSettings } from '../i18n/locale';
import type { ContactPreference } from '../services/contactPreferences';
import { useConfigStore } from '../stores/configStore';

export type LanguageConfirmation = Partial<LocalizationSettings> & { firstRunLanguageConfirmed: true };

interface BootSplashState {
  visible: boolean;
  show(): void;
  hide(): void;
}

export const useBootSplashStore = create<BootSplashState>()((set) => ({
  visible: false,
  show: () => set({ visible: true }),
  hide: () => set({ visible: false }),
}));

export function needsLanguageOnboarding(config: AppConfig): boolean {
  return config.localization.firstRunLanguageConfirmed !== true;
}

/** Shows the boot splash unless the user ticked "Don't show this again". */
export function showBootSplashUnlessDismissed(config: AppConfig = useConfigStore.getState().config): void {
  if (config.features.bootSplashDismissed !== true) useBootSplashStore.getState().show();
}

/**
 * Stores the language choice and writes the configuration at once (awaited). A write that
 * failed rejects with its text, so the onboarding stays open and "Continue" tries again.
 */
export async function confirmFirstRunLanguage(update: LanguageConfirmation): Promise<void> {
  const store = useConfigStore.getState();
  store.updateConfig({ localization: update });
  await store.saveConfig();
  const failure = useConfigStore.getState().saveError;
  if (failure !== null) throw new Error(failure);
}

/** "OK" on the splash: with the box ticked the choice is written before the splash goes. */
export async function closeBootSplash(dontShowAgain: boolean): Promise<void> {
  try {
    if (dontShowAgain) {
      const store = useConfigStore.getState();
      store.updateConfig({ features: { bootSplashDismissed: true } });
      await store.saveConfig();
    }
  } finally {
    useBootSplashStore.getState().hide();
  }
}

export function contactDialogWanted(preference: ContactPreference, tabCount: number): boolean {
  return !preference.onboardingComplete && tabCount > 0;
}

/** Tests: the splash hidden again. */
export function resetFirstRunSteps(): void {
  useBootSplashStore.setState({ visible: false });
}
