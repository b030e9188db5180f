// The page side of the native bridge. The native host injects `window.__HARROWMINT__`
// into every page before the page's own scripts run; this module is a typed wrapper
// around it. Outside the native host (a plain browser, unit tests) `isNativeHost()` is
// false and every call rejects with a clear error.

/** What the native host injects into each page. */
export interface NativeBridge {
  /** The label of the window this page lives in ("main", "settings", ...). */
  readonly label: string;
  /** Whether GL on this machine can only be software (no GPU). */
  readonly softwareGl?: boolean;
  /** Calls a native command; resolves with its JSON value, rejects with its error text. */
  invoke(command: string, args: unknown): Promise<unknown>;
  /** Adds a listener for `event`; returns an id for `unlisten`. */
  listen(event: string, handler: (payload: unknown) => void): number;
  unlisten(event: string, id: number): void;
}

declare global {
  interface Window {
    __HARROWMINT__?: NativeBridge;
  }
}

const NOT_NATIVE = 'Not running inside the Harrowmint native host';

function bridge(): NativeBridge | undefined {
  return typeof window === 'undefined' ? undefined : window.__HARROWMINT__;
}

export function isNativeHost(): boolean {
  return bridge() !== undefined;
}

/** Calls a native command. Rejects with the command's error text (a string). */
export function invoke<T>(command: string, args?: Record<string, unknown>): Promise<T> {
  const b = bridge();
  if (!b) return Promise.reject(NOT_NATIVE);
  return b.invoke(command, args ?? {}) as Promise<T>;
}

/** Listens to an event from the native side or another window; resolves to unlisten. */
export function listen<T>(event: string, handler: (payload: T) => void): Promise<() => void> {
  const b = bridge();
  if (!b) return Promise.reject(NOT_NATIVE);
  let id: number;
  try {
    id = b.listen(event, handler as (payload: unknown) => void);
  } catch (e) {
    return Promise.reject(e instanceof Error ? e.message : String(e));
  }
  let active = true;
  listenerCounts.set(event, (listenerCounts.get(event) ?? 0) + 1);
  return Promise.resolve(() => {
    if (!active) return;
    active = false;
    b.unlisten(event, id);
    const left = (listenerCounts.get(event) ?? 1) - 1;
    if (left > 0) listenerCounts.set(event, left);
    else listenerCounts.delete(event);
  });
}

const listenerCounts = new Map<string, number>();

/** How many listeners of this page, added through `listen`, an event has now. */
export function listenerCount(event: string): number {
  return listenerCounts.get(event) ?? 0;
}

/** Sends an event to every window (this one included). */
export function emit(event: string, payload?: unknown): Promise<void> {
  return invoke<null>('plugin:event|emit', { event, payload: payload ?? null }).then(() => undefined);
}

/** Sends an event to the window with `label` only. */
export function emitTo(label: string, event: string, payload?: unknown): Promise<void> {
  return invoke<null>('plugin:event|emit_to', { label, event, payload: payload ?? null }).then(() => undefined);
}

/** Whether the native host found only software GL (no GPU); false outside the native host. */
export function softwareGlOnly(): boolean {
  return bridge()?.softwareGl === true;
}

/** The label of the window this page runs in; "main" outside the native host. */
export function currentWindowLabel(): string {
  return bridge()?.label ?? 'main';
}

/** The host refuses a call larger than this (its whole JSON message, in UTF-8 bytes). */
export const BRIDGE_MESSAGE_LIMIT_BYTES = 32 * 1024 * 1024;
/** Room left in a call for everything but its one large text (command, key, other arguments). */
const MESSAGE_RESERVE_BYTES = 4096;

function utf8Length(text: string): number {
  let bytes = 0;
  for (let i = 0; i < text.length; i += 1) {
    const unit = text.charCodeAt(i);
    if (unit < 0x80) bytes += 1;
    else if (unit < 0x800) bytes += 2;
    else if (unit >= 0xd800 && unit < 0xdc00 && i + 1 < text.length) {
      const next = text.charCodeAt(i + 1);
      if (next >= 0xdc00 && next < 0xe000) {
        bytes += 4;
        i += 1;
      } else bytes += 3;
    } else bytes += 3;
  }
  return bytes;
}

/** Whether a call whose one large argument is `text` stays within the host's limit, as the message escapes it. */
export function fitsBridgeMessage(text: string): boolean {
  const room = BRIDGE_MESSAGE_LIMIT_BYTES - MESSAGE_RESERVE_BYTES;
  // Escaped, a code unit takes 1 to 6 bytes: most texts are decided without counting.
  if (text.length * 6 <= room) return true;
  if (text.length > room) return false;
  return utf8Length(JSON.stringify(text)) <= room;
}
