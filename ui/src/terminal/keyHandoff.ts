// Keys typed while a new terminal tab is on its way belong to it. From the moment the user asks
// for the tab until its pane has the keyboard, a key would land wherever the focus happens to be
// (the old tab's terminal, the menu that was used, nowhere at all): each one is held here
// instead and typed into the new pane, in order, once the pane exists (and from then on straight
// into it). The hold ends when the new pane's terminal takes the keys, or at the next pointer
// press (a click says where the following keys go); keys held before either still go to the
// new pane.

import { useWorkspaceStore } from '../stores/workspaceStore';
import { heldKey, isTypingHeldKey, type HeldKey } from './input';

interface Handoff {
  /** The new tab, once it has an id. */
  tabId: string | null;
  /** Held until the tab's pane exists. */
  keys: HeldKey[];
  /** The pane's way to type a key, once it exists. */
  type: ((key: HeldKey) => void) | null;
  holding: boolean;
}

/** Keys that only modify others reach nobody by themselves: they are left alone. */
const MODIFIERS = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'NumLock', 'Fn', 'Hyper', 'Super', 'OS']);
/** At most this many tabs wait for their keys at once (a tab that never came loses them). */
const MAX_HANDOFFS = 8;

const handoffs: Handoff[] = [];
/** The `code` of held key presses, whose releases are held back too. */
const heldCodes = new Set<string>();
let stopListening: (() => void) | null = null;

function takesKeysOutsideTerminal(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement) || target.closest('.xterm')) return false;
  return target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement || target instanceof HTMLSelectElement || target.isContentEditable;
}

function holder(): Handoff | null {
  for (let i = handoffs.length - 1; i >= 0; i -= 1) if (handoffs[i]!.holding) return handoffs[i]!;
  return null;
}

function listen(doc: Document): void {
  if (stopListening) return;
  const win = doc.defaultView ?? window;
  const onKeyDown = (event: KeyboardEvent) => {
    const handoff = holder();
    if (!handoff || isTypingHeldKey() || event.isComposing || MODIFIERS.has(event.key)) return;
    if (takesKeysOutsideTerminal(event.target)) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    heldCodes.add(event.code);
    if (handoff.type) handoff.type(heldKey(event));
    else handoff.keys.push(heldKey(event));
  };
  const onKeyUp = (event: KeyboardEvent) => {
    if (isTypingHeldKey() || !heldCodes.delete(event.code)) return;
    event.preventDefault();
    event.stopImmediatePropagation();
  };
  const onPointerDown = () => {
    for (const handoff of handoffs) handoff.holding = false;
    settle();
  };
  win.addEventListener('keydown', onKeyDown, true);
  win.addEventListener('keyup', onKeyUp, true);
  win.addEventListener('pointerdown', onPointerDown, true);
  stopListening = () => {
    win.removeEventListener('keydown', onKeyDown, true);
    win.removeEventListener('keyup', onKeyUp, true);
    win.removeEventListener('pointerdown', onPointerDown, true);
  };
}

/** A hand-off that holds no more and has nothing left to give is done; with none left the listeners go. */
function settle(): void {
  for (let i = handoffs.length - 1; i >= 0; i -= 1) {
    const handoff = handoffs[i]!;
    if (!handoff.holding && (handoff.keys.length === 0 || handoff.type)) handoffs.splice(i, 1);
  }
  if (handoffs.length === 0) {
    stopListening?.();
    stopListening = null;
    heldCodes.clear();
  }
}

export interface NewTabKeys {
  /** The new tab got its id: its pane takes the keys. */
  tab(tabId: string): void;
  /** The tab will not come: the keys held for it are dropped. */
  cancel(): void;
}

/** From now until the new tab's pane takes the keyboard, keys are held for it. */
export function holdKeysForNewTab(doc: Document = document): NewTabKeys {
  const handoff: Handoff = { tabId: null, keys: [], type: null, holding: true };
  handoffs.push(handoff);
  while (handoffs.length > MAX_HANDOFFS) handoffs.shift();
  listen(doc);
  return {
    tab: (tabId) => {
      handoff.tabId = tabId;
    },
    cancel: () => {
      const at = handoffs.indexOf(handoff);
      if (at >= 0) handoffs.splice(at, 1);
      settle();
    },
  };
}

/** Opens a terminal tab (`addTab` of the workspace) that gets the keys typed until its pane has them. */
export async function addTabWithKeys(shell?: string): Promise<string> {
  const keys = holdKeysForNewTab();
  try {
    return await useWorkspaceStore.getState().addTab(shell, undefined, (tab) => keys.tab(tab.id));
  } catch (error) {
    keys.cancel();
    throw error;
  }
}

/**
 * The pane of `tabId` exists: the keys held for it are typed with `type` now, and any held
 * after this at once. Answers the function that ends the hold (the pane's terminal has the
 * keyboard, or the pane goes).
 */
export function receiveHeldKeys(tabId: string, type: (key: HeldKey) => void): () => void {
  const handoff = handoffs.find((h) => h.tabId === tabId && !h.type);
  if (!handoff) return () => {};
  for (const key of handoff.keys.splice(0)) type(key);
  handoff.type = type;
  settle();
  return () => {
    handoff.holding = false;
    settle();
  };
}

/** For tests: nothing held, nothing listening. */
export function resetKeyHandoffs(): void {
  handoffs.splice(0);
  settle();
}
