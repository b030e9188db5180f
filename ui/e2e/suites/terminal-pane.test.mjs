// The terminal pane in the real app on a real shell: keys typed through WebDriver, a
// large paste, window resizes reaching the PTY, the canvas renderer, spawn failures
// and a pane mounted again for its running shell.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import { waitFor } from '../harness.mjs';
import { hook, launchSeeded, waitForTestHook } from '../fixtures/seededProfile.mjs';

const CTRL = '\uE009';
const ENTER = '\uE007';

let app;
let session;

before(async () => {
  // bash, so the prompt and the job control are the same on every machine.
  app = await launchSeeded({ profiles: { default: { window: { defaultShell: '/bin/bash' } } } });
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

test('a 40 KB paste into cat leaves the file equal to the text', async () => {
  const file = join(app.home, 'pasted.txt');
  const lines = [];
  for (let i = 0; lines.join('\n').length < 40 * 1024; i += 1) lines.push(`${String(i).padStart(5, '0')} ${'abcdefghij'.repeat(7)}`);
  const text = `${lines.join('\n')}\n`;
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

test('with WebGL off the pane draws through the canvas add-on, and back', async () => {
  const tabId = await hook(session, 'activeTabId');
  await hook(session, 'updateConfig', { features: { gpuAcceleration: false } });
  await waitFor(() => pane(tabId).then((p) => p.renderer === 'canvas' && p.canvasClasses.includes('xterm-text-layer')), {
    what: 'the canvas renderer',
  });
  const state = await pane(tabId);
  assert.deepEqual([state.runtime.renderer, state.runtime.webglRequested], ['canvas', false]);
  const preview = await session.run((id) => window.__HARROWMINT_TEST__ && window.__HARROWMINT_TEST__.terminalPreview(id), tabId);
  assert.match(preview ?? '', /^data:image\/png;base64,/);

  await hook(session, 'updateConfig', { features: { gpuAcceleration: true } });
  await waitFor(() => pane(tabId).then((p) => p.renderer === 'webgl' && !p.canvasClasses.includes('xterm-text-layer')), {
    what: 'the WebGL renderer again',
  });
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
});
