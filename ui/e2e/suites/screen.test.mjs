// What the terminal shows, read from the X display of the real app with the default
// (WebGL) renderer: cleared rows and left full-screen programs leave no pixels behind, and
// the cursor leaves no blocks where it was. The shell's size follows every layout change;
// characters take the cells of Unicode 11's width table; after a click on the chrome, and after
// Escape closes a menu or a dialog (real X keys, the page stalled), the keys go back to the
// terminal. A font chosen in Settings redraws the open panes, a glyph wider than its cell stays
// inside it (both in WebGL and in the canvas add-on), the grid keeps clear of the close button,
// and "AI Debug" when on is filled. A layout opened over the control API logs no error.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { activateWindow, captureDisplay, invoke, pageOrigin, switchToWindow, waitFor, ELEMENT } from '../harness.mjs';
import { hook, launchSeeded, waitForTestHook } from '../fixtures/seededProfile.mjs';
import { click as clickAt, pageScreen, xdotool } from '../fixtures/xInput.mjs';
import { setTimeout as sleep } from 'node:timers/promises';

const ENTER = '\uE007';
const CTRL = '\uE009';
// Colours nothing else on the window uses, so counting them counts what the terminal drew.
const RED = 0xff0000;
const CURSOR = 0x00ff00;

let app;
let session;

before(async () => {
  app = await launchSeeded({
    profiles: {
      default: {
        window: { defaultShell: '/bin/bash' },
        theme: { terminal: { cursor: '#00ff00', cursorBlink: false, ansiColors: { red: '#ff0000' } } },
      },
    },
    // The WebGL renderer as a machine with a GPU uses it (without one the pane draws on a 2D canvas).
    launch: { env: { HARROWMINT_GL: 'gpu' } },
  });
  session = app.session;
  await waitForTestHook(session);
  await waitFor(() => hook(session, 'terminalPane').then((p) => p?.binding === 'attached'), { what: 'the first pane to spawn' });
});

after(async () => {
  await app?.stop();
});

const pane = (tabId) => hook(session, 'terminalPane', ...(tabId ? [tabId] : []));

async function screenShows(pattern, what, tabId) {
  let last = '';
  try {
    await waitFor(async () => pattern.test((last = (await pane(tabId))?.screenText ?? '')), { timeout: 15000, what });
  } catch (e) {
    throw new Error(`${e.message}\n--- screen ---\n${last}`);
  }
}

async function keys(...groups) {
  const actions = [];
  for (const group of groups) {
    for (const key of group) actions.push({ type: 'keyDown', value: key });
    for (const key of [...group].reverse()) actions.push({ type: 'keyUp', value: key });
  }
  await session.cmd('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
}

const type = (text) => keys(...[...text].map((c) => [c]));

async function run(command) {
  await session.execute('document.querySelector(".hm-terminal-pane[data-visible=\\"true\\"] .xterm-helper-textarea").focus();');
  await type(command);
  await keys([ENTER]);
}

/** Pixels of the X display within a few steps of `rgb` in every channel. */
function countColour(rgb, shot = captureDisplay()) {
  const near = (p) => Math.abs(((p >> 16) & 255) - ((rgb >> 16) & 255)) < 24
    && Math.abs(((p >> 8) & 255) - ((rgb >> 8) & 255)) < 24 && Math.abs((p & 255) - (rgb & 255)) < 24;
  let count = 0;
  for (let y = 0; y < shot.height; y += 1) for (let x = 0; x < shot.width; x += 1) if (near(shot.pixel(x, y))) count += 1;
  return count;
}

/** One cell's area in device pixels. */
const cellArea = () => session.execute(`const t = window.__HARROWMINT_TEST__.terminalPane();
  const r = document.querySelector('.hm-terminal-pane[data-visible="true"] .xterm-screen').getBoundingClientRect();
  return Math.round((r.width / t.cols) * (r.height / t.rows) * devicePixelRatio * devicePixelRatio);`);

test('rows drawn red leave no red on the display once cleared or once a full-screen program leaves', async () => {
  assert.equal((await pane()).renderer, 'webgl', 'the default renderer');
  const { cols } = await pane();
  const area = await cellArea();
  const cases = [
    ['clear', "for i in 1 2 3 4 5 6; do printf '\\e[41m\\e[K\\e[0m\\n'; done", 'clear; echo cleared', /^cleared\s*$/m],
    // The alternate screen, as full-screen programs use it: filled red, then left again.
    ['alternate screen', "printf '\\e[?1049h\\e[41m\\e[2J'; sleep 2; printf '\\e[0m\\e[?1049l'; clear; echo left", null, /^left\s*$/m],
  ];
  for (const [what, draw, wipe, done] of cases) {
    await run(draw);
    // Six full rows (or the whole alternate screen): at least six rows' worth of red cells.
    await waitFor(() => countColour(RED) >= 6 * cols * area * 0.9, { what: `red rows drawn (${what})` });
    if (wipe) await run(wipe);
    await screenShows(done, `the screen after ${what}`);
    let red = -1;
    await waitFor(() => (red = countColour(RED)) === 0, { what: `no red left after ${what}` }).catch((e) => {
      throw new Error(`${e.message}: ${red} red pixels still on the display`);
    });
  }
});

test('typed characters leave one cursor block, where the cursor is', async () => {
  const area = await cellArea();
  await run('clear');
  await screenShows(/^\S.*[$#] *$/m, 'the prompt after clear');
  await type('abcdefghijkl');
  await screenShows(/abcdefghijkl *$/m, 'the typed text');
  let cursor = -1;
  await waitFor(() => (cursor = countColour(CURSOR)) > 0 && cursor <= area, { what: 'a single cursor block' }).catch((e) => {
    throw new Error(`${e.message}: ${cursor} cursor pixels, one cell is ${area}`);
  });
  await keys([CTRL, 'u']);
});

const workspace = () => hook(session, 'workspace');

async function click(selector, text, xpath) {
  const query = xpath ?? (text
    ? { using: 'xpath', value: `//*[@role='menuitem' and normalize-space()='${text}']` }
    : { using: 'css selector', value: selector });
  const element = await waitFor(async () => (await session.cmd('POST', '/elements', query))[0]?.[ELEMENT], { what: query.value });
  await session.cmd('POST', `/element/${element}/click`, {});
}

/** Asks the pane's shell for its size until it answers the pane's rows and columns. */
async function shellHasPaneSize(tabId, what) {
  let attempt = 0;
  let last = '';
  await waitFor(async () => {
    const { rows, cols, binding } = await pane(tabId);
    if (binding !== 'attached') return false;
    attempt += 1;
    await hook(session, 'writeToTab', tabId, `echo "size-${attempt} $(stty size)"\r`);
    const answer = await waitFor(async () => (await pane(tabId)).screenText.match(new RegExp(`^size-${attempt} (\\d+ \\d+)\\s*$`, 'm'))?.[1],
      { timeout: 5000, what: 'stty size' });
    last = `the shell has ${answer}, the pane ${rows} ${cols}`;
    const now = await pane(tabId);
    return answer === `${rows} ${cols}` && now.rows === rows && now.cols === cols;
  }, { interval: 300, what: `the shell of ${tabId} at its pane's size ${what}` }).catch((e) => {
    throw new Error(`${e.message}: ${last}`);
  });
}

test('after every layout change each shell has the size of its pane', async () => {
  const first = await hook(session, 'activeTabId');
  // A second tab; the split adds a third.
  const second = await hook(session, 'terminalOpenTab', '/bin/bash');
  await waitFor(() => pane(second).then((p) => p?.binding === 'attached'), { what: 'the second tab' });
  const steps = [
    ['Toggle Split View', () => hook(session, 'sendMenuEvent', 'split-toggle'), (w) => w.split],
    ['Toggle Split View again', () => hook(session, 'sendMenuEvent', 'split-toggle'), (w) => !w.split],
    ['Show 2 side by side', async () => {
      await click('button[aria-label="Arrange horizontal split"]');
      await click(null, 'Show 2 side by side');
    }, (w) => w.split && w.visibleTabIds.length === 2],
    ['the grid', () => click('button[aria-label="Arrange tabs in grid"]'), (w) => w.split && w.visibleTabIds.length === w.tabs.length],
    ['collapse', () => click('button[aria-label="Collapse pane layout"]'), (w) => !w.split],
  ];
  for (const [what, change, reached] of steps) {
    await change();
    await waitFor(async () => reached(await workspace()), { what });
    const { visibleTabIds, split } = await workspace();
    const shown = split ? visibleTabIds : [await hook(session, 'activeTabId')];
    for (const tabId of shown) await shellHasPaneSize(tabId, `after ${what}`);
  }
  assert.equal((await workspace()).tabs.length, 3);
  for (const { id } of (await workspace()).tabs) if (id !== first) await hook(session, 'removeTab', id);
  await hook(session, 'focusTab', first);
});

test('characters take their Unicode 11 widths: emoji and CJK two cells, combining marks none, box drawing one', async () => {
  const tabId = await hook(session, 'activeTabId');
  const cases = [
    ['\r\u{1F600}x', 3],
    ['\r\u4E2D\u6587x', 5],
    ['\re\u0301x', 2],
    ['\r\u2500\u2502\u250Cx', 4],
    ['\r\u{1F600}\u{1F44D}\u{1F680}x', 7],
  ];
  const got = [];
  for (const [text] of cases) {
    assert.equal(await hook(session, 'terminalWriteDirect', tabId, [text]), true);
    got.push((await pane(tabId)).cursorX);
  }
  await hook(session, 'terminalWriteDirect', tabId, ['\r\x1b[K']);
  assert.deepEqual(got, cases.map(([, x]) => x));
});

test('after a click on zoom, the renderer menu or a tab the keys go to the terminal; Feedback keeps them', async () => {
  const tabId = await hook(session, 'activeTabId');
  await run('clear');
  const clicks = [
    ['zoom in', async () => click('button[aria-label="Zoom in terminal text"]')],
    ['zoom out', async () => click('button[aria-label="Zoom out terminal text"]')],
    ['the renderer menu opened and closed', async () => {
      await click('button[aria-label="Choose terminal renderer"]');
      await click('button[aria-label="Choose terminal renderer"]');
    }],
    ['a renderer chosen', async () => {
      await click('button[aria-label="Choose terminal renderer"]');
      await click('[role="menu"] button[role="menuitemradio"][aria-checked="true"]');
    }],
    ['the active tab', async () => click(`.hm-tab[data-tab-id="${tabId}"] [role="tab"]`)],
  ];
  for (const [i, [what, act]] of clicks.entries()) {
    await act();
    await waitFor(() => session.execute('return !!document.activeElement?.closest(".xterm");'), { what: `the terminal focused after ${what}` });
    await type(`echo typed-${i}`);
    await keys([ENTER]);
    await screenShows(new RegExp(`^typed-${i}\\s*$`, 'm'), `the keys typed after ${what}`);
    if (what === 'zoom in') {
      // A focused terminal draws its cursor as a full block, an unfocused one as an outline.
      const area = await cellArea();
      await waitFor(() => countColour(CURSOR) >= area * 0.8, { what: 'a filled cursor block' });
    }
  }

  // An opener keeps the keys away from the terminal while its dialog is open; closing it gives them back.
  await click(null, null, { using: 'xpath', value: "//footer//button[normalize-space()='Feedback']" });
  await waitFor(() => session.execute('return !!document.querySelector("[role=dialog]");'), { what: 'the feedback dialog' });
  const inTerminal = await session.run(async () => {
    await new Promise((r) => setTimeout(r, 0));
    await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
    return !!document.activeElement?.closest('.xterm');
  });
  assert.equal(inTerminal, false, 'the terminal took the keys while the feedback dialog is open');
  await click(null, null, { using: 'xpath', value: "//*[@role='dialog']//button[normalize-space()='Cancel']" });
  await waitFor(() => session.execute('return !document.querySelector("[role=dialog]") && !!document.activeElement?.closest(".xterm");'),
    { what: 'the keys back in the terminal after the dialog closed' });
});

// --- drawing read from the display: fonts, glyph widths, the pane's padding, the status bar ------

/** The visible pane's screen: where it lies on the display, its cell size and its grid. */
async function screenBox() {
  const origin = await pageOrigin(session);
  const box = await session.execute(`const pane = document.querySelector('.hm-terminal-pane[data-visible="true"]');
    const r = pane.querySelector('.xterm-screen').getBoundingClientRect();
    const t = window.__HARROWMINT_TEST__.terminalPane(pane.dataset.tabId);
    return { x: r.left, y: r.top, cellW: r.width / t.cols, cellH: r.height / t.rows, cols: t.cols, rows: t.rows, tabId: pane.dataset.tabId };`);
  return { ...box, x: box.x + origin.x, y: box.y + origin.y, origin };
}

/** The pixels of `width` cells from (row, col) of the visible pane, as read from the display. */
function cellPixels(box, row, col, width = 1, shot = captureDisplay()) {
  const pixels = [];
  const x0 = Math.round(box.x + col * box.cellW);
  const y0 = Math.round(box.y + row * box.cellH);
  for (let y = y0; y < Math.round(y0 + box.cellH); y += 1) {
    for (let x = x0; x < Math.round(x0 + width * box.cellW); x += 1) pixels.push(shot.pixel(x, y));
  }
  return pixels;
}

/** The share of pixels that differ by more than a few steps in some channel. */
function difference(a, b) {
  if (a.length !== b.length) return 1;
  let differ = 0;
  for (let i = 0; i < a.length; i += 1) {
    const [p, q] = [a[i], b[i]];
    if ([16, 8, 0].some((shift) => Math.abs(((p >> shift) & 255) - ((q >> shift) & 255)) > 8)) differ += 1;
  }
  return differ / a.length;
}

const SAMPLE = 'Sphinx of black quartz, judge my vow: 0123456789 {}[]@#&';

/** Shows the sample on the first row of a tab's screen (its shell clears the screen first); the tab is made active. */
async function showSample(tabId) {
  // Shown first: a hidden tab's output stays with the native side until its tab is shown again.
  await hook(session, 'focusTab', tabId);
  await hook(session, 'writeToTab', tabId, `clear; printf '%s\\n' '${SAMPLE}'\r`);
  await screenShows(new RegExp(`^${SAMPLE.replace(/[[\]{}]/g, '\\$&')}\\s*$`, 'm'), `the sample in ${tabId}`, tabId);
}

/** The sample's row as the display shows it in the active tab, once two readings agree. */
async function sampleRow(tabId) {
  await hook(session, 'focusTab', tabId);
  let last = null;
  return waitFor(async () => {
    const box = await screenBox();
    if (box.tabId !== tabId) return null;
    const now = cellPixels(box, 0, 0, SAMPLE.length);
    const same = last && difference(last, now) === 0;
    last = now;
    return same ? now : null;
  }, { what: `the sample drawn in ${tabId}` });
}

/** A picture of the visible pane's first rows from the display. */
async function sampleShot() {
  const box = await screenBox();
  return captureDisplay().png({ x: box.x - 6, y: box.y - 6, width: (SAMPLE.length + 4) * box.cellW, height: 3 * box.cellH + 6 });
}

async function chooseInSettings(selector, value) {
  const option = await waitFor(async () => (await session.cmd('POST', '/elements', { using: 'css selector', value: `${selector} option[value="${value}"]` }))[0]?.[ELEMENT],
    { what: `${value} in ${selector}` });
  await session.cmd('POST', `/element/${option}/click`, {});
  await waitFor(() => session.execute(`return document.querySelector(${JSON.stringify(selector)}).value === ${JSON.stringify(value)};`), { what: `${value} chosen` });
}

/** Every tab of `tabIds` draws the sample as a tab opened now does, and its shell has its size. */
async function drawsAsNewTab(tabIds, what, opened) {
  const reference = await hook(session, 'terminalOpenTab', '/bin/bash');
  opened.push(reference);
  await waitFor(() => pane(reference).then((p) => p?.binding === 'attached'), { what: 'a new tab' });
  await showSample(reference);
  const wanted = await sampleRow(reference);
  for (const tabId of tabIds) {
    let seen = 1;
    await hook(session, 'focusTab', tabId);
    await waitFor(async () => {
      const box = await screenBox();
      return box.tabId === tabId && (seen = difference(cellPixels(box, 0, 0, SAMPLE.length), wanted)) < 0.005;
    }, { timeout: 10000, what: `${tabId} in ${what}` }).catch((e) => {
      throw new Error(`${e.message}: ${Math.round(seen * 1000) / 10} % of the sample's pixels differ from a new tab's`);
    });
    await shellHasPaneSize(tabId, `in ${what}`);
  }
  return wanted;
}

test('a terminal font chosen in Settings redraws every open pane at once, in both renderers; so does a new size', async () => {
  const config = await hook(session, 'config');
  const original = { fontFamily: config.theme.terminal.fontFamily, fontSize: config.theme.terminal.fontSize, fontWeight: config.theme.terminal.fontWeight };
  const shown = await hook(session, 'activeTabId');
  const hidden = await hook(session, 'terminalOpenTab', '/bin/bash');
  const opened = [hidden];
  try {
    await waitFor(() => pane(hidden).then((p) => p?.binding === 'attached'), { what: 'the second tab' });
    // Families whose faces this window has not loaded yet (the chosen weight snaps to their 400).
    for (const [renderer, family] of [['webgl', 'Daddy Time Mono Bundled'], ['canvas', 'Commit Mono Bundled']]) {
      await hook(session, 'updateConfig', { features: { gpuAcceleration: renderer === 'webgl' } }, { persist: false });
      for (const tabId of [shown, hidden]) {
        await waitFor(async () => (await pane(tabId))?.renderer === renderer, { what: `${renderer} in ${tabId}` });
        await showSample(tabId);
      }
      const before = await sampleRow(shown);
      const shots = process.env.HARROWMINT_SCREENSHOTS && renderer === 'webgl' ? { before: await sampleShot() } : null;

      await hook(session, 'openSettingsWindow', 'fonts');
      await switchToWindow(session, 'settings');
      await waitForTestHook(session);
      await chooseInSettings('[data-testid="font-terminal"]', family);
      await session.run(() => window.__HARROWMINT__.invoke('plugin:window|request_close', { label: 'settings' }));
      await switchToWindow(session, 'main');
      activateWindow('^Harrowmint$');

      const wanted = await drawsAsNewTab([shown, hidden], `${family} (${renderer})`, opened);
      assert.ok(difference(before, wanted) > 0.05, `${family} draws like the font before it`);
      if (shots) {
        // The Fonts change as the display shows it in the tab that was open, before and after.
        await hook(session, 'focusTab', shown);
        await sampleRow(shown);
        const dir = resolve(process.env.HARROWMINT_SCREENSHOTS);
        mkdirSync(dir, { recursive: true });
        writeFileSync(join(dir, 'fonts-change-before.png'), shots.before);
        writeFileSync(join(dir, 'fonts-change-after.png'), await sampleShot());
      }
      if (renderer === 'webgl') {
        await hook(session, 'focusTab', shown);
        await click('button[aria-label="Zoom in terminal text"]');
        await drawsAsNewTab([shown, hidden], `${family} a size larger`, opened);
      }
    }
  } finally {
    for (const tabId of opened) await hook(session, 'removeTab', tabId);
    await hook(session, 'focusTab', shown);
    await hook(session, 'updateConfig', { features: { gpuAcceleration: true }, theme: { terminal: original, typography: { terminal: original } } }, { persist: false });
  }
});

test('a glyph wider than its one cell is drawn inside it, in both renderers: the next cell is untouched', async () => {
  const first = await hook(session, 'activeTabId');
  let opened = null;
  try {
    // The canvas renderer twice: switched to in an open pane, and in a pane that starts on it
    // (its add-on loaded before xterm.js opens).
    for (const [renderer, fresh] of [['webgl', false], ['canvas', false], ['canvas', true]]) {
      await hook(session, 'updateConfig', { features: { gpuAcceleration: renderer === 'webgl' } }, { persist: false });
      if (fresh) {
        opened = await hook(session, 'terminalOpenTab', '/bin/bash');
        await waitFor(() => pane(opened).then((p) => p?.binding === 'attached'), { what: 'a tab opened on the canvas' });
      }
      const tabId = fresh ? opened : first;
      await waitFor(async () => (await pane(tabId))?.renderer === renderer, { what: renderer });
      // The cells each takes, as wcwidth and bash count them: the heart and the sign one, the flag
      // two (a regional indicator each).
      const glyphs = [['the heart', '\u2764\ufe0f', 1], ['the warning sign', '\u26a0\ufe0f', 1], ['the flag', '\u{1F1E9}\u{1F1EA}', 2]];
      const widths = [];
      for (const [, text] of glyphs) {
        await hook(session, 'terminalWriteDirect', tabId, [`\r${text}`]);
        widths.push((await pane(tabId)).cursorX);
      }
      await hook(session, 'terminalWriteDirect', tabId, ['\r\x1b[K']);
      assert.deepEqual(widths, glyphs.map(([, , cells]) => cells));
      // Each followed by "|", then the same "|" after blanks to compare with.
      await hook(session, 'writeToTab', tabId, "clear; printf '\\u2764\\ufe0f|\\n\\u26a0\\ufe0f|\\n\\U0001F1E9\\U0001F1EA|\\n |\\n  |\\n'\r");
      await screenShows(/^ {2}\|\s*$/m, 'the glyph rows');
      const box = await screenBox();
      let problems = [];
      await waitFor(() => {
        const shot = captureDisplay();
        const bar = { 1: cellPixels(box, 3, 1, 1, shot), 2: cellPixels(box, 4, 2, 1, shot) };
        const blank = cellPixels(box, 3, 0, 1, shot)[0];
        problems = glyphs.flatMap(([what, , cells], row) => {
          const inked = cellPixels(box, row, 0, cells, shot).filter((p) => p !== blank).length;
          const changed = difference(cellPixels(box, row, cells, 1, shot), bar[cells]);
          return [
            ...(inked > 10 ? [] : [`${what} is not drawn`]),
            ...(changed === 0 ? [] : [`${what} reaches into the "|" after it (${Math.round(changed * 100)} % of its cell)`]),
          ];
        });
        return problems.length === 0;
      }, { timeout: 10000, what: `the glyphs inside their cells (${renderer}${fresh ? ', from the opening' : ''})` }).catch((e) => {
        throw new Error(`${e.message}: ${problems.join('; ')}`);
      });
    }
  } finally {
    if (opened) {
      await hook(session, 'removeTab', opened);
      await hook(session, 'focusTab', first);
    }
    await hook(session, 'updateConfig', { features: { gpuAcceleration: true } }, { persist: false });
  }
});

test('in single view the grid lies inside the pane\'s padding and clear of the close button', async () => {
  const tabId = await hook(session, 'activeTabId');
  const second = await hook(session, 'terminalOpenTab', '/bin/bash'); // with two tabs the "×" is enabled
  try {
    await hook(session, 'focusTab', tabId);
    // The first two rows red from edge to edge.
    await hook(session, 'writeToTab', tabId, "clear; printf '\\e[41m\\e[K\\n\\e[K\\e[0m\\n'\r");
    const { origin } = await screenBox();
    const layout = await session.execute(`const pane = document.querySelector('.hm-terminal-pane[data-visible="true"]');
      const rect = (e) => { const r = e.getBoundingClientRect(); return { left: r.left, top: r.top, right: r.right, bottom: r.bottom }; };
      return { pane: rect(pane), button: rect(pane.querySelector('button.hm-terminal-pane-close')) };`);
    const onScreen = (r) => ({ left: r.left + origin.x, top: r.top + origin.y, right: r.right + origin.x, bottom: r.bottom + origin.y });
    const [frame, button] = [onScreen(layout.pane), onScreen(layout.button)];
    let red = null;
    await waitFor(() => {
      const shot = captureDisplay();
      red = { left: Infinity, top: Infinity, right: -1, bottom: -1 };
      for (let y = Math.floor(frame.top); y < frame.top + 80; y += 1) {
        for (let x = Math.floor(frame.left); x < frame.right; x += 1) {
          if (shot.pixel(x, y) !== RED) continue;
          red = { left: Math.min(red.left, x), top: Math.min(red.top, y), right: Math.max(red.right, x + 1), bottom: Math.max(red.bottom, y + 1) };
        }
      }
      return red.right > 0;
    }, { what: 'the red rows on the display' });
    assert.ok(red.right <= button.left, `the rows reach x ${red.right}, under the "×" from x ${button.left}`);
    assert.ok(red.left >= frame.left + 4 && red.top >= frame.top + 4, `the grid starts at ${red.left},${red.top}, the pane at ${frame.left},${frame.top}`);
    await hook(session, 'writeToTab', tabId, 'clear\r');
  } finally {
    await hook(session, 'removeTab', second);
  }
});

test('"AI Debug" when on is filled in orange, also under the pointer that switched it on', async () => {
  const { origin } = await screenBox();
  const rect = await session.execute(`const b = [...document.querySelectorAll('.hm-status-bar button')].find((e) => e.textContent.trim() === 'AI Debug');
    const r = b.getBoundingClientRect(); return { x: r.left, y: r.top, width: r.width, height: r.height };`);
  const centre = [Math.round(origin.x + rect.x + rect.width / 2), Math.round(origin.y + rect.y + rect.height / 2)];
  const xdotool = (...args) => execFileSync('xdotool', args);
  const orange = () => {
    const shot = captureDisplay();
    let lit = 0;
    let all = 0;
    // The button's inside, its text's rows left out.
    for (const y of [Math.round(origin.y + rect.y + 3), Math.round(origin.y + rect.y + rect.height - 4)]) {
      for (let x = Math.round(origin.x + rect.x + 3); x < origin.x + rect.x + rect.width - 3; x += 1) {
        const p = shot.pixel(x, y);
        all += 1;
        if (((p >> 16) & 255) > 200 && ((p >> 8) & 255) > 60 && ((p >> 8) & 255) < 140 && (p & 255) < 60) lit += 1;
      }
    }
    return lit / all;
  };
  xdotool('mousemove', '--sync', ...centre.map(String));
  xdotool('click', '1');
  try {
    await waitFor(async () => (await hook(session, 'config')).features.assistantDebugPanel === true, { what: 'AI Debug on' });
    let share = 0;
    await waitFor(() => (share = orange()) > 0.8, { what: 'an orange fill' }).catch((e) => {
      throw new Error(`${e.message}: ${Math.round(share * 100)} % of the button's inside is orange`);
    });
  } finally {
    xdotool('click', '1');
    await waitFor(async () => (await hook(session, 'config')).features.assistantDebugPanel === false, { what: 'AI Debug off' });
    xdotool('mousemove', '--sync', '0', '0');
  }
});

test('after Escape closes the renderer menu, a tab\'s menu or the rename dialog, the keys typed next reach the shell, on a slow page too', async () => {
  const tabId = await hook(session, 'activeTabId');
  await run('clear');
  activateWindow('^Harrowmint$');
  const page = pageScreen(session);
  const tabMenu = `.hm-tab[data-tab-id="${tabId}"] .hm-tab-actions`;
  const cases = [
    ['the renderer menu', ['button[aria-label="Choose terminal renderer"]'], '[role="menu"]'],
    ["the tab's menu", [tabMenu], '[role="menu"]'],
    ['the rename dialog', [tabMenu, '[role="menu"] [data-menu-key="rename"]'], '[role="dialog"]'],
  ];
  const open = (selector) => session.execute(`return !!document.querySelector('${selector}');`);
  const terminal = await page.centre(`.hm-terminal-pane[data-tab-id="${tabId}"] .xterm-screen`);
  const trigger = { renderer: await page.centre(cases[0][1][0]), tab: await page.centre(tabMenu) };
  for (const [i, [what, clicks, opened]] of cases.entries()) {
    // The terminal, then at once the menu: the terminal's own refits after the click must not take the keys back.
    clickAt(terminal);
    clickAt(i === 0 ? trigger.renderer : trigger.tab);
    if (clicks[1]) clickAt(await page.centre(clicks[1]));
    await waitFor(() => open(opened), { what: `${what} open` });
    await sleep(300);
    assert.equal(await session.execute('return !!document.activeElement?.closest(".xterm");'), false, `${what} keeps the keys while open`);
    // The page is held from just before Escape: the keys typed after it wait behind it.
    await hook(session, 'stallPage', 1000, 100);
    await sleep(200);
    xdotool('key', 'Escape');
    xdotool('type', '--delay', 12, `echo esc-${i}`);
    xdotool('key', 'Return');
    await screenShows(new RegExp(`^esc-${i}\\s*$`, 'm'), `the keys typed after Escape closed ${what}`);
    assert.equal(await open(opened), false, `${what} closed`);
  }
});

test('a layout of four opened over the control API shows four fitted panes and logs no error', async () => {
  const log = join(app.home, '.harrowmint', 'logs', 'debug.log');
  const errors = () => (existsSync(log) ? readFileSync(log, 'utf8') : '').split('\n').filter((line) => /Unhandled window error/.test(line));
  const before = errors().length;
  const connection = JSON.parse(readFileSync(join(app.home, '.harrowmint', 'control-api.json'), 'utf8'));
  for (const layout of ['grid', 'vertical']) {
    const response = await fetch(`${connection.baseUrl}/v1/layout/open`, {
      method: 'POST',
      headers: { Authorization: `Bearer ${connection.authToken}`, 'Content-Type': 'application/json' },
      body: JSON.stringify({ names: ['n', 'e', 's', 'w'].map((n) => `${n}-${layout}`), layout }),
    });
    assert.equal(response.status, 200, await response.text());
    const { visibleTabIds } = await workspace();
    assert.equal(visibleTabIds.length, 4);
    for (const tabId of visibleTabIds) await waitFor(() => pane(tabId).then((p) => p?.binding === 'attached'), { what: `${tabId} attached` });
    // Fitted: each terminal fills its pane but for less than one cell (and the scroll bar).
    await waitFor(() => session.execute(`return [...document.querySelectorAll('.hm-terminal-pane[data-visible="true"]')].map((pane) => {
        const host = pane.querySelector('.hm-terminal-pane-screen').getBoundingClientRect();
        const screen = pane.querySelector('.xterm-screen').getBoundingClientRect();
        const { cols, rows } = window.__HARROWMINT_TEST__.terminalPane(pane.dataset.tabId);
        const cellW = screen.width / cols;
        const cellH = screen.height / rows;
        return screen.width <= host.width && host.width - screen.width < cellW + 20 && screen.height <= host.height && host.height - screen.height < cellH;
      });`).then((fitted) => fitted.length === 4 && fitted.every(Boolean)), { what: `four fitted panes (${layout})` });
  }
  // What the unmounted panes had queued has run, and their log lines have reached the native log.
  await session.run(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(r, 50)))));
  await invoke(session, 'test_echo', { text: 'flush' }).catch(() => null);
  assert.deepEqual(errors().slice(before), []);
});
