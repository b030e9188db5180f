// After a click on the main window's chrome (zoom, the renderer menu, a tab, a toolbar
// button, closing a menu) the keys go back to the active tab's terminal, so typing carries
// on where it was; also after a click that closes a dialog. Not when the click leaves the
// keyboard with something that wants it: a field, list or slider, a dialog or a menu still
// open, or a control marked `data-keeps-focus` (it opens a window, or it hands the focus on
// itself, as the new-terminal menu does). The same after Escape closes a menu or a dialog:
// the keys go back to the terminal, not to the button that opened it (where a space or an
// Enter would open it again), even when that button places the focus itself on a choice.

/** Inputs that are pressed like buttons; every other input takes keys (text, numbers, sliders). */
const PRESSED_INPUT_TYPES = new Set(['button', 'submit', 'reset', 'image', 'checkbox', 'radio', 'color', 'file']);

/** Whether the element uses the keys typed into it: fields, lists, sliders, editable text. */
function takesKeys(element: Element | null): boolean {
  if (!element) return false;
  if (element instanceof HTMLTextAreaElement || element instanceof HTMLSelectElement) return true;
  if (element instanceof HTMLInputElement) return !PRESSED_INPUT_TYPES.has(element.type.toLowerCase());
  return element instanceof HTMLElement && element.isContentEditable;
}

const KEEPS = '[data-keeps-focus]';
const HOLDS_KEYS = '[role="dialog"], [role="alertdialog"], [aria-modal="true"], [role="menu"]';

/**
 * Whether a click on `target` may hand the keys back, judged before its handlers run (they
 * may remove it): not on the terminal's own screen (it takes the focus itself), something
 * that takes keys or a marked control.
 */
function clickMayReturnFocus(target: Element | null): boolean {
  return !!target && !target.closest('.xterm') && !takesKeys(target) && !target.closest(KEEPS);
}

/** Whether the keys go back to the terminal now that the click's handlers ran. */
function focusIsFree(doc: Document): boolean {
  const active = doc.activeElement;
  if (takesKeys(active) || (active && active !== doc.body && active.closest(`.xterm, ${KEEPS}`))) return false;
  // A dialog or a menu still open (or just opened) holds the keys, wherever the focus is.
  return doc.querySelector(HOLDS_KEYS) === null;
}

/** Whether the keys go back to the terminal once Escape has closed a menu or a dialog. */
function focusIsFreeAfterEscape(doc: Document): boolean {
  const active = doc.activeElement;
  if (takesKeys(active) || (active && active !== doc.body && active.closest('.xterm'))) return false;
  return doc.querySelector(HOLDS_KEYS) === null;
}

export interface FocusReturnDeps {
  /** Focuses the active tab's terminal, if the active tab has one. */
  focusActiveTerminal(): void;
  /** Runs the check once the click's handlers (and the renders they caused) are done. */
  later?(callback: () => void): void;
}

/** Listens to clicks and to Escape closing a menu or a dialog in `doc`; answers the function that stops. */
export function installFocusReturn(deps: FocusReturnDeps, doc: Document = document): () => void {
  const later = deps.later ?? ((callback: () => void) => setTimeout(callback, 0));
  const onClick = (event: MouseEvent) => {
    if (event.button !== 0) return;
    if (!clickMayReturnFocus(event.target instanceof Element ? event.target : null)) return;
    later(() => {
      if (focusIsFree(doc)) deps.focusActiveTerminal();
    });
  };
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key !== 'Escape') return;
    // An Escape typed into the terminal is the shell's, and without an open menu or dialog
    // there is nothing for it to close.
    const target = event.target instanceof Element ? event.target : null;
    if (target?.closest('.xterm') || doc.querySelector(HOLDS_KEYS) === null) return;
    later(() => {
      if (focusIsFreeAfterEscape(doc)) deps.focusActiveTerminal();
    });
  };
  doc.addEventListener('click', onClick, true);
  doc.addEventListener('keydown', onKeyDown, true);
  return () => {
    doc.removeEventListener('click', onClick, true);
    doc.removeEventListener('keydown', onKeyDown, true);
  };
}
