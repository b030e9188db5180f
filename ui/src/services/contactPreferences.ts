// The contact preference of this install: an identity id, an optional reply e-mail and
// how it may be used. Kept in the page's local storage; read once per page and then
// held, so every view of the page sees the same record and hears of every change.

import { useSyncExternalStore } from 'react';

export type ReplyPreference = 'important-only' | 'occasional-updates' | 'do-not-share';

export const REPLY_PREFERENCES: readonly ReplyPreference[] = ['important-only', 'occasional-updates', 'do-not-share'];

export interface ContactPreference {
  identityId: string;
  /** Trimmed, at most 160 characters; always empty for "do-not-share". */
  email: string;
  preference: ReplyPreference;
  onboardingComplete: boolean;
  /** ISO 8601, or null before the first change. */
  updatedAt: string | null;
}

export interface ContactPreferencePatch {
  preference?: unknown;
  email?: unknown;
  onboardingComplete?: unknown;
}

export const CONTACT_PREFERENCE_STORAGE_KEY = 'harrowmint.contact-preferences.v1';
export const CONTACT_EMAIL_MAX_LENGTH = 160;
export const DEFAULT_REPLY_PREFERENCE: ReplyPreference = 'do-not-share';

/** What the store writes to and reads from; null when the page has no usable local storage. */
export type ContactStorage = Pick<Storage, 'getItem' | 'setItem'> | null;

function isReplyPreference(value: unknown): value is ReplyPreference {
  return typeof value === 'string' && (REPLY_PREFERENCES as readonly string[]).includes(value);
}

/** Trimmed and cut to 160 characters (code points: a cut never splits a character). */
export function trimContactEmail(text: unknown): string {
  if (typeof text !== 'string') return '';
  const trimmed = text.trim();
  if (trimmed.length <= CONTACT_EMAIL_MAX_LENGTH) return trimmed;
  return Array.from(trimmed).slice(0, CONTACT_EMAIL_MAX_LENGTH).join('');
}

/**
 * One at sign, no white space, at least one character before it and, after it, at least
 * one character, a dot and at least one more character; judged on the trimmed, cut text.
 */
export function isValidEmail(text: unknown): boolean {
  return /^[^\s@]+@[^\s@]+\.[^\s@]+$/u.test(trimContactEmail(text));
}

function newIdentityId(): string {
  return globalThis.crypto.randomUUID();
}

export function defaultContactPreference(): ContactPreference {
  return { identityId: newIdentityId(), email: '', preference: DEFAULT_REPLY_PREFERENCE, onboardingComplete: false, updatedAt: null };
}

function emailFor(preference: ReplyPreference, email: unknown): string {
  return preference === 'do-not-share' ? '' : trimContactEmail(email);
}

/** A stored record made sound: unknown preferences become the default, the address follows the rules. */
export function normalizeContactPreference(stored: unknown): ContactPreference {
  const record = typeof stored === 'object' && stored !== null && !Array.isArray(stored) ? (stored as Record<string, unknown>) : {};
  const preference = isReplyPreference(record.preference) ? record.preference : DEFAULT_REPLY_PREFERENCE;
  const identityId = typeof record.identityId === 'string' && record.identityId.trim() !== '' ? record.identityId : newIdentityId();
  const updatedAt = typeof record.updatedAt === 'string' && record.updatedAt.trim() !== '' ? record.updatedAt : null;
  return {
    identityId,
    email: emailFor(preference, record.email),
    preference,
    onboardingComplete: Boolean(record.onboardingComplete),
    updatedAt,
  };
}

function pageStorage(): ContactStorage {
  try {
    return typeof window !== 'undefined' && window.localStorage ? window.localStorage : null;
  } catch {
    return null;
  }
}

let storageSource: () => ContactStorage = pageStorage;
let current: ContactPreference | null = null;
const listeners = new Set<() => void>();

function write(storage: ContactStorage, record: ContactPreference): void {
  if (!storage) return;
  try {
    storage.setItem(CONTACT_PREFERENCE_STORAGE_KEY, JSON.stringify(record, null, 2));
  } catch {
    // A full or refused storage keeps the record for this page only.
  }
}

function readStored(storage: ContactStorage): ContactPreference {
  if (!storage) return defaultContactPreference();
  let text: string | null = null;
  try {
    text = storage.getItem(CONTACT_PREFERENCE_STORAGE_KEY);
  } catch {
    return defaultContactPreference();
  }
  if (text === null) return defaultContactPreference();
  try {
    return normalizeContactPreference(JSON.parse(text));
  } catch {
    return defaultContactPreference();
  }
}

/** The held record; the first call reads it and writes it back, so a new identity id persists. */
export function getContactPreference(): ContactPreference {
  if (current === null) {
    const storage = storageSource();
    current = readStored(storage);
    write(storage, current);
  }
  return current;
}

export function updateContactPreference(patch: ContactPreferencePatch): ContactPreference {
  const before = getContactPreference();
  const preference = isReplyPreference(patch.preference) ? patch.preference : before.preference;
  const next: ContactPreference = {
    identityId: before.identityId,
    email: emailFor(preference, patch.email !== undefined ? patch.email : before.email),
    preference,
    onboardingComplete: typeof patch.onboardingComplete === 'boolean' ? patch.onboardingComplete : before.onboardingComplete,
    updatedAt: new Date().toISOString(),
  };
  current = next;
  write(storageSource(), next);
  for (const listener of [...listeners]) listener();
  return next;
}

export function subscribeContactPreference(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

export function useContactPreference(): ContactPreference {
  return useSyncExternalStore(subscribeContactPreference, getContactPreference, getContactPreference);
}

/** The address feedback offers as its reply address; empty when the user chose not to share. */
export function defaultFeedbackContact(): string {
  const record = getContactPreference();
  return record.preference === 'do-not-share' ? '' : record.email;
}

export function contactContext(): { identityId: string; replyPreference: ReplyPreference } {
  const record = getContactPreference();
  return { identityId: record.identityId, replyPreference: record.preference };
}

/** Tests: forget the held record and read from `storage` (the page's local storage by default). */
export function resetContactPreferenceStore(storage?: ContactStorage): void {
  current = null;
  listeners.clear();
  storageSource = storage === undefined ? pageStorage : () => storage;
}
