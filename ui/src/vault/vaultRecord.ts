// The vault's stored record and its cryptography: PBKDF2-SHA-256 turns the unlock code into a
// non-extractable AES-256-GCM key, which encrypts the whole entry list with a fresh iv on
// every save. Everything goes through the page's Web Crypto; nothing here logs or keeps text.

export const SECRET_VAULT_STORAGE_KEY = 'harrowmint.secret-vault.v1';
export const SECRET_VAULT_VERSION = 1;
export const PBKDF2_ITERATIONS = 250_000;
export const SALT_BYTES = 16;
export const IV_BYTES = 12;
export const MIN_UNLOCK_CODE_LENGTH = 6;

export interface SecretVaultEntry {
  id: string;
  label: string;
  secret: string;
  sendEnter: boolean;
  createdAt: number;
}

export interface SecretVaultRecord {
  version: number;
  salt: string;
  iv: string;
  ciphertext: string;
  updatedAt: number;
}

/** A failure whose message is fixed text for the user (never built from the vault's contents). */
export class SecretVaultError extends Error {
  override name = 'SecretVaultError';
}

export const UNSUPPORTED_FORMAT = 'The stored secret vault format is not supported.';
export const WRONG_CODE = 'That PIN did not unlock the secret vault.';

export function normalizeUnlockCode(code: string): string {
  return code.trim();
}

export function toBase64(bytes: Uint8Array): string {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary);
}

/** Standard base64 with padding; anything else is refused. */
export function fromBase64(text: string): Uint8Array {
  if (!/^(?:[A-Za-z0-9+/]{4})*(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?$/.test(text)) throw new SecretVaultError(UNSUPPORTED_FORMAT);
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

/**
 * Reads the stored text as a record. A record that cannot be read, or of another version, is
 * refused with the format message; the error never quotes the stored text.
 */
export function parseRecord(text: string): { record: SecretVaultRecord; salt: Uint8Array; iv: Uint8Array; ciphertext: Uint8Array } {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    throw new SecretVaultError(UNSUPPORTED_FORMAT);
  }
  if (typeof value !== 'object' || value === null || Array.isArray(value)) throw new SecretVaultError(UNSUPPORTED_FORMAT);
  const record = value as Partial<SecretVaultRecord>;
  if (record.version !== SECRET_VAULT_VERSION) throw new SecretVaultError(UNSUPPORTED_FORMAT);
  if (typeof record.salt !== 'string' || typeof record.iv !== 'string' || typeof record.ciphertext !== 'string') {
    throw new SecretVaultError(UNSUPPORTED_FORMAT);
  }
  const salt = fromBase64(record.salt);
  const iv = fromBase64(record.iv);
  const ciphertext = fromBase64(record.ciphertext);
  // AES-GCM output is at least its 16-byte tag.
  if (salt.length !== SALT_BYTES || iv.length !== IV_BYTES || ciphertext.length < 16) throw new SecretVaultError(UNSUPPORTED_FORMAT);
  return { record: record as SecretVaultRecord, salt, iv, ciphertext };
}

export function randomBytes(crypto: Crypto, length: number): Uint8Array {
  return crypto.getRandomValues(new Uint8Array(length));
}

/** PBKDF2-SHA-256 over the trimmed code and the salt, to an AES-256-GCM key that cannot be exported. */
export async function deriveVaultKey(crypto: Crypto, code: string, salt: Uint8Array): Promise<CryptoKey> {
  const material = await crypto.subtle.importKey('raw', new TextEncoder().encode(normalizeUnlockCode(code)), 'PBKDF2', false, ['deriveKey']);
  return crypto.subtle.deriveKey(
    { name: 'PBKDF2', hash: 'SHA-256', salt: salt as BufferSource, iterations: PBKDF2_ITERATIONS },
    material,
    { name: 'AES-GCM', length: 256 },
    false,
    ['encrypt', 'decrypt'],
  );
}

/** Encrypts the list into a new record under a fresh iv; the salt is the vault's own. */
export async function encryptEntries(crypto: Crypto, key: CryptoKey, salt: Uint8Array, entries: readonly SecretVaultEntry[], now: number): Promise<SecretVaultRecord> {
  const iv = randomBytes(crypto, IV_BYTES);
  const plaintext = new TextEncoder().encode(JSON.stringify(entries));
  const sealed = new Uint8Array(await crypto.subtle.encrypt({ name: 'AES-GCM', iv: iv as BufferSource }, key, plaintext));
  plaintext.fill(0);
  return { version: SECRET_VAULT_VERSION, salt: toBase64(salt), iv: toBase64(iv), ciphertext: toBase64(sealed), updatedAt: now };
}

/**
 * Decrypts the record's list. A failed decryption is the wrong code; a decrypted value that
 * is not a list is an empty one; items that are not entries are left out.
 */
export async function decryptEntries(crypto: Crypto, key: CryptoKey, iv: Uint8Array, ciphertext: Uint8Array): Promise<SecretVaultEntry[]> {
  let plain: ArrayBuffer;
  try {
    plain = await crypto.subtle.decrypt({ name: 'AES-GCM', iv: iv as BufferSource }, key, ciphertext as BufferSource);
  } catch {
    throw new SecretVaultError(WRONG_CODE);
  }
  let value: unknown;
  try {
    // The reader's own message could quote the plaintext: never pass it on.
    value = JSON.parse(new TextDecoder().decode(plain));
  } catch {
    throw new SecretVaultError(UNSUPPORTED_FORMAT);
  } finally {
    new Uint8Array(plain).fill(0);
  }
  if (!Array.isArray(value)) return [];
  const entries: SecretVaultEntry[] = [];
  for (const item of value as unknown[]) {
    const entry = readEntry(item, crypto);
    if (entry) entries.push(entry);
  }
  return entries;
}

function readEntry(item: unknown, crypto: Crypto): SecretVaultEntry | null {
  if (typeof item !== 'object' || item === null) return null;
  const e = item as Record<string, unknown>;
  if (typeof e.label !== 'string' || typeof e.secret !== 'string') return null;
  return {
    id: typeof e.id === 'string' && e.id !== '' ? e.id : crypto.randomUUID(),
    label: e.label,
    secret: e.secret,
    sendEnter: e.sendEnter === true,
    createdAt: typeof e.createdAt === 'number' && Number.isFinite(e.createdAt) ? e.createdAt : 0,
  };
}
