// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { installFocusReturn } from './focusReturn';

afterEach(() => {
  document.body.innerHTML = '';
});

/** Renders `html`, clicks `selector` (running `onClick` as its handler) and answers whether the terminal got the keys. */
function clickReturnsFocus(html: string, selector: string, onClick?: (target: HTMLElement) => void): boolean {
  document.body.innerHTML = html;
  let returned = false;
  const pending: Array<() => void> = [];
  const stop = installFocusReturn({ focusActiveTerminal: () => (returned = true), later: (run) => pending.push(run) });
  const target = document.querySelector<HTMLElement>(selector)!;
  target.addEventListener('click', () => onClick?.(target));
  target.focus();
  target.click();
  for (const run of pending) run();
  stop();
  return returned;
}

const CHROME = `
  <div class="hm-terminal-pane"><div class="xterm"><textarea class="xterm-helper-textarea"></textarea></div>
    <button id="close">×</button></div>
  <footer><button id="zoom">+</button><button id="ai" data-keeps-focus="true">AI Help</button>
    <input id="field"><input id="check" type="checkbox"><input id="slider" type="range"></footer>`;
const MENU = '<div role="menu" id="menu"><button id="item" role="menuitem">Canvas only</button></div>';
const DIALOG = '<div role="dialog"><button id="in-dialog">OK</button></div>';

describe('focus back to the terminal after a click on the chrome', () => {
  it.each([
    ['a zoom button', '', '#zoom', undefined, true],
    ['a checkbox', '', '#check', undefined, true],
    ["the pane's close control", '', '#close', undefined, true],
    ['a menu item that closes its menu', MENU, '#item', () => document.getElementById('menu')!.remove(), true],
    ["the terminal's screen", '', '.xterm-helper-textarea', undefined, false],
    ['a text field', '', '#field', undefined, false],
    ['a slider', '', '#slider', undefined, false],
    ['a control that opens a window', '', '#ai', undefined, false],
    ['a button inside a dialog that stays open', DIALOG, '#in-dialog', undefined, false],
    ['the button that closes a dialog', DIALOG, '#in-dialog', () => document.querySelector('[role="dialog"]')!.remove(), true],
  ])('%s', (_what, extra, selector, onClick, expected) => {
    expect(clickReturnsFocus(CHROME + extra, selector, onClick)).toBe(expected);
  });

  it.each([
    ['opens a menu', () => document.body.insertAdjacentHTML('beforeend', MENU)],
    ['opens a dialog', () => document.body.insertAdjacentHTML('beforeend', '<div role="dialog" aria-modal="true"><input></div>')],
    ['moves the focus into a field', () => document.getElementById('field')!.focus()],
  ])('not when the click %s', (_what, onClick) => {
    expect(clickReturnsFocus(CHROME, '#zoom', onClick)).toBe(false);
  });
});

/** Renders `html`, presses Escape on `selector` (whose handler runs `onEscape`) and answers whether the terminal got the keys. */
function escapeReturnsFocus(html: string, selector: string, onEscape?: () => void): boolean {
  document.body.innerHTML = html;
  let returned = false;
  const pending: Array<() => void> = [];
  const stop = installFocusReturn({ focusActiveTerminal: () => (returned = true), later: (run) => pending.push(run) });
  const target = document.querySelector<HTMLElement>(selector)!;
  target.addEventListener('keydown', (event) => {
    if (event.key === 'Escape') onEscape?.();
  });
  target.focus();
  target.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
  for (const run of pending) run();
  stop();
  return returned;
}

const TRIGGER = '<button id="trigger" data-keeps-focus="true">+</button>';
const closeMenu = () => {
  document.getElementById('menu')!.remove();
  document.getElementById('trigger')!.focus();
};

describe('focus back to the terminal after Escape closes a menu or a dialog', () => {
  it.each([
    ['a menu, the focus handed back to its trigger', CHROME + TRIGGER + MENU, '#item', closeMenu, true],
    ['a dialog', CHROME + DIALOG, '#in-dialog', () => document.querySelector('[role="dialog"]')!.remove(), true],
    ['not when a dialog stays open under the closed menu', CHROME + TRIGGER + MENU + DIALOG, '#item', closeMenu, false],
    ['not when the closed dialog gives the focus to a field', CHROME + DIALOG, '#in-dialog', () => {
      document.querySelector('[role="dialog"]')!.remove();
      document.getElementById('field')!.focus();
    }, false],
    ['not for an Escape typed into the terminal', CHROME + MENU, '.xterm-helper-textarea', () => document.getElementById('menu')!.remove(), false],
    ['not for an Escape with nothing open', CHROME, '#zoom', undefined, false],
  ])('%s', (_what, html, selector, onEscape, expected) => {
    expect(escapeReturnsFocus(html, selector, onEscape)).toBe(expected);
  });
});
