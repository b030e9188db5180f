// The terminal pane in the real app on a real shell: keys typed through WebDriver, a
// burst of output after clear and reset followed to its end, a large paste, window resizes
// reaching the PTY, the canvas renderer, spawn failures and a pane mounted again for its
// running shell.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pageOrigin, waitFor } from '../harness.mjs';
import { moveTo, xdotool } from '../fixtures/xInput.mjs';
import { hook, launchSeeded, waitForTestHook } from '../fixtures/seededProfile.mjs';

const CTRL = '\uE009';
const ENTER = '\uE007';

let app;
let session;
const recordDir = mkdtempSync(join(tmpdir(), 'hm-e2e-links-'));
const openRecord = join(recordDir, 'opened.txt');

before(async () => {
  // bash, so the prompt and the job control are the same on every machine.
  app = await launchSeeded({
    profiles: { default: { window: { defaultShell: '/bin/bash' } } },
    // GL as with a GPU, so the renderer switches between WebGL and the canvas add-on.
    launch: { env: { HARROWMINT_OPEN_RECORD: openRecord, HARROWMINT_GL: 'gpu' } },
  });
  session = app.session;
  await waitForTestHook(session);
  await waitFor(() => hook(session, 'terminalPane').then((p) => p?.binding === 'attached'), { what: 'the first pane to spawn' });
});

after(async () => {
  await app?.stop();
  rmSync(recordDir, { recursive: true, force: true });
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

/** Key presses through WebDriver's keyboard into the focused terminal. */
async function keys(...groups) {
  const actions = [];
  for (const group of groups) {
    const down = [...group];
    for (const key of down) actions.push({ type: 'keyDown', value: key });
    for (const key of down.reverse()) actions.push({ type: 'keyUp', value: key });
  }
  await session.cmd('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
}

const type = (text) => keys(...[...text].map((c) => [c]));

async function focusTerminal() {
  await session.execute('document.querySelector(".hm-terminal-pane .xterm-helper-textarea").focus();');
}

test('typed keys reach the shell and its echo the screen; Ctrl+C interrupts', async () => {
  await focusTerminal();
  await type('echo h""i');
  await keys([ENTER]);
  // The typed line shows `h""i`; only the command's output is a bare "hi" line.
  await screenShows(/^hi\s*$/m, 'the output of echo');

  await type('sleep 100');
  await keys([ENTER]);
  await new Promise((r) => setTimeout(r, 300));
  await keys([CTRL, 'c']);
  await type('echo after-$?');
  await keys([ENTER]);
  // 130: the shell saw sleep end by SIGINT.
  await screenShows(/^after-130\s*$/m, 'the prompt back after Ctrl+C');
});

test('after clear or reset a burst of output leaves the view on its last line, and the view goes on following', async () => {
  const tabId = await hook(session, 'activeTabId');
  // The timing that loses the view, made certain: the scrollback under the view is cleared
  // (as `clear` prints it), xterm.js shrinks its scroll area on the next frame, and a burst
  // arrives after that frame and before the one that delivers the scroll event of the
  // shrinking. Written straight into the terminal, so the shell's own timing cannot help.
  const screen = await session.run(async (id) => {
    const t = window.__HARROWMINT_TEST__;
    const lines = (from, to) => Array.from({ length: to - from + 1 }, (_, i) => `${from + i}\r\n`).join('');
    const frame = () => new Promise((r) => requestAnimationFrame(r));
    await t.terminalWriteDirect(id, [lines(1, 2000)]);
    await frame();
    await frame();
    await t.terminalWriteDirect(id, ['\x1b[H\x1b[2J\x1b[3J']);
    await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
    await t.terminalWriteDirect(id, [`${lines(1, 3000)}DIRECT-END\r\n`]);
    for (let i = 0; i < 10; i += 1) await frame();
    return t.terminalPane(id).screenText;
  }, tabId);
  assert.match(screen, /^2999\s*\n3000\s*\nDIRECT-END\s*$/m, `the view after the burst:\n${screen}`);

  // And from a real shell: clear and reset, then the next output is followed too.
  for (const [n, command] of [[1, 'clear'], [2, 'reset'], [3, 'clear']]) {
    await hook(session, 'writeToTab', tabId, `seq 1 2000; ${command}; seq 1 3000; echo BURST-$((${n}*11))\r`);
    await screenShows(new RegExp(`^2999\\s*\\n3000\\s*\\nBURST-${n * 11}\\s*$`, 'm'), `the end of the burst after ${command}`, tabId);
    await hook(session, 'writeToTab', tabId, `seq 1 80; echo AFTER-$((${n}*13))\r`);
    await screenShows(new RegExp(`^80\\s*\\nAFTER-${n * 13}\\s*$`, 'm'), 'the output after that one, followed', tabId);
  }
});

test('Linux chords: Ctrl+Shift+C copies the selection, Ctrl+Shift+V and Shift+Insert paste it', async () => {
  const tabId = await hook(session, 'activeTabId');
  await focusTerminal();
  await type("clear; printf '%s\\n' 'echo via-clip''board'");
  await keys([ENTER]);
  await screenShows(/^echo via-clipboard\s*$/m, 'the line to copy');
  const row = (await pane()).screenText.split('\n').findIndex((line) => /^echo via-clipboard\s*$/.test(line));
  assert.equal(await hook(session, 'terminalSelectRow', tabId, row), 'echo via-clipboard');
  await focusTerminal();
  await keys([CTRL, '\uE008', 'c']);
  await keys([CTRL, '\uE008', 'v']);
  await keys([ENTER]);
  await screenShows(/^via-clipboard\s*$/m, 'the pasted command run');
  await type('clear');
  await keys([ENTER]);
  await keys(['\uE008', '\uE016']);
  await keys([ENTER]);
  await screenShows(/^via-clipboard\s*$/m, 'the command pasted by Shift+Insert');
});

test('printed and hyperlinked addresses open through the system opener when clicked with the real pointer', async () => {
  await focusTerminal();
  await type("clear; printf 'see https://example.com/plain\\n\\e]8;;https://example.com/osc8\\e\\\\osc-link\\e]8;;\\e\\\\\\n'");
  await keys([ENTER]);
  await screenShows(/^osc-link\s*$/m, 'the two links');
  const lines = (await pane()).screenText.split('\n');
  const origin = await pageOrigin(session);
  for (const [pattern, column, uri] of [[/^see https/, 8, 'https://example.com/plain'], [/^osc-link/, 2, 'https://example.com/osc8']]) {
    const row = lines.findIndex((line) => pattern.test(line));
    const point = await session.execute(`
      const screen = document.querySelector('.hm-terminal-pane .xterm-screen').getBoundingClientRect();
      const t = window.__HARROWMINT_TEST__.terminalPane();
      return { x: Math.round(screen.left + (arguments[1] + 0.5) * screen.width / t.cols),
               y: Math.round(screen.top + (arguments[0] + 0.5) * screen.height / t.rows) };`, [row, column]);
    const opened = () => existsSync(openRecord) && readFileSync(openRecord, 'utf8').includes(uri);
    const [x, y] = [origin.x + point.x, origin.y + point.y];
    // A real click, held as a hand holds it (the press focuses and fits the pane before the
    // release). A link is found on hover; on a busy machine that can take longer than the pause,
    // so the hover and click are tried again, each time with a longer pause.
    for (let attempt = 1; attempt <= 5 && !opened(); attempt += 1) {
      moveTo(x - 2, y);
      moveTo(x, y);
      await new Promise((r) => setTimeout(r, 200 * attempt));
      xdotool('mousedown', 1);
      await new Promise((r) => setTimeout(r, 120));
      xdotool('mouseup', 1);
      await waitFor(opened, { timeout: 2000, what: `${uri} opened` }).catch(() => undefined);
    }
    assert.ok(opened(), `${uri} opened`);
  }
});

test('a 40 KB paste into cat leaves the file equal to the text', async () => {
  const file = join(app.home, 'pasted.txt');
  const lines = [];
  for (let i = 0; lines.join('\n').length < 40 * 1024; i += 1) lines.push(`${String(i).padStart(5, '0')} ${'abcdefghij'.repeat(7)}`);
  // An emoji across the end of the first 4,096-unit piece, and other non-ASCII text.
  let text = `${lines.join('\n')}\n`.replace(/abcdefghij$/gm, 'abcdéfghi✓');
  text = `${text.slice(0, 4095)}😀${text.slice(4095)}`;
  const tabId = await hook(session, 'activeTabId');
  await focusTerminal();
  await type(`cat > ${file}`);
  await keys([ENTER]);
  await new Promise((r) => setTimeout(r, 300));
  await hook(session, 'terminalPaste', tabId, text);
  await keys([CTRL, 'd']);
  await waitFor(() => existsSync(file) && readFileSync(file, 'utf8').length >= text.length, { timeout: 20000, what: 'the pasted file' });
  assert.equal(readFileSync(file, 'utf8'), text);
});

test('resizing the window changes the PTY size to the pane rows and columns', async () => {
  await focusTerminal();
  for (const rect of [{ width: 900, height: 640 }, { width: 1300, height: 820 }]) {
    const before = await pane();
    await session.setWindowRect(rect);
    await waitFor(async () => {
      const now = await pane();
      return now.cols !== before.cols || now.rows !== before.rows;
    }, { what: `the pane to refit at ${rect.width}x${rect.height}` });
    await new Promise((r) => setTimeout(r, 300));
    const { cols, rows } = await pane();
    await type('stty size');
    await keys([ENTER]);
    await screenShows(new RegExp(`^${rows} ${cols}\\s*$`, 'm'), `stty size = ${rows} ${cols}`);
  }
});

test('with WebGL off, and after a lost GPU context, the pane draws through the canvas add-on', async () => {
  const tabId = await hook(session, 'activeTabId');
  await hook(session, 'updateConfig', { features: { gpuAcceleration: false } });
  await waitFor(() => pane(tabId).then((p) => p.renderer === 'canvas' && p.canvasClasses.includes('xterm-text-layer')), {
    what: 'the canvas renderer',
  });
  const state = await pane(tabId);
  assert.deepEqual([state.runtime.renderer, state.runtime.webglRequested], ['canvas', false]);
  assert.match((await hook(session, 'terminalPreview', tabId)) ?? '', /^data:image\/png;base64,/, 'a preview from the canvas layers');

  await hook(session, 'updateConfig', { features: { gpuAcceleration: true } });
  await waitFor(() => pane(tabId).then((p) => p.renderer === 'webgl' && !p.canvasClasses.includes('xterm-text-layer')), {
    what: 'the WebGL renderer again',
  });
  assert.match((await hook(session, 'terminalPreview', tabId)) ?? '', /^data:image\/png;base64,/, 'a preview from the WebGL canvas');

  // A lost GPU context (not restored within the add-on's 3 s) falls back to the canvas add-on.
  const lost = await session.execute(`
    const canvas = [...document.querySelectorAll('.hm-terminal-pane .xterm-screen canvas')].find((c) => !c.className);
    const gl = canvas && (canvas.getContext('webgl2') || canvas.getContext('webgl'));
    const ext = gl && gl.getExtension('WEBGL_lose_context');
    if (!ext) return false;
    ext.loseContext();
    return true;`);
  assert.equal(lost, true, 'no WebGL canvas to lose');
  await waitFor(() => pane(tabId).then((p) => p.renderer === 'canvas' && p.canvasClasses.includes('xterm-text-layer')), {
    what: 'the fallback after the lost context',
  });
  assert.deepEqual(
    await pane(tabId).then((p) => [p.runtime.renderer, p.runtime.webglRequested]),
    ['canvas', true],
  );
});

test('a spawn failure shows its line; a pane mounted again reattaches without a second shell', async () => {
  const first = await hook(session, 'activeTabId');
  const failing = await hook(session, 'terminalOpenTab', '/bin/bash', '/no/such/folder');
  await hook(session, 'terminalFocusTab', failing);
  await screenShows(/\[Failed to spawn process: Working folder '\/no\/such\/folder' is not an existing absolute folder\.\]/, 'the spawn failure line', failing);
  assert.equal((await pane(failing)).binding, 'failed');

  const homeTab = await hook(session, 'terminalOpenTab', '/bin/bash', app.home);
  await hook(session, 'terminalFocusTab', homeTab);
  await waitFor(() => pane(homeTab).then((p) => p?.binding === 'attached'), { what: 'the tab with a folder to spawn' });
  await focusTerminal();
  await type('echo "pid=$$ dir=$PWD"');
  await keys([ENTER]);
  await screenShows(new RegExp(`^pid=\\d+ dir=${app.home}\\s*$`, 'm'), 'the shell in the tab folder', homeTab);
  const pid = (await pane(homeTab)).screenText.match(/^pid=(\d+)/m)[1];

  await hook(session, 'terminalFocusTab', first);
  await waitFor(() => pane(first).then((p) => p?.binding === 'attached'), { what: 'the first pane to reattach' });
  await hook(session, 'terminalFocusTab', homeTab);
  await waitFor(() => pane(homeTab).then((p) => p?.binding === 'attached'), { what: 'the pane to reattach' });
  await screenShows(new RegExp(`^pid=${pid} dir=`, 'm'), 'the restored snapshot', homeTab);
  await focusTerminal();
  await type('echo "again=$$"');
  await keys([ENTER]);
  await screenShows(new RegExp(`^again=${pid}\\s*$`, 'm'), 'the same shell', homeTab);

  const tabs = (await hook(session, 'state')).tabCount;
  await type('exit');
  await keys([ENTER]);
  await screenShows(/\[Process exited\]/, 'the exit line', homeTab);
  assert.equal((await hook(session, 'state')).tabCount, tabs);
});
