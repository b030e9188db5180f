// The secret vault's store. The observable state holds the status, the decrypted entries while
// unlocked, the busy flag, the error line and the auto-lock expiry; the derived key and the
// salt live in this module only while unlocked, never in the state and never in storage.
// Nothing here logs: no code, label or secret may reach the logger.

import { create } from 'zustand';
import { track } from '../reporting/usage';
import { useConfigStore } from '../stores/configStore';
import {
  decryptEntries,
  deriveVaultKey,
  encryptEntries,
  MIN_UNLOCK_CODE_LENGTH,
  normalizeUnlockCode,
  parseRecord,
  randomBytes,
  SALT_BYTES,
  SECRET_VAULT_STORAGE_KEY,
  SecretVaultError,
  type SecretVaultEntry,
} from './vaultRecord';

export type SecretVaultStatus = 'setup' | 'locked' | 'unlocked';

export const SURFACE = 'secret-vault';
export const DEFAULT_AUTO_LOCK_MINUTES = 15;

export const MESSAGES = {
  codeTooShort: 'Use an unlock code with at least 6 characters. A passphrase is safer than a short PIN.',
  createFailed: 'Could not create the secret vault.',
  noVault: 'No secret vault has been created yet.',
  vaultExists: 'A secret vault already exists. Unlock it instead of creating a new one.',
  unlockFailed: 'Could not unlock the secret vault.',
  missingFields: 'Add both a label and secret text before saving.',
  saveFailed: 'Could not save the secret entry.',
  removeFailed: 'Could not remove the secret entry.',
  notUnlocked: 'Unlock the secret vault before saving changes.',
  noStorage: 'Secret vault storage is not available in this environment.',
  noCrypto: 'Web Crypto is not available, so the secret vault cannot be used here.',
} as const;

export interface SecretVaultState {
  status: SecretVaultStatus;
  entries: SecretVaultEntry[];
  isBusy: boolean;
  error: string | null;
  autoLockExpiresAt: number | null;
  initialize(): void;
  createVault(code: string): Promise<boolean>;
  unlockVault(code: string): Promise<boolean>;
  lockVault(): void;
  syncAutoLockTimer(): void;
  addEntry(label: string, secret: string, sendEnter: boolean): Promise<boolean>;
  removeEntry(id: string): Promise<boolean>;
  clearError(): void;
}

/** What the store reaches outside itself; tests hand in Node's Web Crypto or take pieces away. */
export interface SecretVaultEnvironment {
  storage(): Storage | null;
  crypto(): Crypto | null;
  now(): number;
  autoLockMinutes(): unknown;
}

const defaultEnvironment: SecretVaultEnvironment = {
  storage: () => {
    try {
      return typeof window === 'undefined' ? null : window.localStorage;
    } catch {
      return null;
    }
  },
  crypto: () => {
    const c = globalThis.crypto;
    return c && typeof c.getRandomValues === 'function' && c.subtle ? c : null;
  },
  now: () => Date.now(),
  autoLockMinutes: () => useConfigStore.getState().config.features.secretVaultAutoLockMinutes,
};

let env: SecretVaultEnvironment = defaultEnvironment;

export function setSecretVaultEnvironment(overrides: Partial<SecretVaultEnvironment>): void {
  env = { ...defaultEnvironment, ...overrides };
}

/** The auto-lock setting as used: a number as stored, else the default; 0 or less is manual locking. */
export function autoLockMinutesOf(value: unknown): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : DEFAULT_AUTO_LOCK_MINUTES;
}

// ---- held only while unlocked ----
let held: { key: CryptoKey; salt: Uint8Array } | null = null;
let timer: ReturnType<typeof setTimeout> | null = null;
// Bumped whenever the key is forgotten: work that began before a lock must not unlock again.
let epoch = 0;
// Actions that read and write the record run one after the other, so two saves never race.
let queue: Promise<unknown> = Promise.resolve();
let pending = 0;

// setTimeout cannot wait longer than this; a longer auto-lock re-arms until it is due.
const MAX_TIMER_MS = 2_147_483_647;

function storageOrFail(): Storage {
  const storage = env.storage();
  if (!storage) throw new SecretVaultError(MESSAGES.noStorage);
  return storage;
}

function cryptoOrFail(): Crypto {
  const crypto = env.crypto();
  if (!crypto) throw new SecretVaultError(MESSAGES.noCrypto);
  return crypto;
}

function storedStatus(): SecretVaultStatus {
  try {
    return env.storage()?.getItem(SECRET_VAULT_STORAGE_KEY) != null ? 'locked' : 'setup';
  } catch {
    return 'setup';
  }
}

function messageOf(error: unknown, fallback: string): string {
  return error instanceof Error && error.message.trim() !== '' ? error.message : fallback;
}

function stopTimer(): void {
  if (timer !== null) clearTimeout(timer);
  timer = null;
}

export const useSecretVaultStore = create<SecretVaultState>()((set, get) => {
  const forget = () => {
    stopTimer();
    held = null;
    epoch += 1;
  };

  const lockedState = () => ({ status: storedStatus(), entries: [], error: null, autoLockExpiresAt: null });

  const startTimer = () => {
    stopTimer();
    const minutes = autoLockMinutesOf(env.autoLockMinutes());
    if (!(minutes > 0)) {
      set({ autoLockExpiresAt: null });
      return;
    }
    const expiresAt = env.now() + minutes * 60_000;
    set({ autoLockExpiresAt: expiresAt });
    const arm = () => {
      timer = setTimeout(() => {
        timer = null;
        if (env.now() >= expiresAt) get().lockVault();
        else arm();
      }, Math.min(Math.max(expiresAt - env.now(), 0), MAX_TIMER_MS));
    };
    arm();
  };

  /** Runs `work` after every earlier action; isBusy stays on while any is waiting or running. */
  const serial = <T>(work: () => Promise<T>): Promise<T> => {
    pending += 1;
    set({ isBusy: true });
    const run = queue.then(work);
    queue = run.then(
      () => undefined,
      () => undefined,
    );
    return run.finally(() => {
      pending = Math.max(0, pending - 1);
      if (pending === 0) set({ isBusy: false });
    });
  };

  const save = async (entries: SecretVaultEntry[]) => {
    const storage = storageOrFail();
    const crypto = cryptoOrFail();
    if (!held) throw new SecretVaultError(MESSAGES.notUnlocked);
    const record = await encryptEntries(crypto, held.key, held.salt, entries, env.now());
    storage.setItem(SECRET_VAULT_STORAGE_KEY, JSON.stringify(record));
  };

  /** Changes the list and saves it; the same lock-and-refuse rules for adding and deleting. */
  const changeEntries = (change: (entries: SecretVaultEntry[]) => SecretVaultEntry[], fallback: string, event: string) => {
    const started = epoch;
    return serial(async () => {
      try {
        if (started !== epoch || get().status !== 'unlocked' || !held) throw new SecretVaultError(MESSAGES.notUnlocked);
        const next = change(get().entries);
        await save(next);
        if (started !== epoch) return false;
        set({ entries: next, error: null });
        startTimer();
        track(event, { surface: SURFACE });
        return true;
      } catch (error) {
        if (started === epoch) set({ error: messageOf(error, fallback) });
        return false;
      }
    });
  };

  return {
    status: 'setup',
    entries: [],
    isBusy: false,
    error: null,
    autoLockExpiresAt: null,

    initialize() {
      forget();
      set(lockedState());
      if (!env.storage()) set({ error: MESSAGES.noStorage });
    },

    createVault(code) {
      if (normalizeUnlockCode(code).length < MIN_UNLOCK_CODE_LENGTH) {
        set({ error: MESSAGES.codeTooShort });
        return Promise.resolve(false);
      }
      const started = epoch;
      return serial(async () => {
        try {
          const storage = storageOrFail();
          const crypto = cryptoOrFail();
          // Creating over a stored vault would throw its secrets away.
          if (storage.getItem(SECRET_VAULT_STORAGE_KEY) != null) throw new SecretVaultError(MESSAGES.vaultExists);
          const salt = randomBytes(crypto, SALT_BYTES);
          const key = await deriveVaultKey(crypto, code, salt);
          if (started !== epoch) return false;
          const record = await encryptEntries(crypto, key, salt, [], env.now());
          if (started !== epoch) return false;
          storage.setItem(SECRET_VAULT_STORAGE_KEY, JSON.stringify(record));
          held = { key, salt };
          set({ status: 'unlocked', entries: [], error: null });
          startTimer();
          track('secret_vault_created', { surface: SURFACE });
          return true;
        } catch (error) {
          if (started === epoch) set({ error: messageOf(error, MESSAGES.createFailed) });
          return false;
        }
      });
    },

    unlockVault(code) {
      const started = epoch;
      return serial(async () => {
        try {
          const storage = storageOrFail();
          const crypto = cryptoOrFail();
          const text = storage.getItem(SECRET_VAULT_STORAGE_KEY);
          if (text == null) throw new SecretVaultError(MESSAGES.noVault);
          const { salt, iv, ciphertext } = parseRecord(text);
          const key = await deriveVaultKey(crypto, code, salt);
          const entries = await decryptEntries(crypto, key, iv, ciphertext);
          if (started !== epoch) return false;
          held = { key, salt };
          set({ status: 'unlocked', entries, error: null });
          startTimer();
          track('secret_vault_unlocked', { surface: SURFACE });
          return true;
        } catch (error) {
          if (started === epoch) set({ error: messageOf(error, MESSAGES.unlockFailed) });
          return false;
        }
      });
    },

    lockVault() {
      forget();
      set(lockedState());
    },

    syncAutoLockTimer() {
      if (get().status !== 'unlocked') {
        stopTimer();
        set({ autoLockExpiresAt: null });
        return;
      }
      startTimer();
    },

    addEntry(label, secret, sendEnter) {
      if (lockIfExpired()) return Promise.resolve(false);
      const trimmed = label.trim();
      if (trimmed === '' || secret === '') {
        set({ error: MESSAGES.missingFields });
        return Promise.resolve(false);
      }
      const crypto = env.crypto();
      if (!crypto) {
        set({ error: MESSAGES.noCrypto });
        return Promise.resolve(false);
      }
      const entry: SecretVaultEntry = { id: crypto.randomUUID(), label: trimmed, secret, sendEnter, createdAt: env.now() };
      return changeEntries((entries) => [...entries, entry], MESSAGES.saveFailed, 'secret_saved');
    },

    removeEntry(id) {
      if (lockIfExpired()) return Promise.resolve(false);
      return changeEntries((entries) => entries.filter((e) => e.id !== id), MESSAGES.removeFailed, 'secret_deleted');
    },

    clearError() {
      set({ error: null });
    },
  };
});

/**
 * Locks the vault when its auto-lock time has passed, whether or not the timer ran (a suspended
 * machine or a throttled page delays timers); answers whether it did.
 */
export function lockIfExpired(): boolean {
  const { status, autoLockExpiresAt, lockVault } = useSecretVaultStore.getState();
  if (status !== 'unlocked' || autoLockExpiresAt === null || env.now() < autoLockExpiresAt) return false;
  lockVault();
  return true;
}

/**
 * Locks an unlocked vault as soon as Quick Secrets is switched off, from this window or another
 * one (the settings window's change arrives through the configuration store). Answers the
 * function that stops watching.
 */
export function lockWhenSwitchedOff(): () => void {
  return useConfigStore.subscribe((state, previous) => {
    const enabled = state.config.features.secretVaultEnabled;
    if (enabled || enabled === previous.config.features.secretVaultEnabled) return;
    if (useSecretVaultStore.getState().status === 'unlocked') useSecretVaultStore.getState().lockVault();
  });
}

/** Back to the first state, with the default environment (tests). */
export function resetSecretVaultStore(): void {
  stopTimer();
  held = null;
  epoch += 1;
  queue = Promise.resolve();
  pending = 0;
  env = defaultEnvironment;
  useSecretVaultStore.setState({ status: 'setup', entries: [], isBusy: false, error: null, autoLockExpiresAt: null });
}
