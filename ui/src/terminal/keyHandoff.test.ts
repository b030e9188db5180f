// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { typeHeldKey, type HeldKey } from './input';
import { holdKeysForNewTab, receiveHeldKeys, resetKeyHandoffs } from './keyHandoff';

beforeEach(() => {
  document.body.innerHTML = `
    <div class="hm-terminal-pane" id="old"><div class="xterm"><textarea id="old-input"></textarea></div></div>
    <button id="trigger">+</button><input id="field">
    <div class="hm-terminal-pane" id="new"><div class="xterm"><textarea id="new-input"></textarea></div></div>`;
});

afterEach(() => {
  resetKeyHandoffs();
  document.body.innerHTML = '';
});

const el = (id: string) => document.getElementById(id)!;

/** Presses `key` on `target`: answers whether the key got through to it. */
function press(target: HTMLElement, key: string, code = `Key${key.toUpperCase()}`): boolean {
  let reached = false;
  const seen = () => (reached = true);
  target.addEventListener('keydown', seen);
  target.dispatchEvent(new KeyboardEvent('keydown', { key, code, bubbles: true, cancelable: true }));
  target.removeEventListener('keydown', seen);
  return reached;
}

describe('keys typed while a new tab is on its way', () => {
  it('are held wherever they land, and typed into the new pane in order once it exists, then straight away', () => {
    const keys = holdKeysForNewTab();
    expect(press(el('trigger'), 'e')).toBe(false);
    expect(press(el('old-input'), 'c')).toBe(false);
    expect(press(document.body, 'h')).toBe(false);
    expect(press(el('trigger'), 'Shift', 'ShiftLeft')).toBe(true);
    expect(press(el('field'), 'x')).toBe(true);
    keys.tab('tab-2');
    const typed: string[] = [];
    const stop = receiveHeldKeys('tab-2', (key) => typed.push(key.key));
    expect(typed).toEqual(['e', 'c', 'h']);
    expect(press(el('old-input'), 'o')).toBe(false);
    expect(typed).toEqual(['e', 'c', 'h', 'o']);
    // The new pane has the keyboard: keys are the page's again.
    stop();
    expect(press(el('new-input'), ' ', 'Space')).toBe(true);
    expect(typed).toHaveLength(4);
  });

  it('are held only until the next pointer press, and still go to the new pane', () => {
    const keys = holdKeysForNewTab();
    press(document.body, 'e');
    document.dispatchEvent(new Event('pointerdown', { bubbles: true }));
    expect(press(el('old-input'), 'c')).toBe(true);
    keys.tab('tab-2');
    const typed: string[] = [];
    receiveHeldKeys('tab-2', (key) => typed.push(key.key));
    expect(typed).toEqual(['e']);
  });

  it('are dropped when the tab does not come, and another pane never gets them', () => {
    const keys = holdKeysForNewTab();
    press(document.body, 'e');
    keys.cancel();
    expect(press(el('old-input'), 'c')).toBe(true);
    const typed: string[] = [];
    receiveHeldKeys('tab-1', (key) => typed.push(key.key));
    expect(typed).toEqual([]);
  });

  it("hold back the releases of the keys they hold, not the pane's own", () => {
    holdKeysForNewTab();
    const released: string[] = [];
    el('old-input').addEventListener('keyup', (event) => released.push(event.key));
    press(el('old-input'), 'e');
    for (const [key, code] of [['e', 'KeyE'], ['q', 'KeyQ']]) {
      el('old-input').dispatchEvent(new KeyboardEvent('keyup', { key, code, bubbles: true }));
    }
    expect(released).toEqual(['q']);
  });
});

describe('a held key typed into a terminal', () => {
  const key = (k: string, mods: Partial<HeldKey> = {}): HeldKey => ({
    key: k, code: '', keyCode: k.length === 1 ? k.toUpperCase().charCodeAt(0) : 13, location: 0, repeat: false,
    ctrlKey: false, shiftKey: false, altKey: false, metaKey: false, ...mods,
  });

  it('is the key press, followed by its text unless the terminal took the press', () => {
    const input = el('new-input');
    const events: string[] = [];
    input.addEventListener('keydown', (event) => {
      events.push(`down ${event.key} ${event.keyCode}`);
      // A terminal takes lower-case letters and Enter on the press, leaves the rest to the input.
      if (/^[a-z]$|^Enter$/.test(event.key)) event.preventDefault();
    });
    input.addEventListener('input', (event) => events.push(`input ${(event as InputEvent).data}`));
    for (const k of [key('e'), key('K', { shiftKey: true }), key(' '), key('Enter'), key('c', { ctrlKey: true })]) typeHeldKey(input, k);
    expect(events).toEqual(['down e 69', 'down K 75', 'input K', 'down   32', 'input  ', 'down Enter 13', 'down c 67']);
  });

  it('is not held again by a hand-off that is holding', () => {
    holdKeysForNewTab();
    let reached = 0;
    el('new-input').addEventListener('keydown', () => (reached += 1));
    typeHeldKey(el('new-input'), key('e'));
    expect(reached).toBe(1);
  });
});
