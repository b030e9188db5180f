// Feedback: one record posted to the feedback service the runtime configuration names.
// It carries only what the user typed plus anonymous app data (version, OS, locale).

import { contactContext, defaultFeedbackContact } from './contactPreferences';
import { APP_VERSION, FEEDBACK_PATH, trimBase } from './siteSettings';
import { analyticsIdentity } from './usage';

export type FeedbackCategory = 'bug-report' | 'feature-request' | 'ui-idea' | 'ai-help' | 'performance' | 'pricing' | 'other';

export const FEEDBACK_CATEGORIES: ReadonlyArray<{ value: FeedbackCategory; label: string }> = [
  { value: 'bug-report', label: 'Bug report' },
  { value: 'feature-request', label: 'Feature request' },
  { value: 'ui-idea', label: 'UI idea' },
  { value: 'ai-help', label: 'AI Help complaint or idea' },
  { value: 'performance', label: 'Performance issue' },
  { value: 'pricing', label: 'Pricing concern' },
  { value: 'other', label: 'Other complaint or idea' },
];
export const DEFAULT_FEEDBACK_CATEGORY: FeedbackCategory = 'feature-request';
export const FEEDBACK_MESSAGE_MAX = 2000;
export const FEEDBACK_CONTACT_MAX = 160;

function cut(text: string, max: number): string {
  const chars = Array.from(text);
  return chars.length <= max ? text : chars.slice(0, max).join('');
}

export interface FeedbackInput {
  category: FeedbackCategory | string;
  contact: string;
  message: string;
}

export type FeedbackPost = (url: string, init: RequestInit) => Promise<Response>;

/** Posts one record and answers the service's parsed answer; fails with a user-facing text. */
export async function submitFeedback(feedbackBaseUrl: string, input: FeedbackInput, post: FeedbackPost = (u, i) => fetch(u, i)): Promise<unknown> {
  const base = trimBase(feedbackBaseUrl ?? '');
  if (base === '') throw new Error('Feedback endpoint is not configured right now.');
  const message = cut(input.message.trim(), FEEDBACK_MESSAGE_MAX);
  if (message === '') throw new Error('Add a message before sending feedback.');
  const contact = cut(input.contact.trim(), FEEDBACK_CONTACT_MAX) || defaultFeedbackContact();
  const identity = analyticsIdentity();
  const { identityId, replyPreference } = contactContext();
  const record = {
    installId: identity.installId,
    sessionId: identity.sessionId,
    category: input.category,
    message,
    contact,
    appVersion: APP_VERSION,
    meta: { os: identity.os, locale: identity.locale, identityId, replyPreference },
  };
  const response = await post(base + FEEDBACK_PATH, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(record),
  });
  if (!response.ok) throw new Error(`Feedback request failed with ${response.status}.`);
  const text = await response.text();
  try {
    return text === '' ? null : (JSON.parse(text) as unknown);
  } catch {
    return null;
  }
}

/** The errorKind of a failed send: the error's name, "error" without one, "unknown" for a non-error. */
export function feedbackErrorKind(error: unknown): string {
  if (!(error instanceof Error)) return 'unknown';
  return error.name || 'error';
}
