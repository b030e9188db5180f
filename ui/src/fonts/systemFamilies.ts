// Families of a font stack that the system cannot draw, left out of the stacks the page
// applies. A stack is written for several systems ("'Segoe UI', Tahoma, ..., sans-serif");
// the web view looks every family up in the system's fonts at every size and weight it
// draws, and a family the system lacks costs a full search of its fonts each time (a tenth
// of a second of the first frame on a machine with a few hundred fonts). The host answers
// once which families are missing; what is drawn stays the same, since the web view skips
// them anyway. Built-in and web fonts are the page's own and never asked about.

import { useSyncExternalStore } from 'react';
import { unavailableFontFamilies } from '../backend';
import { isNativeHost } from '../bridge';
import { FONT_CATALOGUE } from '../config/fonts/catalogue';
import { BUNDLED_FONT_REGISTRY } from '../config/fonts/registry';
import { logDebug } from '../reporting/logger';

// What the web view draws with some font whatever the system has. "system-ui" is not among
// them: the web view looks it up like a family name, and where the system's configuration
// does not name a font for it, it is skipped.
const GENERIC_FAMILIES = new Set([
  'serif', 'sans-serif', 'monospace', 'cursive', 'fantasy', 'ui-serif', 'ui-sans-serif',
  'ui-monospace', 'ui-rounded', 'math', 'emoji', 'fangsong', 'inherit', 'initial', 'unset', 'revert',
]);
// Names the web view may read as another: "-apple-system" is drawn as "system-ui" where it is drawn at all.
const SAME_AS: Record<string, string> = { '-apple-system': 'system-ui' };

export interface StackEntry {
  /** As written in the stack (quotes kept). */
  text: string;
  /** The family name: quotes and escapes removed, blanks of an unquoted name collapsed (SAME_AS applied). */
  name: string;
  /** A generic family or keyword (unquoted), one of the engine's own ("-webkit-body"), or a function. */
  generic: boolean;
}

/** The entries of a CSS font-family list. */
export function parseStack(stack: string): StackEntry[] {
  const entries: StackEntry[] = [];
  let start = 0;
  let quote: string | null = null;
  const push = (end: number) => {
    const text = stack.slice(start, end).trim();
    start = end + 1;
    if (!text) return;
    const quoted = /^(['"])(.*)\1$/s.exec(text);
    if (quoted) {
      entries.push({ text, name: quoted[2]!.replace(/\\(.)/gs, '$1'), generic: false });
      return;
    }
    const name = text.replace(/\s+/g, ' ');
    const lower = name.toLowerCase();
    // A function (var(), env()) is not a family name: it is kept as written and never asked about.
    const generic = GENERIC_FAMILIES.has(lower) || lower.startsWith('-webkit-') || lower.includes('(');
    entries.push({ text, name: SAME_AS[lower] ?? name, generic });
  };
  for (let i = 0; i < stack.length; i++) {
    const c = stack[i];
    if (quote) {
      if (c === '\\') i++;
      else if (c === quote) quote = null;
    } else if (c === '"' || c === "'") {
      quote = c;
    } else if (c === ',') {
      push(i);
    }
  }
  push(stack.length);
  return entries;
}

const key = (name: string) => name.replace(/\s+/g, '').toLowerCase();

// The page's own families: the built-in ones and those of the web-font service.
const PAGE_FAMILIES = new Set([
  ...BUNDLED_FONT_REGISTRY.map((family) => key(family.family)),
  // An option's stack starts with its own family; the rest is the fallback for other systems.
  ...FONT_CATALOGUE.filter((option) => option.bundled || option.source === 'google').flatMap((option) => [key(option.name), key(parseStack(option.family)[0]?.name ?? '')]),
]);

/** Web fonts named in the configuration (its zones' `googleFont`), the page's own too. */
const webFamilies = new Set<string>();

function pageDefines(name: string): boolean {
  if (PAGE_FAMILIES.has(key(name)) || webFamilies.has(key(name))) return true;
  if (typeof document === 'undefined' || !document.fonts || typeof document.fonts.forEach !== 'function') return false;
  let found = false;
  document.fonts.forEach((face) => {
    if (!found && key(face.family.replace(/^(['"])(.*)\1$/s, '$2')) === key(name)) found = true;
  });
  return found;
}

/** Keys of families the host said the system cannot draw; the version counts changes. */
const unavailable = new Set<string>();
const asked = new Set<string>();
let version = 0;
const listeners = new Set<() => void>();

/** The stack without the families known to be missing; unchanged when nothing else would be left. */
export function drawableStack(stack: string): string {
  if (unavailable.size === 0) return stack;
  const entries = parseStack(stack);
  const kept = entries.filter((entry) => entry.generic || !unavailable.has(key(entry.name)) || webFamilies.has(key(entry.name)));
  if (kept.length === entries.length || kept.length === 0) return stack;
  return kept.map((entry) => entry.text).join(', ');
}

/**
 * Asks the host once about each family of the stacks that is neither generic nor the page's
 * own (built-in, or among `webFonts`, the web fonts the configuration names, which are never
 * left out); resolves when the answer is in (failures are logged and change nothing).
 */
export async function learnUnavailableFamilies(stacks: Iterable<string | undefined>, webFonts: Iterable<string> = []): Promise<void> {
  for (const name of webFonts) if (name.trim()) webFamilies.add(key(name));
  if (!isNativeHost()) return;
  const names: string[] = [];
  for (const stack of stacks) {
    if (typeof stack !== 'string') continue;
    for (const entry of parseStack(stack)) {
      const k = key(entry.name);
      if (entry.generic || !k || asked.has(k) || pageDefines(entry.name)) continue;
      asked.add(k);
      names.push(entry.name);
    }
  }
  if (names.length === 0) return;
  try {
    const missing = await unavailableFontFamilies(names);
    const before = unavailable.size;
    for (const name of missing) if (!pageDefines(name)) unavailable.add(key(name));
    if (unavailable.size !== before) {
      version++;
      for (const listener of listeners) listener();
    }
  } catch (error) {
    for (const name of names) asked.delete(key(name));
    logDebug('fonts', 'Could not ask which font families are missing', { error: error instanceof Error ? error.message : String(error) });
  }
}

/** A number that changes whenever drawableStack would answer differently (for effects and memos). */
export function useDrawableStacksVersion(): number {
  return useSyncExternalStore(
    (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    () => version,
  );
}

/** Forgets every answer (tests). */
export function resetUnavailableFamilies(): void {
  unavailable.clear();
  asked.clear();
  webFamilies.clear();
  version++;
  for (const listener of listeners) listener();
}
