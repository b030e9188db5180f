// What the reply e-mail dialog shows and stores for a choice and an address.

import { isValidEmail, trimContactEmail, type ReplyPreference } from '../services/contactPreferences';

export type ContactStatus = 'invalidEmail' | 'sharing' | 'notSharing';

/** The status line under the address field. */
export function contactStatus(preference: ReplyPreference, email: string): ContactStatus {
  if (preference === 'do-not-share') return 'notSharing';
  const trimmed = trimContactEmail(email);
  return trimmed !== '' && !isValidEmail(trimmed) ? 'invalidEmail' : 'sharing';
}

export interface ContactSavePatch {
  preference: ReplyPreference;
  email: string;
  onboardingComplete: true;
}

/** "Save preference": null when a sharing choice lacks a valid address (an empty one included). */
export function contactSavePatch(preference: ReplyPreference, email: string): ContactSavePatch | null {
  if (preference !== 'do-not-share' && !isValidEmail(email)) return null;
  return { preference, email: preference === 'do-not-share' ? '' : trimContactEmail(email), onboardingComplete: true };
}

export const DO_NOT_SHARE_PATCH: ContactSavePatch = Object.freeze({ preference: 'do-not-share', email: '', onboardingComplete: true });
