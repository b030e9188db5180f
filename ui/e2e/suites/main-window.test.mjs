// The main window in the real app: the first tab and its listing in the control API,
// two panes side by side on their own shells, a tab hidden by a split that keeps its
// output and its shell, the ten-second close, the menu's events, the language of the
// window, a rename reaching the native records and the font stacks the page applies
// without the families this system lacks.
import { test, before, after } from 'node:test';
import { execFileSync } from 'node:child_process';
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { invoke, waitFor } from '../harness.mjs';
import { hook, launchSeeded, waitForTestHook } from '../fixtures/seededProfile.mjs';

let app;
let session;

before(async () => {
  app = await launchSeeded({ profiles: { default: { window: { defaultShell: '/bin/bash' } } } });
  session = app.session;
  await waitForTestHook(session);
});

after(async () => {
  await app?.stop();
});

const workspace = () => hook(session, 'workspace');
const screen = async (tabId) => (await hook(session, 'terminalPane', tabId))?.screenText ?? '';

async function screenShows(tabId, pattern, what) {
  let last = '';
  try {
    await waitFor(async () => pattern.test((last = await screen(tabId))), { timeout: 15000, what });
  } catch (e) {
    throw new Error(`${e.message}\n--- screen ---\n${last}`);
  }
  return last;
}

async function attached(tabId) {
  await waitFor(async () => (await hook(session, 'terminalPane', tabId))?.binding === 'attached', { what: `the pane of ${tabId} attached` });
}

/** Runs a line in a tab's shell and answers the text its marker line carries. */
async function shellValue(tabId, name, expression) {
  await hook(session, 'writeToTab', tabId, `echo ${name}=${expression}\r`);
  const text = await screenShows(tabId, new RegExp(`^${name}=(\\S+)\\s*$`, 'm'), `${name} in ${tabId}`);
  return new RegExp(`^${name}=(\\S+)\\s*$`, 'm').exec(text)[1];
}

async function controlTabs() {
  const info = JSON.parse(readFileSync(join(app.home, '.harrowmint', 'control-api.json'), 'utf8'));
  const response = await fetch(`${info.baseUrl}/v1/tabs`, { headers: { Authorization: `Bearer ${info.authToken}` } });
  assert.equal(response.status, 200);
  return (await response.json()).tabs;
}

test('the first terminal tab appears at start and the control API lists it with its title', async () => {
  await waitFor(async () => (await workspace()).tabs.length === 1, { what: 'the first tab' });
  const { tabs, activeTabId, split } = await workspace();
  assert.equal(split, false);
  assert.equal(activeTabId, tabs[0].id);
  await attached(tabs[0].id);
  await waitFor(async () => (await controlTabs()).some((t) => t.tabId === tabs[0].id), { what: 'the tab in GET /v1/tabs' });
  const listed = await controlTabs();
  assert.deepEqual(
    listed.map((t) => [t.tabId, t.title, t.ptyId, t.isActive]),
    [[tabs[0].id, 'term1', tabs[0].ptyId, true]],
  );
  assert.equal(await session.execute('return document.getElementById("terminal-workspace").className'), 'single-view');
});

let left;
let right;

test('two panes side by side run their own shells, and output of one never reaches the other', async () => {
  await hook(session, 'splitPane', 'horizontal');
  const state = await workspace();
  assert.equal(state.split, true);
  [left, right] = state.visibleTabIds;
  await attached(left);
  await attached(right);
  const boxes = await session.execute(`return [...document.querySelectorAll('#terminal-workspace .hm-pane-slot')].map((e) => {
    const r = e.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; });`);
  assert.equal(boxes.length, 2);
  assert.ok(boxes[1][0] >= boxes[0][0] + boxes[0][2] - 1, `side by side: ${JSON.stringify(boxes)}`);
  assert.equal(boxes[0][1], boxes[1][1]);

  const leftPid = await shellValue(left, 'PID', '$$');
  const rightPid = await shellValue(right, 'PID', '$$');
  assert.notEqual(leftPid, rightPid);
  await hook(session, 'writeToTab', left, 'echo LEFT\r');
  await screenShows(left, /^LEFT\s*$/m, 'LEFT in the left pane');
  await new Promise((r) => setTimeout(r, 500));
  assert.doesNotMatch(await screen(right), /LEFT/);
});

test('a tab hidden by the split keeps the output it got meanwhile and its shell', async () => {
  const pid = await shellValue(right, 'BEFORE', '$$');
  await hook(session, 'writeToTab', right, 'sleep 2; echo LATE\r');
  // A new tab takes the focused (right) pane's place: the right tab is no longer shown.
  await hook(session, 'focusTab', right);
  const other = await hook(session, 'addTab');
  await waitFor(async () => !(await workspace()).tabs.find((t) => t.id === right).mounted, { what: 'the right pane unmounted' });
  assert.ok(!(await workspace()).visibleTabIds.includes(right));
  await attached(other);
  await new Promise((r) => setTimeout(r, 3000));
  assert.match(await hook(session, 'sessionText', right), /LATE/);

  await hook(session, 'focusTab', right);
  await attached(right);
  await screenShows(right, /^LATE\s*$/m, 'LATE after showing the tab again');
  assert.equal(await shellValue(right, 'AFTER', '$$'), pid);
});

test('closing a tab ends its shell only after ten seconds', async () => {
  const { tabs } = await workspace();
  const victim = tabs.find((t) => t.id !== left && t.id !== right);
  await hook(session, 'focusTab', victim.id); // shown again in the focused pane
  await attached(victim.id);
  const pid = Number(await shellValue(victim.id, 'VICTIM', '$$'));
  assert.ok(existsSync(`/proc/${pid}`));
  const closedAt = Date.now();
  await hook(session, 'removeTab', victim.id);
  assert.ok(!(await workspace()).tabs.some((t) => t.id === victim.id));
  await new Promise((r) => setTimeout(r, Math.max(0, 7000 - (Date.now() - closedAt))));
  assert.ok(existsSync(`/proc/${pid}`), 'the shell still runs within the ten seconds');
  await waitFor(() => !existsSync(`/proc/${pid}`), { timeout: 10000, what: 'the shell ended' });
  assert.ok(Date.now() - closedAt >= 9500, `ended after ${Date.now() - closedAt} ms`);
  assert.equal((await workspace()).closedTabs, 0);
  await waitFor(async () => !(await controlTabs()).some((t) => t.tabId === victim.id), { what: 'the tab gone from the control API' });
});

test('menu events: new tab, split toggle, clear, zoom in and out', async () => {
  const before = await workspace();
  assert.equal(before.split, false); // the close above left one pane
  await hook(session, 'sendMenuEvent', 'split-toggle');
  await waitFor(async () => (await workspace()).split, { what: 'split view after split-toggle' });
  assert.equal((await workspace()).tabs.length, before.tabs.length + 1);
  await hook(session, 'sendMenuEvent', 'split-toggle');
  await waitFor(async () => !(await workspace()).split, { what: 'single view after split-toggle' });

  await hook(session, 'sendMenuEvent', 'new-tab');
  await waitFor(async () => (await workspace()).tabs.length === before.tabs.length + 2, { what: 'a tab from new-tab' });
  const { activeTabId } = await workspace();
  await attached(activeTabId);
  await shellValue(activeTabId, 'MARK', 'cleared-soon');
  await hook(session, 'sendMenuEvent', 'clear');
  await waitFor(async () => !/MARK=/.test(await screen(activeTabId)), { what: 'the screen cleared' });

  const size = (await hook(session, 'config')).theme.terminal.fontSize;
  await hook(session, 'sendMenuEvent', 'zoom-in');
  await waitFor(async () => (await hook(session, 'config')).theme.terminal.fontSize === size + 1, { what: 'zoom in' });
  await hook(session, 'sendMenuEvent', 'zoom-out');
  await hook(session, 'sendMenuEvent', 'zoom-out');
  await waitFor(async () => (await hook(session, 'config')).theme.terminal.fontSize === size - 1, { what: 'zoom out' });
  await hook(session, 'sendMenuEvent', 'about'); // ignored
  assert.equal((await workspace()).tabs.length, before.tabs.length + 2);
});

test('dragging the split handle stores the new sizes and both panes refit', async () => {
  await hook(session, 'sendMenuEvent', 'split-toggle');
  await waitFor(async () => (await workspace()).split, { what: 'split view' });
  const [a, b] = (await workspace()).visibleTabIds;
  await attached(a);
  await attached(b);
  await waitFor(async () => (await hook(session, 'terminalPane', a)).cols === (await hook(session, 'terminalPane', b)).cols, { what: 'equal panes' });
  const colsBefore = (await hook(session, 'terminalPane', a)).cols;
  assert.deepEqual((await workspace()).rootSizes, [50, 50]);
  const [x, y] = await session.execute(`const r = document.querySelector('.hm-split-handle').getBoundingClientRect();
    return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];`);
  await session.cmd('POST', '/actions', {
    actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: [
      { type: 'pointerMove', x, y, duration: 0 },
      { type: 'pointerDown', button: 0 },
      { type: 'pointerMove', x: x - 200, y, duration: 200 },
      { type: 'pointerUp', button: 0 },
    ] }],
  });
  await waitFor(async () => (await workspace()).rootSizes[0] < 45, { what: 'smaller left share stored' });
  const [left, rightShare] = (await workspace()).rootSizes;
  assert.ok(left >= 10 && rightShare > 55, JSON.stringify([left, rightShare]));
  await waitFor(async () => (await hook(session, 'terminalPane', a)).cols < colsBefore, { what: 'the left pane refitted' });
  await waitFor(async () => (await hook(session, 'terminalPane', b)).cols > colsBefore, { what: 'the right pane refitted' });
});

test('French changes the page language and the window title; Arabic is right to left', async () => {
  await hook(session, 'addTestTranslations', 'fr', { windowTitle: { main: 'Harrowmint (fr)' } });
  const title = async () => (await invoke(session, 'plugin:window|info', { label: 'main' })).title;
  await hook(session, 'updateConfig', { localization: { mode: 'manual', manualLocale: 'fr' } });
  await waitFor(async () => (await session.execute('return document.documentElement.lang')) === 'fr', { what: 'lang fr' });
  await waitFor(async () => (await title()) === 'Harrowmint (fr)', { what: 'the French window title' });
  assert.equal(await session.execute('return document.documentElement.dir'), 'ltr');

  await hook(session, 'updateConfig', { localization: { mode: 'manual', manualLocale: 'ar' } });
  await waitFor(async () => (await session.execute('return document.documentElement.dir')) === 'rtl', { what: 'dir rtl' });
  assert.equal(await session.execute('return document.documentElement.lang'), 'ar');
  await waitFor(async () => (await title()) === 'Harrowmint', { what: 'the Arabic window title (English fallback)' });
});

test('renaming a tab reaches the native records', async () => {
  await hook(session, 'renameTab', left, 'build-box');
  await waitFor(async () => (await controlTabs()).find((t) => t.tabId === left)?.title === 'build-box', { what: 'the new title in GET /v1/tabs' });
});

// The terminal library keeps its idle work (drawing a pane's glyph cache ahead of use) for
// idle callbacks, which the web view has only when the host turns them on; without them that
// work runs in timer tasks right after a pane opens, ahead of the shell's first output.
test('the page has idle callbacks, and they run', async () => {
  const deadline = await session.run(() => new Promise((resolve) => requestIdleCallback((idle) => resolve(typeof idle.timeRemaining()))));
  assert.equal(deadline, 'number');
});

// The families a stack names for other systems are left out of what the page applies (the web
// view would look each up at every size it draws, and skip it); the stored stack keeps them.
test('the applied font stacks leave out what this system lacks and keep its aliases and the built-in fonts', async (t) => {
  const installed = execFileSync('fc-list', [':', 'family'], { encoding: 'utf8' }).toLowerCase();
  if (installed.includes('segoe ui')) return t.skip('Segoe UI is installed here');
  const stored = (await hook(session, 'config')).theme.typography.shell.fontFamily;
  assert.match(stored, /Segoe UI/);
  const families = (stack) => stack.split(',').map((f) => f.trim().replace(/^(['"])(.*)\1$/, '$2'));
  let applied = '';
  await waitFor(async () => {
    applied = await session.execute('return getComputedStyle(document.documentElement).getPropertyValue("--font-shell")');
    return applied && !families(applied).includes('Segoe UI');
  }, { what: `--font-shell without Segoe UI (${applied})` });
  const kept = families(applied);
  assert.equal(kept[0], families(stored)[0], 'the first family (built-in) stays first');
  assert.equal(kept.at(-1), 'sans-serif');
  // Arial is a metric alias of the system's configuration: drawn with another font, so kept.
  if (families(stored).includes('Arial')) assert.ok(kept.includes('Arial'), applied);
  const body = await session.execute('return getComputedStyle(document.body).fontFamily');
  assert.ok(!families(body).includes('Segoe UI'), body);
});
