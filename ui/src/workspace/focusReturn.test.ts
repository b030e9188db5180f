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
