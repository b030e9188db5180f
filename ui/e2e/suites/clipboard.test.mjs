// The X clipboards in the real app, set and read by another program (xclip): the host's
// CLIPBOARD and PRIMARY commands, pastes of other programs' text through Ctrl+Shift+V, the
// pane's context menu and Edit → Paste, the pane's selection as PRIMARY with middle-click
// and Shift+Insert pasting it, and Ctrl+Shift+C putting the selection on CLIPBOARD.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { activateWindow, invoke, waitFor } from '../harness.mjs';
import { hook, launchSeeded, waitForTestHook } from '../fixtures/seededProfile.mjs';
import { moveTo, pageScreen, xdotool } from '../fixtures/xInput.mjs';

let app;
let session;
const owners = new Set();

before(async () => {
  app = await launchSeeded({ profiles: { default: { window: { defaultShell: '/bin/bash' } } } });
  session = app.session;
  await waitForTestHook(session);
  await waitFor(() => hook(session, 'terminalPane').then((p) => p?.binding === 'attached'), { what: 'the first pane to spawn' });
});

after(async () => {
  for (const child of owners) child.kill();
  await app?.stop();
});

/** What another program reads from the selection ("clipboard" or "primary"); null when nobody holds text. */
function xclipOut(selection) {
  try {
    return execFileSync('xclip', ['-o', '-selection', selection], { encoding: 'utf8', timeout: 5000, stdio: ['ignore', 'pipe', 'ignore'] });
  } catch {
    return null;
  }
}

/** Another program takes the selection with `text` and holds it until someone else takes it or `release()`. */
async function xclipHold(selection, text) {
  const child = spawn('xclip', ['-quiet', '-selection', selection, '-i'], { stdio: ['pipe', 'ignore', 'ignore'] });
  owners.add(child);
  child.on('exit', () => owners.delete(child));
  child.stdin.end(text);
  await waitFor(() => xclipOut(selection) === text, { what: `xclip to hold the ${selection} selection` });
  return {
    release: async () => {
      if (child.exitCode === null) {
        const gone = new Promise((r) => child.once('exit', r));
        child.kill();
        await gone;
      }
    },
  };
}

test('the host reads and writes CLIPBOARD and PRIMARY as other programs see them', async () => {
  const other = 'from another program ✓ 😀\nsecond line';
  const clip = await xclipHold('clipboard', other);
  await xclipHold('primary', 'selected elsewhere');
  assert.equal(await invoke(session, 'plugin:clipboard|read_text', {}), other);
  assert.equal(await invoke(session, 'plugin:clipboard|read_text', { selection: 'clipboard' }), other);
  assert.equal(await invoke(session, 'plugin:clipboard|read_text', { selection: 'primary' }), 'selected elsewhere');

  await invoke(session, 'plugin:clipboard|write_text', { selection: 'clipboard', text: 'copied in the app é' });
  await invoke(session, 'plugin:clipboard|write_text', { selection: 'primary', text: 'selected in the app' });
  assert.equal(xclipOut('clipboard'), 'copied in the app é');
  assert.equal(xclipOut('primary'), 'selected in the app');
  assert.equal(await invoke(session, 'plugin:clipboard|read_text', { selection: 'clipboard' }), 'copied in the app é');

  // Nobody holds CLIPBOARD once its last owner has gone: no text, not an error.
  await (await xclipHold('clipboard', 'short-lived')).release();
  assert.equal(xclipOut('clipboard'), null);
  assert.equal(await invoke(session, 'plugin:clipboard|read_text', {}), '');
  await clip.release();

  await assert.rejects(invoke(session, 'plugin:clipboard|read_text', { selection: 'secondary' }),
    /unknown selection "secondary": expected "clipboard" or "primary"/);
  await assert.rejects(invoke(session, 'plugin:clipboard|write_text', { selection: 'clipboard' }), /text/);
});

test('a clipboard call without the window key is never answered', async () => {
  await xclipHold('clipboard', 'not for strangers');
  const outcome = await session.run(async () => {
    let settled = 'pending';
    const handler = window.webkit.messageHandlers.hm;
    handler.postMessage(JSON.stringify({ c: 'plugin:clipboard|read_text', a: {}, k: 'not-the-key' }))
      .then((v) => { settled = `answered ${v}`; }, (e) => { settled = `refused ${e}`; });
    // A call with the key, sent after it, is answered first: the keyless one was held.
    const text = await window.__HARROWMINT__.invoke('plugin:clipboard|read_text', {});
    return { text, settled };
  });
  assert.deepEqual(outcome, { text: 'not for strangers', settled: 'pending' });
});

// ---- the pane, driven with X input ----

const pane = () => hook(session, 'terminalPane');

async function screenShows(pattern, what) {
  let last = '';
  try {
    await waitFor(async () => pattern.test((last = (await pane())?.screenText ?? '')), { timeout: 15000, what });
  } catch (e) {
    throw new Error(`${e.message}\n--- screen ---\n${last}`);
  }
}

/** Where the page is on the X screen, measured once the first time it is needed. */
let page = null;
const toScreen = (x, y) => (page ??= pageScreen(session)).toScreen(x, y);
const toPage = (p) => (page ??= pageScreen(session)).toPage(p);

/** The screen point in the middle of the pane's cell (row, column); a fractional column moves within the row. */
async function cell(row, column) {
  const point = await session.execute(`
    const screen = document.querySelector('.hm-terminal-pane .xterm-screen').getBoundingClientRect();
    const t = window.__HARROWMINT_TEST__.terminalPane();
    return { x: screen.left + (arguments[1] + 0.5) * screen.width / t.cols, y: screen.top + (arguments[0] + 0.5) * screen.height / t.rows };`,
  [row, column]);
  return toScreen(point.x, point.y);
}

/** Runs `command` typed with X keys at the prompt (the pane has the keyboard). */
function typeLine(command) {
  xdotool('type', '--delay', 5, command);
  xdotool('key', 'Return');
}

/** Clears the screen and prints `line` alone on the first row, which answers it. */
async function printFirstRow(line) {
  // Typed as printf escapes (X keys type ASCII only here), split so that the typed line never matches the output.
  const escaped = [...line].map((c) => (c.charCodeAt(0) < 128 ? c : `\\u${c.codePointAt(0).toString(16).padStart(4, '0')}`));
  const half = Math.floor(line.length / 2);
  typeLine(`clear; printf '${escaped.slice(0, half).join('')}''${escaped.slice(half).join('')}\\n'`);
  // Once the shell's prompt is back under it: output arriving during a drag would move the selection.
  const found = await waitFor(async () => {
    const lines = (await pane()).screenText.split('\n');
    const row = lines.findIndex((text) => text.trimEnd() === line);
    return row >= 0 && /[$#]\s*$/.test(lines[row + 1] ?? '') ? { row } : null;
  }, { timeout: 15000, what: `the line ${line} and the prompt after it` });
  return found.row;
}

/**
 * Selects the first `length` cells of `row` with a real pointer drag. As a hand does, the
 * pointer keeps moving at the end until the pane shows a selection: a page drawn without GL
 * compositing may take the button's press after motion that xdotool sent at once.
 */
async function dragSelect(row, length) {
  // From the terminal's first pixel column (where a hand starts a selection of the whole line) to
  // the right quarter of the last cell: a selection starts and ends at the cell border nearest to
  // the pointer.
  const left = await cell(row, -0.5);
  const from = { x: left.x + 1, y: left.y };
  const to = await cell(row, length - 0.75);
  const tabId = await hook(session, 'activeTabId');
  const hit = await session.execute(`const p = arguments[0]; return Boolean(document.elementFromPoint(p.x, p.y)?.closest('.xterm-screen'));`,
    [await toPage(from)]);
  assert.ok(hit, 'the first pixels of the row are the terminal\'s, not those of a grip lying over it');
  moveTo(from.x, from.y);
  xdotool('mousedown', 1);
  moveTo(Math.round((from.x + to.x) / 2), to.y);
  let step = 0;
  await waitFor(async () => {
    moveTo(to.x + (step++ % 2), to.y);
    return (await hook(session, 'effectsSelection', tabId)).length >= length;
  }, { what: 'the selection under the dragging pointer' });
  moveTo(to.x, to.y);
  xdotool('mouseup', 1);
}

/** The pane gets the keyboard and the shell's prompt is back, whatever an earlier test left running. */
async function freshPrompt() {
  activateWindow('^Harrowmint$');
  await clickPane();
  xdotool('key', 'ctrl+c');
  typeLine('stty sane; clear');
  await waitFor(async () => /^\S.*[$#]\s*$/.test((await pane()).screenText.split('\n')[0]), { what: 'a fresh prompt' });
}

async function clickPane(button = 1) {
  const { rows } = await pane();
  const point = await cell(rows - 1, 2);
  moveTo(point.x, point.y);
  xdotool('click', button);
}

/** The text of a 40 KB paste: an emoji across the end of the first 4,096-unit piece, and other non-ASCII text. */
function largeText() {
  const lines = [];
  for (let i = 0; lines.join('\n').length < 40 * 1024; i += 1) lines.push(`${String(i).padStart(5, '0')} ${'abcdefghij'.repeat(7)}`);
  const text = `${lines.join('\n')}\n`.replace(/abcdefghij$/gm, 'abcdéfghi✓');
  return `${text.slice(0, 4095)}😀${text.slice(4095)}`;
}

/** Starts `cat > file`, pastes with `paste()`, and answers the file once cat has it all. */
async function pasteIntoCat(name, text, paste) {
  const file = join(app.home, name);
  await clickPane();
  typeLine(`stty -echo; cat > ${file}; stty echo`);
  // The shell has taken the line once it turns bracketed paste off again.
  await waitFor(async () => {
    const state = await pane();
    return /cat > \S+; stty echo\s*$/m.test(state.screenText) && !state.bracketedPaste;
  }, { what: 'cat to start' });
  await paste();
  await waitFor(() => existsSync(file) && Buffer.byteLength(readFileSync(file, 'utf8')) >= Buffer.byteLength(text),
    { timeout: 20000, what: `the text pasted into ${name}` });
  await clickPane();
  xdotool('key', 'ctrl+d');
  return readFileSync(file, 'utf8');
}

/** The main window's menu bars as GTK shows them (test-only probe of the host). */
const menuWidgets = () => invoke(session, 'plugin:menu|widgets', { label: 'main' });

async function clickAt(rect) {
  moveTo(Math.round(rect.x + rect.width / 2), Math.round(rect.y + rect.height / 2));
  xdotool('click', 1);
}

async function chooseMenuItem(title, itemLabel) {
  await clickAt((await menuWidgets()).menus.find((m) => m.label === title));
  const menu = await waitFor(async () => {
    const open = (await menuWidgets()).menus.find((m) => m.label === title);
    return open?.open && open.items.every((i) => i.shown) ? open : null;
  }, { what: `the ${title} menu to open` });
  await clickAt(menu.items.find((i) => i.label === itemLabel));
  await waitFor(async () => !(await menuWidgets()).menus.some((m) => m.open), { what: 'the menu to close' });
}

/** Right-clicks the pane's bottom row (where the prompt is once the screen is full) and chooses `label`. */
async function chooseContextMenuItem(label) {
  await clickPane(3);
  const rect = await waitFor(() => session.execute(`
    const item = [...document.querySelectorAll('.hm-terminal-menu [role=menuitem]')].find((b) => b.textContent === arguments[0]);
    if (!item) return null;
    const r = item.getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height, inside: r.top >= 0 && r.bottom <= innerHeight && r.right <= innerWidth };`,
  [label]), { what: `the context menu item ${label}` });
  assert.ok(rect.inside, `the menu item ${label} is inside the window`);
  const point = await toScreen(rect.x + rect.width / 2, rect.y + rect.height / 2);
  await clickAt({ x: point.x, y: point.y, width: 0, height: 0 });
}

test('text another program put on CLIPBOARD arrives byte-exact through Ctrl+Shift+V, the pane\'s Paste and Paste Slowly, and Edit → Paste', async () => {
  await freshPrompt();
  const text = largeText();
  await xclipHold('clipboard', text);
  await xclipHold('primary', 'not this one');
  const ways = [
    ['ctrl-shift-v.txt', () => xdotool('key', 'ctrl+shift+v')],
    ['context-menu.txt', () => chooseContextMenuItem('Paste')],
    ['paste-slowly.txt', () => chooseContextMenuItem('Paste Slowly')],
    ['edit-menu.txt', () => chooseMenuItem('Edit', 'Paste')],
  ];
  for (const [name, paste] of ways) assert.equal(await pasteIntoCat(name, text, paste), text, name);
});

test('the pane\'s selection is PRIMARY; a middle click and Shift+Insert paste PRIMARY, not CLIPBOARD', async () => {
  await freshPrompt();
  await xclipHold('clipboard', 'echo FROM-CLIPBOARD');
  const row = await printFirstRow('echo selected-in-pane');
  await dragSelect(row, 'echo selected-in-pane'.length);
  await waitFor(() => xclipOut('primary') === 'echo selected-in-pane', { what: 'the selection on PRIMARY' });

  const pasteAndRun = async (paste, expected) => {
    await clickPane();
    typeLine('clear');
    await waitFor(async () => !(await pane()).screenText.includes(expected), { what: 'the screen cleared' });
    await paste();
    xdotool('key', 'Return');
    await screenShows(new RegExp(`^${expected}\\s*$`, 'm'), `${expected} pasted and run`);
    assert.doesNotMatch((await pane()).screenText, /FROM-CLIPBOARD/);
  };
  const middleClick = () => clickPane(2);
  const shiftInsert = () => xdotool('key', 'shift+Insert');
  await pasteAndRun(middleClick, 'selected-in-pane');
  await pasteAndRun(shiftInsert, 'selected-in-pane');

  // PRIMARY taken by another program.
  await xclipHold('primary', 'echo set-by-xclip');
  await pasteAndRun(middleClick, 'set-by-xclip');
  await pasteAndRun(shiftInsert, 'set-by-xclip');
});

test('Ctrl+Shift+C puts the selection on CLIPBOARD; with CLIPBOARD empty, Edit → Paste says so', async () => {
  await freshPrompt();
  const row = await printFirstRow('copied-by-chord ✓');
  await dragSelect(row, 'copied-by-chord ✓'.length);
  xdotool('key', 'ctrl+shift+c');
  await waitFor(() => xclipOut('clipboard') === 'copied-by-chord ✓', { what: 'the copy on CLIPBOARD' });

  await (await xclipHold('clipboard', 'gone soon')).release();
  assert.equal(xclipOut('clipboard'), null);
  await chooseMenuItem('Edit', 'Paste');
  await waitFor(async () => (await session.execute(`return [...document.querySelectorAll('.hm-notification')].map((e) => e.textContent);`))
    .some((t) => t.includes('Clipboard is empty.')), { what: 'the notice "Clipboard is empty."' });
});
