// Everything a pane sends to its PTY passes through here: keystrokes, the chords the
// pane handles itself (copy, select all, on Linux the paste keys and the middle click),
// pastes in one write or in paced pieces, and slow pastes that a newer one cancels.

import type { KeyboardSettings } from '../config/types';
import type { InputPlatform } from './platform';

export const WHOLE_PASTE_LIMIT = 16_384;
export const PASTE_PIECE = 4_096;
export const PASTE_PAUSE_MS = 1;
export const SLOW_PASTE_PIECE = 1_024;
export const SLOW_PASTE_PAUSE_MS = 4;
export const BRACKETED_PASTE_START = '\x1b[200~';
export const BRACKETED_PASTE_END = '\x1b[201~';
export const MAC_FORWARD_DELETE = '\x1b[3~';
/** How long input typed after a paste waits for the paste's text at most. */
export const PASTE_WAIT_LIMIT_MS = 5_000;

export type InputSource = 'keyboard' | 'paste';
export type ShortcutPreset = KeyboardSettings['shortcutPreset'];
export type PasteMode = KeyboardSettings['pasteMode'];

export interface ChordKey {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
}

/**
 * Whether the event is the chord for `letter`. The modifier is Command on macOS and Ctrl
 * elsewhere; Linux (both presets) and the "terminal-friendly" preset off macOS add Shift,
 * so plain Ctrl+letter stays with the shell.
 */
export function isChord(event: ChordKey, letter: string, platform: InputPlatform, preset: ShortcutPreset): boolean {
  if (event.altKey || event.key.toLowerCase() !== letter) return false;
  const modifier = platform === 'macos' ? event.metaKey : event.ctrlKey;
  if (!modifier) return false;
  const withShift = platform !== 'macos' && (platform === 'linux' || preset === 'terminal-friendly');
  return event.shiftKey === withShift;
}

/**
 * Linux's paste keys: Ctrl+Shift+V pastes CLIPBOARD, Shift+Insert the selection (PRIMARY),
 * as X terminals do; null for any other key.
 */
export function linuxPasteKey(event: ChordKey, platform: InputPlatform): 'clipboard' | 'primary' | null {
  if (platform !== 'linux' || event.altKey || event.metaKey) return null;
  if (event.key === 'Insert') return event.shiftKey && !event.ctrlKey ? 'primary' : null;
  return event.ctrlKey && event.shiftKey && event.key.toLowerCase() === 'v' ? 'clipboard' : null;
}

export interface PointerButtonLike {
  button: number;
  shiftKey: boolean;
}

/**
 * Whether a middle-button release pastes the selection (PRIMARY) on Linux. While the program
 * in the terminal tracks the mouse the click is its own, unless Shift is held (as Shift also
 * forces a selection then).
 */
export function isPrimaryPasteClick(event: PointerButtonLike, platform: InputPlatform, programTracksMouse: boolean): boolean {
  return platform === 'linux' && event.button === 1 && (!programTracksMouse || event.shiftKey);
}

export interface KeyTarget {
  selectAll(): void;
  hasSelection(): boolean;
  selection(): string;
  copy(text: string): void;
  send(text: string, source: InputSource): void;
  pasteFromClipboard(): void;
  pastePrimary(): void;
}

export interface KeyEventLike extends ChordKey {
  type: string;
  preventDefault?: () => void;
}

/**
 * Runs before the terminal sees a key event; answers false when the pane took the key
 * (the terminal then ignores it).
 */
export function handleTerminalKey(
  event: KeyEventLike,
  target: KeyTarget,
  platform: InputPlatform,
  preset: ShortcutPreset,
): boolean {
  if (isChord(event, 'a', platform, preset)) {
    if (event.type === 'keydown') target.selectAll();
    event.preventDefault?.();
    return false;
  }
  if (isChord(event, 'c', platform, preset) && target.hasSelection()) {
    if (event.type === 'keydown') target.copy(target.selection());
    event.preventDefault?.();
    return false;
  }
  const pasteKey = linuxPasteKey(event, platform);
  if (pasteKey) {
    // The default action would paste a second time through the system paste event.
    event.preventDefault?.();
    if (event.type === 'keydown') {
      if (pasteKey === 'primary') target.pastePrimary();
      else target.pasteFromClipboard();
    }
    return false;
  }
  if (
    platform === 'macos' &&
    event.type === 'keydown' &&
    event.key === 'Delete' &&
    !event.ctrlKey &&
    !event.metaKey &&
    !event.altKey
  ) {
    target.send(MAC_FORWARD_DELETE, 'keyboard');
    event.preventDefault?.();
    return false;
  }
  return true;
}

/** CR LF becomes LF, then every other CR becomes LF. */
export function normalizePastedText(text: string): string {
  return text.replace(/\r\n/g, '\n').replace(/\r/g, '\n');
}

export interface PasteContext {
  platform: InputPlatform;
  mode: PasteMode;
  /** Whether the program in the terminal has turned bracketed paste on. */
  programWantsBracketed: boolean;
  ignoreBracketedPasteMode: boolean;
}

/**
 * "bracketed" and "direct" are explicit. "auto" is direct on Windows and elsewhere
 * wraps only when the program asked for bracketed paste and the setting does not
 * ignore that request (a password pasted at a prompt must arrive bare).
 */
export function shouldBracket(context: PasteContext): boolean {
  if (context.mode === 'bracketed') return true;
  if (context.mode === 'direct') return false;
  if (context.platform === 'windows') return false;
  return context.programWantsBracketed && !context.ignoreBracketedPasteMode;
}

/**
 * Pieces of at most `size` UTF-16 units. A piece never ends between the two halves of a
 * surrogate pair (it is one unit shorter then): each piece travels to the native side on
 * its own, and half a character there is a failed write.
 */
export function splitPieces(text: string, size: number): string[] {
  const pieces: string[] = [];
  let start = 0;
  while (start < text.length) {
    let end = Math.min(start + size, text.length);
    if (end < text.length && end - start > 1) {
      const last = text.charCodeAt(end - 1);
      const next = text.charCodeAt(end);
      if (last >= 0xd800 && last <= 0xdbff && next >= 0xdc00 && next <= 0xdfff) end -= 1;
    }
    pieces.push(text.slice(start, end));
    start = end;
  }
  return pieces;
}

/**
 * The markers taken out of text that is about to be wrapped in them: an end marker
 * inside the text would end the paste early and the rest would arrive as typed keys.
 */
export function withoutPasteMarkers(text: string): string {
  return text.split(BRACKETED_PASTE_START).join('').split(BRACKETED_PASTE_END).join('');
}

export interface PastePlan {
  payload: string;
  /** One write when the text is short enough, else the paced pieces. */
  pieces: string[];
}

export function planPaste(text: string, bracketed: boolean): PastePlan | null {
  if (!text) return null;
  const normalized = bracketed ? withoutPasteMarkers(normalizePastedText(text)) : normalizePastedText(text);
  const payload = bracketed ? BRACKETED_PASTE_START + normalized + BRACKETED_PASTE_END : normalized;
  if (normalized.length <= WHOLE_PASTE_LIMIT) return { payload, pieces: [payload] };
  const body = splitPieces(normalized, PASTE_PIECE);
  return { payload, pieces: bracketed ? [BRACKETED_PASTE_START, ...body, BRACKETED_PASTE_END] : body };
}

export interface PasteIO {
  /** One write to the PTY, resolved when the native side took it. */
  write(data: string): Promise<void>;
  sleep(ms: number): Promise<void>;
  /** The completed input: the tab's last input and a snapshot. */
  completed(payload: string): void;
  redraw(): void;
  logError(message: string, error: unknown): void;
}

/** Answers whether every piece was written. */
export async function runPaste(plan: PastePlan, io: PasteIO): Promise<boolean> {
  try {
    for (let i = 0; i < plan.pieces.length; i += 1) {
      if (i > 0) await io.sleep(PASTE_PAUSE_MS);
      await io.write(plan.pieces[i]!);
    }
  } catch (error) {
    io.logError(plan.pieces.length === 1 ? 'Failed to write input to PTY' : 'Failed to write pasted input to PTY', error);
    return false;
  }
  io.completed(plan.payload);
  io.redraw();
  return true;
}

/** Slow pastes of one pane: a newer one, or `cancel()`, stops the one running. */
export class SlowPaster {
  private generation = 0;

  constructor(private readonly io: PasteIO) {}

  cancel(): void {
    this.generation += 1;
  }

  /** Answers whether the whole text was written. */
  async paste(text: string): Promise<boolean> {
    if (!text) return false;
    const mine = ++this.generation;
    const normalized = normalizePastedText(text);
    const pieces = splitPieces(normalized, SLOW_PASTE_PIECE);
    try {
      for (let i = 0; i < pieces.length; i += 1) {
        if (i > 0) await this.io.sleep(SLOW_PASTE_PAUSE_MS);
        if (mine !== this.generation) return false;
        await this.io.write(pieces[i]!);
      }
    } catch (error) {
      this.io.logError('Failed to paste text slowly to PTY', error);
      return false;
    }
    this.io.completed(normalized);
    this.io.redraw();
    return true;
  }
}

export const SHELL_NOT_STARTED = 'The shell did not start, so the input was not written.';

/**
 * Input made before the pane's shell runs (typed into a new tab at once, or while the pane
 * attaches to its shell) waits here and is written, in order, as soon as the shell runs: a
 * write to a PTY that is not there yet would be refused and the keys lost. Once open, writes
 * go through at once; once closed (the shell could not start, the pane went), they are refused.
 */
export class PendingInput {
  private waiting: Array<() => void> | null = [];
  private closed = false;

  /** Runs `write` now when the shell runs, else once it does; rejects when it never will. */
  whenOpen<T>(write: () => Promise<T>): Promise<T> {
    if (this.closed) return Promise.reject(new Error(SHELL_NOT_STARTED));
    if (this.waiting === null) return write();
    return new Promise<T>((resolve, reject) => {
      this.waiting!.push(() => {
        if (this.closed) reject(new Error(SHELL_NOT_STARTED));
        else write().then(resolve, reject);
      });
    });
  }

  /** The shell runs: what waited is written now, in the order it came. */
  open(): void {
    const waiting = this.waiting;
    if (waiting === null || this.closed) return;
    this.waiting = null;
    for (const write of waiting) write();
  }

  /** The shell will not run here: what waited is refused, and so is anything later. */
  close(): void {
    this.closed = true;
    const waiting = this.waiting ?? [];
    this.waiting = null;
    for (const write of waiting) write();
  }
}

/**
 * Keeps a pane's input in the order it was given while a paste waits for its text (the
 * clipboard answers later, later still on a busy page): a Return pressed after a middle click
 * reaches the shell after the pasted line, not before it. Input with no paste before it is
 * sent at once; a paste waits for the pastes before it. A paste that has not ended after
 * `waitLimitMs` (a clipboard owner that never answers) holds nothing up any longer.
 */
export class InputSequence {
  private tail: Promise<void> | null = null;
  private outstanding = 0;

  constructor(private readonly waitLimitMs = PASTE_WAIT_LIMIT_MS) {}

  /** Runs `step` after every step before it has ended; answers its own outcome. */
  private chain(step: () => void | Promise<void>): Promise<void> {
    this.outstanding += 1;
    const result = (this.tail ?? Promise.resolve()).then(step);
    let limit: ReturnType<typeof setTimeout> | undefined;
    const ended = new Promise<void>((resolve) => {
      result.then(() => resolve(), () => resolve());
      limit = setTimeout(resolve, this.waitLimitMs);
    });
    this.tail = ended.finally(() => {
      clearTimeout(limit);
      this.outstanding -= 1;
      if (this.outstanding === 0) this.tail = null;
    });
    return result;
  }

  /** Runs `paste` (which reads its text and writes it) after the pastes asked for before it. */
  paste(paste: () => Promise<void>): Promise<void> {
    return this.chain(paste);
  }

  /** Runs `send` now, or once the pastes asked for before it have written their text. */
  send(send: () => void): void {
    if (this.tail === null) send();
    else this.chain(send).catch(() => undefined);
  }
}

/** A key press kept to be typed into another terminal than the one (or the nothing) it reached. */
export interface HeldKey {
  key: string;
  code: string;
  keyCode: number;
  location: number;
  repeat: boolean;
  ctrlKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
  metaKey: boolean;
}

export function heldKey(event: KeyboardEvent): HeldKey {
  const { key, code, keyCode, location, repeat, ctrlKey, shiftKey, altKey, metaKey } = event;
  return { key, code, keyCode, location, repeat, ctrlKey, shiftKey, altKey, metaKey };
}

/** Whether the key alone types its own text (the page's input event carries it after the key). */
export function typesText(key: HeldKey): boolean {
  return [...key.key].length === 1 && !key.ctrlKey && !key.altKey && !key.metaKey;
}

/**
 * Types `key` into a terminal's input element as the keyboard would: the key press first (the
 * terminal's own key handling and the pane's chords see it), then, when the terminal left the
 * key's text to the input that follows it, that text.
 */
export function typeHeldKey(input: HTMLElement, key: HeldKey): void {
  typingHeldKey = true;
  try {
    const press = new KeyboardEvent('keydown', { ...key, which: key.keyCode, bubbles: true, cancelable: true } as KeyboardEventInit);
    input.dispatchEvent(press);
    if (!press.defaultPrevented && typesText(key)) {
      input.dispatchEvent(new InputEvent('input', { data: key.key, inputType: 'insertText', bubbles: true, cancelable: true }));
    }
  } finally {
    typingHeldKey = false;
  }
}

let typingHeldKey = false;

/** Whether the key event being dispatched now is one `typeHeldKey` types (not the keyboard's). */
export function isTypingHeldKey(): boolean {
  return typingHeldKey;
}
