// Feedback: one record posted to the feedback service the runtime configuration names.
// It carries only what the user typed plus anonymous app data (version, OS, locale).

import { contactContext, defaultFeedbackContact } from './contactPreferences';
import { APP_VERSION, FEEDBACK_PATH, trimBase } from '../reporting/siteSettings';
import { analyticsIdentity } from '../reporting/usage';

export type FeedbackCategory = 'bug-report' | 'feature-request' | 'ui-idea' | 'ai-help' | 'performance' | 'pricing' | 'other';

/** In the order shown; each label is feedbackDialog.categories.<labelKey>. */
export const FEEDBACK_CATEGORIES: ReadonlyArray<{ value: FeedbackCategory; labelKey: string }> = [
  { value: 'bug-report', labelKey: 'bugReport' },
  { value: 'feature-request', labelKey: 'featureRequest' },
  { value: 'ui-idea', labelKey: 'uiIdea' },
  { value: 'ai-help', labelKey: 'aiHelp' },
  { value: 'performance', labelKey: 'performance' },
  { value: 'pricing', labelKey: 'pricing' },
  { value: 'other', labelKey: 'other' },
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

/**
 * A send the form refuses or the service answers with a failure: the English message, and
 * what the dialog needs to say it in the window's language (feedbackDialog.errors.<reason>).
 * Its name stays "Error", the kind the usage event reports.
 */
export class FeedbackSubmitError extends Error {
  constructor(
    readonly reason: 'notConfigured' | 'emptyMessage' | 'requestFailed',
    message: string,
    readonly status?: number,
  ) {
    super(message);
  }
}

/** Posts one record and answers the service's parsed answer; fails with a user-facing text. */
export async function submitFeedback(feedbackBaseUrl: string, input: FeedbackInput, post: FeedbackPost = (u, i) => fetch(u, i)): Promise<unknown> {
  const base = trimBase(feedbackBaseUrl ?? '');
  if (base === '') throw new FeedbackSubmitError('notConfigured', 'Feedback endpoint is not configured right now.');
  const message = cut(input.message.trim(), FEEDBACK_MESSAGE_MAX);
  if (message === '') throw new FeedbackSubmitError('emptyMessage', 'Add a message before sending feedback.');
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
  if (!response.ok) throw new FeedbackSubmitError('requestFailed', `Feedback request failed with ${response.status}.`, response.status);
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
