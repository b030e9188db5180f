import { createDecipheriv, pbkdf2Sync, webcrypto } from 'node:crypto';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const backend = vi.hoisted(() => ({ createPtyId: vi.fn(), closePty: vi.fn(), writeToPty: vi.fn() }));
const usage = vi.hoisted(() => ({ track: vi.fn() }));
vi.mock('../backend', async (importOriginal) => ({ ...(await importOriginal<object>()), ...backend }));
vi.mock('../reporting/usage', () => usage);

import { setDebugLogging, setLogForwarder } from '../reporting/logger';
import { useConfigStore } from '../stores/configStore';
import { useWorkspaceStore } from '../stores/workspaceStore';
import { pasteSecret } from './pasteSecret';
import { lockWhenSwitchedOff, MESSAGES, resetSecretVaultStore, setSecretVaultEnvironment, useSecretVaultStore } from './secretVaultStore';
import { SECRET_VAULT_STORAGE_KEY, type SecretVaultEntry, type SecretVaultRecord } from './vaultRecord';

const vault = () => useSecretVaultStore.getState();
const stored = (): SecretVaultRecord => JSON.parse(localStorage.getItem(SECRET_VAULT_STORAGE_KEY)!);
let minutes: unknown = 15;
const logged: string[] = [];

/** The record opened by hand with node:crypto, as anyone holding the code could. */
function decryptByHand(record: SecretVaultRecord, code: string): SecretVaultEntry[] {
  const key = pbkdf2Sync(code, Buffer.from(record.salt, 'base64'), 250_000, 32, 'sha256');
  const sealed = Buffer.from(record.ciphertext, 'base64');
  const decipher = createDecipheriv('aes-256-gcm', key, Buffer.from(record.iv, 'base64'));
  decipher.setAuthTag(sealed.subarray(sealed.length - 16));
  return JSON.parse(Buffer.concat([decipher.update(sealed.subarray(0, sealed.length - 16)), decipher.final()]).toString('utf8'));
}

beforeEach(() => {
  localStorage.clear();
  minutes = 15;
  setSecretVaultEnvironment({ crypto: () => webcrypto as unknown as Crypto, autoLockMinutes: () => minutes });
  logged.length = 0;
  usage.track.mockClear();
  backend.writeToPty.mockClear();
  setDebugLogging(true);
  vi.spyOn(console, 'debug').mockImplementation(() => {});
  setLogForwarder((level, scope, message, details) => void logged.push(`${level} ${scope} ${message} ${details ?? ''}`));
  let nextPty = 0;
  backend.createPtyId.mockImplementation(async () => nextPty++);
  backend.writeToPty.mockResolvedValue(undefined);
});

afterEach(() => {
  vi.useRealTimers();
  resetSecretVaultStore();
  useWorkspaceStore.getState().resetTabs();
  setLogForwarder(null);
  setDebugLogging(false);
});

describe('creating and unlocking', () => {
  it.each([
    ['abc12', false, MESSAGES.codeTooShort],
    ['  abc1  ', false, MESSAGES.codeTooShort],
    ['  abc123  ', true, null],
  ])('creating with %j succeeds: %s', async (code, ok, error) => {
    expect(await vault().createVault(code)).toBe(ok);
    expect([vault().status, vault().error, localStorage.getItem(SECRET_VAULT_STORAGE_KEY) !== null]).toEqual([ok ? 'unlocked' : 'setup', error, ok]);
  });

  it('unlocks with the trimmed code, refuses a wrong one with the PIN text, and the record opens with node:crypto', async () => {
    expect(await vault().createVault('  abc123  ')).toBe(true);
    expect(await vault().addEntry(' prod ', '  s3cret pass', true)).toBe(true);
    vault().lockVault();
    expect([vault().status, vault().entries]).toEqual(['locked', []]);

    expect(await vault().unlockVault('abc124')).toBe(false);
    expect([vault().status, vault().error, vault().isBusy]).toEqual(['locked', 'That PIN did not unlock the secret vault.', false]);

    expect(await vault().unlockVault('abc123')).toBe(true);
    expect(vault().status).toBe('unlocked');
    expect(vault().entries).toMatchObject([{ label: 'prod', secret: '  s3cret pass', sendEnter: true }]);
    const record = stored();
    expect(Buffer.from(record.salt, 'base64')).toHaveLength(16);
    expect(Buffer.from(record.iv, 'base64')).toHaveLength(12);
    expect(decryptByHand(record, 'abc123')).toEqual(vault().entries);
    expect(localStorage.getItem(SECRET_VAULT_STORAGE_KEY)).not.toContain('s3cret');
  });

  it.each([
    ['no record', null, MESSAGES.noVault],
    ['version 2', (r: SecretVaultRecord) => JSON.stringify({ ...r, version: 2 }), 'The stored secret vault format is not supported.'],
    ['not JSON', () => '{"version":1,', 'The stored secret vault format is not supported.'],
    ['a short iv', (r: SecretVaultRecord) => JSON.stringify({ ...r, iv: 'AAAA' }), 'The stored secret vault format is not supported.'],
  ])('unlocking with %s fails and stays put', async (_name, edit, message) => {
    await vault().createVault('abc123');
    const record = stored();
    if (edit) localStorage.setItem(SECRET_VAULT_STORAGE_KEY, edit(record));
    else localStorage.removeItem(SECRET_VAULT_STORAGE_KEY);
    vault().initialize();
    const before = vault().status;
    expect(await vault().unlockVault('abc123')).toBe(false);
    expect([vault().status, vault().error]).toEqual([before, message]);
    // Nothing deletes the record: a stored one is still there, unchanged.
    if (edit) expect(localStorage.getItem(SECRET_VAULT_STORAGE_KEY)).toBe(edit(record));
  });

  it('refuses to create over a stored vault, and fails plainly without storage or Web Crypto', async () => {
    await vault().createVault('abc123');
    const text = localStorage.getItem(SECRET_VAULT_STORAGE_KEY);
    vault().initialize();
    expect(await vault().createVault('other-code')).toBe(false);
    expect(localStorage.getItem(SECRET_VAULT_STORAGE_KEY)).toBe(text);

    setSecretVaultEnvironment({ crypto: () => null, autoLockMinutes: () => minutes });
    expect(await vault().unlockVault('abc123')).toBe(false);
    expect(vault().error).toBe('Web Crypto is not available, so the secret vault cannot be used here.');
    setSecretVaultEnvironment({ storage: () => null, crypto: () => webcrypto as unknown as Crypto });
    vault().initialize();
    expect([vault().status, vault().error]).toEqual(['setup', 'Secret vault storage is not available in this environment.']);
    expect(await vault().createVault('abc123')).toBe(false);
    expect(vault().error).toBe('Secret vault storage is not available in this environment.');
  });

  it('switching Quick Secrets off, in any window, locks an unlocked vault at once; other changes do not', async () => {
    const setEnabled = (secretVaultEnabled: boolean, other = {}) =>
      useConfigStore.setState((s) => ({ config: { ...s.config, ...other, features: { ...s.config.features, secretVaultEnabled } } }));
    setEnabled(true);
    const stop = lockWhenSwitchedOff();
    try {
      await vault().createVault('abc123');
      setEnabled(true, { fontSize: 17 });
      expect(vault().status).toBe('unlocked');
      setEnabled(false);
      expect([vault().status, vault().entries]).toEqual(['locked', []]);
    } finally {
      stop();
    }
  });

  it('a decrypted value that is not a list unlocks as an empty list', async () => {
    await vault().createVault('abc123');
    const salt = Buffer.from(stored().salt, 'base64');
    const key = await webcrypto.subtle.importKey('raw', pbkdf2Sync('abc123', salt, 250_000, 32, 'sha256'), 'AES-GCM', false, ['encrypt']);
    const iv = webcrypto.getRandomValues(new Uint8Array(12));
    const sealed = await webcrypto.subtle.encrypt({ name: 'AES-GCM', iv }, key, new TextEncoder().encode('{"not":"a list"}'));
    localStorage.setItem(SECRET_VAULT_STORAGE_KEY, JSON.stringify({ ...stored(), iv: Buffer.from(iv).toString('base64'), ciphertext: Buffer.from(sealed).toString('base64') }));
    vault().lockVault();
    expect(await vault().unlockVault('abc123')).toBe(true);
    expect(vault().entries).toEqual([]);
  });
});

describe('saving', () => {
  it('two saves of the same list give a new iv and ciphertext under the same salt', async () => {
    await vault().createVault('abc123');
    await vault().addEntry('a', 'x', false);
    const first = stored();
    const id = vault().entries[0].id;
    await vault().addEntry('b', 'y', false);
    await vault().removeEntry(vault().entries[1].id);
    const second = stored();
    expect(decryptByHand(second, 'abc123').map((e) => e.id)).toEqual([id]);
    expect(second.salt).toBe(first.salt);
    expect(second.iv).not.toBe(first.iv);
    expect(second.ciphertext).not.toBe(first.ciphertext);
  });

  it.each([
    ['   ', 'x'],
    ['label', ''],
  ])('refuses label %j with secret %j', async (label, secret) => {
    await vault().createVault('abc123');
    expect(await vault().addEntry(label, secret, false)).toBe(false);
    expect(vault().error).toBe('Add both a label and secret text before saving.');
  });

  it('two adds at once keep both entries', async () => {
    await vault().createVault('abc123');
    await Promise.all([vault().addEntry('a', '1', false), vault().addEntry('b', '2', false)]);
    expect(decryptByHand(stored(), 'abc123').map((e) => e.label)).toEqual(['a', 'b']);
  });

  it('sends the usage events without any label or secret and logs nothing of the vault', async () => {
    await vault().createVault('abc123');
    await vault().addEntry('prod-label', 'hunter2-secret', true);
    await vault().removeEntry(vault().entries[0].id);
    vault().lockVault();
    await vault().unlockVault('abc124');
    await vault().unlockVault('abc123');
    expect(usage.track.mock.calls.map((c) => c[0])).toEqual(['secret_vault_created', 'secret_saved', 'secret_deleted', 'secret_vault_unlocked']);
    const text = JSON.stringify(usage.track.mock.calls) + logged.join('\n');
    for (const word of ['abc12', 'prod-label', 'hunter2']) expect(text).not.toContain(word);
  });
});

describe('auto-lock', () => {
  it('with 1 minute locks 60,000 ms after unlocking and again after the last add', async () => {
    minutes = 1;
    await vault().createVault('abc123');
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'] });
    vault().lockVault();
    await vault().unlockVault('abc123');
    const unlockedAt = Date.now();
    expect(vault().autoLockExpiresAt).toBe(unlockedAt + 60_000);
    vi.advanceTimersByTime(59_999);
    expect(vault().status).toBe('unlocked');
    vi.advanceTimersByTime(1);
    expect([vault().status, vault().autoLockExpiresAt]).toEqual(['locked', null]);

    await vault().unlockVault('abc123');
    vi.advanceTimersByTime(40_000);
    await vault().addEntry('a', 'x', false);
    const addedAt = Date.now();
    expect(vault().autoLockExpiresAt).toBe(addedAt + 60_000);
    vi.advanceTimersByTime(59_999);
    expect(vault().status).toBe('unlocked');
    vi.advanceTimersByTime(1);
    expect([vault().status, vault().entries]).toEqual(['locked', []]);
  });

  it('with 0 runs no timer and keeps no expiry', async () => {
    minutes = 0;
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'] });
    await vault().createVault('abc123');
    expect(vault().autoLockExpiresAt).toBeNull();
    vi.advanceTimersByTime(24 * 3_600_000);
    expect(vault().status).toBe('unlocked');
    minutes = 2;
    vault().syncAutoLockTimer();
    expect(vault().autoLockExpiresAt).toBe(Date.now() + 120_000);
  });

  it('an add or delete past the expiry, with the timer held back, locks instead of saving', async () => {
    minutes = 1;
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'] });
    await vault().createVault('abc123');
    await vault().addEntry('a', 'x', false);
    const before = localStorage.getItem(SECRET_VAULT_STORAGE_KEY);
    vi.setSystemTime(Date.now() + 60_000);
    expect(await vault().addEntry('b', 'y', false)).toBe(false);
    expect(vault().status).toBe('locked');
    await vault().unlockVault('abc123');
    vi.setSystemTime(Date.now() + 61_000);
    expect(await vault().removeEntry(vault().entries[0].id)).toBe(false);
    expect(vault().status).toBe('locked');
    expect(localStorage.getItem(SECRET_VAULT_STORAGE_KEY)).toBe(before);
  });
});

describe('pasting', () => {
  it.each([
    [true, '  pa ss\r', 'run'],
    [false, '  pa ss', 'type-only'],
  ])('with sendEnter %s writes %j raw, outside the recorded input', async (sendEnter, written, mode) => {
    const tab = await useWorkspaceStore.getState().addTab();
    await vault().createVault('abc123');
    await vault().addEntry('prod', '  pa ss', sendEnter);
    expect(await pasteSecret(vault().entries[0].id)).toBe(true);
    expect(backend.writeToPty).toHaveBeenCalledWith(0, written, { recordInput: false });
    expect(usage.track).toHaveBeenLastCalledWith('secret_pasted', { surface: 'secret-vault', success: true, mode });
    expect(useWorkspaceStore.getState().activeTabId).toBe(tab);
    // Not the secret, and not even its length.
    const write = logged.find((l) => l.includes('Writing preset/programmatic input to tab'))!;
    expect(write).not.toContain('length');
    expect(logged.join('\n')).not.toContain('pa ss');
  });

  it('after the expiry, with the timer held back, locks and writes nothing', async () => {
    minutes = 1;
    await useWorkspaceStore.getState().addTab();
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'] });
    await vault().createVault('abc123');
    await vault().addEntry('prod', 'pw', true);
    backend.writeToPty.mockClear();
    vi.setSystemTime(Date.now() + 60_000);
    // The timer has not run: only the clock moved on.
    expect(vault().status).toBe('unlocked');
    expect(await pasteSecret(vault().entries[0].id)).toBe(false);
    expect([vault().status, vault().entries]).toEqual(['locked', []]);
    expect(backend.writeToPty).not.toHaveBeenCalled();
  });
});
