import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  CONTACT_PREFERENCE_STORAGE_KEY,
  contactContext,
  defaultFeedbackContact,
  getContactPreference,
  isValidEmail,
  normalizeContactPreference,
  resetContactPreferenceStore,
  subscribeContactPreference,
  trimContactEmail,
  updateContactPreference,
  type ContactStorage,
} from './contactPreferences';

function memoryStorage(initial: Record<string, string> = {}) {
  const items = new Map(Object.entries(initial));
  const writes: string[] = [];
  const storage: NonNullable<ContactStorage> = {
    getItem: (key) => items.get(key) ?? null,
    setItem: (key, value) => {
      writes.push(key);
      items.set(key, value);
    },
  };
  return { storage, items, writes, stored: () => JSON.parse(items.get(CONTACT_PREFERENCE_STORAGE_KEY)!) };
}

afterEach(() => resetContactPreferenceStore());

describe('isValidEmail', () => {
  it.each([
    ['me@example.org', true],
    ['first.last@mail.example.co.uk', true],
    ['  me@example.org \n', true],
    ['a@b.c', true],
    ['me@example', false],
    ['me@example.', false],
    ['me@.', false],
    ['@example.org', false],
    ['me @example.org', false],
    ['me@exa\tmple.org', false],
    ['me@@example.org', false],
    ['me@x@example.org', false],
    ['', false],
    ['   ', false],
  ])('%j → %s', (text, valid) => {
    expect(isValidEmail(text)).toBe(valid);
  });

  it('judges the address as it would be stored: cut to 160 characters', () => {
    const local = 'a'.repeat(155);
    expect(isValidEmail(`${local}@example.org`)).toBe(false); // cut after "@exam": no dot left
    expect(isValidEmail(`${'a'.repeat(140)}@example.org`)).toBe(true);
    expect(isValidEmail(null)).toBe(false);
  });
});

describe('trimming and the 160-character cut', () => {
  it('trims first, then cuts without splitting a character', () => {
    expect(trimContactEmail('  x@y.z  ')).toBe('x@y.z');
    expect(trimContactEmail(` ${'b'.repeat(200)} `)).toBe('b'.repeat(160));
    const astral = '😀'.repeat(170);
    const cut = trimContactEmail(astral);
    expect(Array.from(cut)).toHaveLength(160);
    expect(cut).toBe('😀'.repeat(160));
    expect(trimContactEmail(42)).toBe('');
  });
});

describe('a stored record', () => {
  it('is made sound field by field', () => {
    const record = normalizeContactPreference({
      identityId: 'id-1',
      email: ' someone@example.org ',
      preference: 'weekly-newsletter',
      onboardingComplete: 1,
      updatedAt: '2026-01-02T03:04:05.000Z',
    });
    // An unknown preference reads as "do-not-share", which empties the address.
    expect(record).toEqual({ identityId: 'id-1', email: '', preference: 'do-not-share', onboardingComplete: true, updatedAt: '2026-01-02T03:04:05.000Z' });

    const other = normalizeContactPreference({ identityId: '  ', email: ` ${'c'.repeat(170)}@x.io`, preference: 'important-only', updatedAt: ' ' });
    expect(other.identityId).toMatch(/^[0-9a-f-]{36}$/);
    expect(other.email).toBe('c'.repeat(160));
    expect(other.onboardingComplete).toBe(false);
    expect(other.updatedAt).toBeNull();

    for (const junk of [null, 'text', [1, 2], 7]) {
      expect(normalizeContactPreference(junk)).toMatchObject({ email: '', preference: 'do-not-share', onboardingComplete: false, updatedAt: null });
    }
  });

  it('is read once per page, then held; the first read writes it back with its identity', () => {
    const mem = memoryStorage();
    resetContactPreferenceStore(mem.storage);
    const first = getContactPreference();
    expect(mem.stored()).toEqual(first);
    expect(mem.items.get(CONTACT_PREFERENCE_STORAGE_KEY)).toBe(JSON.stringify(first, null, 2));
    mem.items.set(CONTACT_PREFERENCE_STORAGE_KEY, JSON.stringify({ ...first, preference: 'important-only', email: 'a@b.cd' }));
    expect(getContactPreference()).toBe(first);
    expect(mem.writes).toHaveLength(1);
  });

  it('replaces an unreadable record with a new default one', () => {
    const mem = memoryStorage({ [CONTACT_PREFERENCE_STORAGE_KEY]: '{"identityId": "x", ' });
    resetContactPreferenceStore(mem.storage);
    const record = getContactPreference();
    expect(record).toMatchObject({ preference: 'do-not-share', onboardingComplete: false });
    expect(record.identityId).not.toBe('x');
    expect(mem.stored()).toEqual(record);
  });

  it('keeps the identity of a readable record', () => {
    const mem = memoryStorage({
      [CONTACT_PREFERENCE_STORAGE_KEY]: JSON.stringify({ identityId: 'kept', email: 'me@example.org', preference: 'occasional-updates', onboardingComplete: true, updatedAt: null }),
    });
    resetContactPreferenceStore(mem.storage);
    expect(getContactPreference()).toEqual({ identityId: 'kept', email: 'me@example.org', preference: 'occasional-updates', onboardingComplete: true, updatedAt: null });
    expect(defaultFeedbackContact()).toBe('me@example.org');
    expect(contactContext()).toEqual({ identityId: 'kept', replyPreference: 'occasional-updates' });
  });

  it('without local storage holds a default record and writes nothing', () => {
    resetContactPreferenceStore(null);
    const record = getContactPreference();
    expect(record.preference).toBe('do-not-share');
    expect(updateContactPreference({ preference: 'important-only', email: 'me@example.org', onboardingComplete: true })).toMatchObject({
      identityId: record.identityId,
      email: 'me@example.org',
    });
    expect(getContactPreference().onboardingComplete).toBe(true);
  });

  it('survives a storage that refuses to be read or written', () => {
    const refusing: ContactStorage = {
      getItem: () => {
        throw new Error('SecurityError');
      },
      setItem: () => {
        throw new Error('QuotaExceededError');
      },
    };
    resetContactPreferenceStore(refusing);
    expect(getContactPreference().preference).toBe('do-not-share');
    expect(updateContactPreference({ preference: 'important-only', email: 'x@y.zz' }).email).toBe('x@y.zz');
  });
});

describe('updateContactPreference', () => {
  it('applies a patch by the rules, stamps it, stores it and tells every subscriber', () => {
    const mem = memoryStorage();
    resetContactPreferenceStore(mem.storage);
    const heard = vi.fn();
    const stop = subscribeContactPreference(heard);
    const { identityId } = getContactPreference();

    const shared = updateContactPreference({ preference: 'important-only', email: '  me@example.org ', onboardingComplete: true });
    expect(shared).toMatchObject({ identityId, preference: 'important-only', email: 'me@example.org', onboardingComplete: true });
    expect(Date.parse(shared.updatedAt!)).not.toBeNaN();
    expect(mem.stored()).toEqual(shared);
    expect(mem.items.get(CONTACT_PREFERENCE_STORAGE_KEY)).toContain('\n  "identityId"');

    // Unknown values keep the old ones; a missing address keeps the old address.
    expect(updateContactPreference({ preference: 'sometimes', onboardingComplete: 'yes' })).toMatchObject({
      preference: 'important-only',
      email: 'me@example.org',
      onboardingComplete: true,
    });
    // Not sharing always empties the address, and the feedback default with it.
    expect(updateContactPreference({ preference: 'do-not-share', email: 'me@example.org' }).email).toBe('');
    expect(defaultFeedbackContact()).toBe('');
    expect(heard).toHaveBeenCalledTimes(3);
    stop();
    updateContactPreference({ onboardingComplete: false });
    expect(heard).toHaveBeenCalledTimes(3);
  });
});
