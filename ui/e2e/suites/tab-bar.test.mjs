// The tab bar in the real app, driven by WebDriver clicks and keys: a new tab from the
// menu with a chosen shell, the rename dialog reaching the control API, arranging three
// tabs left/right and collapsing, a display tab whose embedded page from a local server
// cannot reach the bridge or move the main window (not on load, not by a click on a link
// aimed at the top window), and the stall-recovery switch. Then with real X keys and clicks
// on a page stalled for a second or two (as a busy machine stalls it): keys typed at once into
// a new tab, keys typed just before a click on another pane, and just after a click on another
// tab, each reach the shell they were typed into.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { activateWindow, launch, waitFor, ELEMENT } from '../harness.mjs';
import { hook, seededHome, waitForTestHook } from '../fixtures/seededProfile.mjs';
import { click as clickAt, pageScreen, xdotool } from '../fixtures/xInput.mjs';

const ENTER = '\uE007';

let fixture;
let app;
let session;
let site;
let openRecord;
const requests = [];

// A local site: the framed page tries, on load and without any click, to move the top
// window; `/links` holds links aimed at the top window, each reporting its click.
function localSite() {
  const server = createServer((req, res) => {
    requests.push({ url: req.url, referer: req.headers.referer ?? null });
    res.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
    if (req.url.startsWith('/links')) {
      const report = `onclick="navigator.sendBeacon('/clicked?' + this.id)"`;
      res.end(`<!doctype html><title>links</title><body><h1 id="marker">LINKS</h1>
        <a id="own" href="harrowmint://localhost/index.html?x" target="_top" ${report}>our page</a>
        <a id="blank" href="about:blank" target="_top" ${report}>blank</a></body>`);
      return;
    }
    res.end(`<!doctype html><title>local page</title><body><h1 id="marker">LOCAL-PAGE</h1>
      <script>
        try { window.top.location.href = '/took-the-top'; } catch (e) { window.__topError = String(e); }
      </script></body>`);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    server, origin: `http://127.0.0.1:${server.address().port}`,
  })));
}

before(async () => {
  site = await localSite();
  fixture = seededHome();
  // zsh would otherwise greet a fresh HOME with its set-up questions.
  writeFileSync(join(fixture.home, '.zshrc'), '');
  openRecord = join(fixture.home, 'opened.txt');
  // The plain new-terminal item is named after $SHELL's entry ("Login Shell"); a CI runner may
  // have no SHELL at all, so the suite gives the app one.
  app = await launch({ home: fixture.home, env: { HARROWMINT_OPEN_RECORD: openRecord, SHELL: '/bin/bash' } });
  session = app.session;
  await waitForTestHook(session);
  await waitFor(async () => (await workspace()).tabs.length === 1, { what: 'the first tab' });
});

after(async () => {
  await app?.stop();
  await fixture?.remove();
  site?.server.close();
});

const workspace = () => hook(session, 'workspace');
const screen = async (tabId) => (await hook(session, 'terminalPane', tabId))?.screenText ?? '';

async function find(using, value) {
  const found = await waitFor(async () => {
    const list = await session.cmd('POST', '/elements', { using, value });
    return list.length > 0 ? list[0] : null;
  }, { what: value });
  return found[ELEMENT];
}

const byCss = (css) => find('css selector', css);
const byText = (role, text) => find('xpath', `//*[@role='${role}' and normalize-space()='${text}']`);

async function click(id) {
  await session.cmd('POST', `/element/${id}/click`, {});
}

const expanded = (trigger) => session.cmd('GET', `/element/${trigger}/attribute/aria-expanded`);

// The trigger toggles its menu: a menu left open would be closed by the click, so it is only
// clicked while closed. A missing item closes the menu again (nothing open for the next test)
// and names the items the menu did show.
async function chooseFromMenu(triggerName, itemText) {
  const trigger = await byCss(`button[aria-label="${triggerName}"]`);
  if ((await expanded(trigger)) !== 'true') await click(trigger);
  await waitFor(async () => (await expanded(trigger)) === 'true', { what: `the ${triggerName} menu open` });
  let item;
  try {
    item = await byText('menuitem', itemText);
  } catch (e) {
    const shown = await session.execute(`return [...document.querySelectorAll('[role="menu"] [role="menuitem"]')].map((i) => i.textContent);`);
    if ((await expanded(trigger)) === 'true') await click(trigger);
    throw new Error(`${e.message}; the menu shows ${JSON.stringify(shown)}`);
  }
  await click(item);
}

async function typeInto(id, text) {
  await session.cmd('POST', `/element/${id}/clear`, {});
  await session.cmd('POST', `/element/${id}/value`, { text });
}

async function controlTabs() {
  const info = JSON.parse(readFileSync(join(app.home, '.harrowmint', 'control-api.json'), 'utf8'));
  const response = await fetch(`${info.baseUrl}/v1/tabs`, { headers: { Authorization: `Bearer ${info.authToken}` } });
  assert.equal(response.status, 200);
  return (await response.json()).tabs;
}

async function attached(tabId) {
  await waitFor(async () => (await hook(session, 'terminalPane', tabId))?.binding === 'attached', { what: `the pane of ${tabId} attached` });
}

const opened = () => (existsSync(openRecord) ? readFileSync(openRecord, 'utf8').split('\n').filter(Boolean) : []);

let zshTab;

test('a new tab from the menu with a chosen shell runs that shell and takes the keyboard', async () => {
  await chooseFromMenu('New terminal', 'zsh');
  await waitFor(async () => (await workspace()).tabs.length === 2, { what: 'the new tab' });
  const { tabs, activeTabId } = await workspace();
  zshTab = tabs[1];
  assert.equal(activeTabId, zshTab.id);
  assert.equal(zshTab.shell, '/bin/zsh');
  await attached(zshTab.id);
  await waitFor(() => session.execute(`return !!document.activeElement?.closest('.hm-pane-slot[data-tab-id="${zshTab.id}"]');`),
    { what: 'keyboard focus in the new pane' });
  const keys = [...'echo "SHELL0=$0"', ENTER].flatMap((c) => [{ type: 'keyDown', value: c }, { type: 'keyUp', value: c }]);
  await session.cmd('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions: keys }] });
  let last = '';
  await waitFor(async () => /^SHELL0=\S*zsh\s*$/m.test((last = await screen(zshTab.id))), { timeout: 15000, what: 'zsh in $0' })
    .catch((e) => { throw new Error(`${e.message}\n--- screen ---\n${last}`); });
});

test('renaming through the dialog reaches GET /v1/tabs', async () => {
  const label = await byCss(`.hm-tab[data-tab-id="${zshTab.id}"] .hm-tab-label`);
  await session.cmd('POST', '/actions', {
    actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: [
      { type: 'pointerMove', origin: { [ELEMENT]: label }, x: 0, y: 0, duration: 0 },
      { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 },
      { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 },
    ] }],
  });
  const field = await byCss('[role="dialog"] input[aria-label="Rename terminal"]');
  assert.equal(await session.cmd('GET', `/element/${field}/property/value`), 'term2');
  await typeInto(field, `zsh-box${ENTER}`);
  await waitFor(async () => (await session.cmd('POST', '/elements', { using: 'css selector', value: '[role="dialog"]' })).length === 0,
    { what: 'the dialog closed' });
  await waitFor(async () => (await controlTabs()).some((t) => t.tabId === zshTab.id && t.title === 'zsh-box'),
    { what: 'the new title in GET /v1/tabs' });
});

test('three tabs arranged left/right sit side by side; collapsing returns to one', async () => {
  await chooseFromMenu('New terminal', 'New terminal (Login Shell)');
  await waitFor(async () => (await workspace()).tabs.length === 3, { what: 'a third tab' });
  await chooseFromMenu('Arrange horizontal split', 'Show 3 side by side');
  await waitFor(async () => (await workspace()).visibleTabIds.length === 3, { what: 'three panes' });
  const state = await workspace();
  assert.equal(state.split, true);
  for (const id of state.visibleTabIds) await attached(id);
  const boxes = await session.execute(`return [...document.querySelectorAll('#terminal-workspace .hm-pane-slot')].map((e) => {
    const r = e.getBoundingClientRect(); return [r.left, r.top, r.width]; });`);
  assert.equal(boxes.length, 3);
  for (let i = 1; i < 3; i += 1) {
    assert.ok(boxes[i][0] >= boxes[i - 1][0] + boxes[i - 1][2] - 1, `side by side: ${JSON.stringify(boxes)}`);
    assert.equal(boxes[i][1], boxes[0][1]);
  }
  assert.equal(await session.execute('return document.querySelectorAll(".hm-tab[data-split-active=\'true\']").length'), 3);

  await click(await byCss('button[aria-label="Collapse pane layout"]'));
  await waitFor(async () => !(await workspace()).split, { what: 'single view' });
  assert.equal((await workspace()).tabs.length, 3);
  assert.equal(await session.execute('return document.getElementById("terminal-workspace").className'), 'single-view');
  assert.equal(await session.execute('return document.querySelector("button[aria-label=\'Collapse pane layout\']").disabled'), true);
});

// A well-formed call posted straight to the raw message handler, as a foreign frame would.
const postRaw = async () => {
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.hm;
  if (!handler) return { handler: false, bridge: typeof window.__HARROWMINT__ };
  const settled = [];
  for (const k of [undefined, '', '0'.repeat(32)]) {
    const call = JSON.stringify({ c: 'plugin:event|emit', a: { event: 'frame-leak', payload: 'from-display-frame' }, k });
    try {
      handler.postMessage(call).then((v) => settled.push(['ok', v]), (e) => settled.push(['err', String(e)]));
    } catch (e) {
      settled.push(['throw', String(e)]);
    }
  }
  await new Promise((r) => setTimeout(r, 500));
  return { handler: true, bridge: typeof window.__HARROWMINT__, settled, topError: window.__topError ?? null,
    marker: document.getElementById('marker')?.textContent ?? null };
};

test('a display tab shows a local page in a frame that cannot reach the bridge or move the main window', async () => {
  await session.run(() => {
    window.__heard = [];
    return window.__HARROWMINT__.listen('frame-leak', (payload) => window.__heard.push(payload));
  });
  await chooseFromMenu('New terminal', 'Open web page tab...');
  const address = await byCss('[role="dialog"] input[inputmode="url"]');
  await typeInto(address, `${site.origin}/page`);
  const title = await byCss('[role="dialog"] input[placeholder="Tab 2"]');
  await typeInto(title, `Local page${ENTER}`);
  await waitFor(async () => (await workspace()).tabs.some((t) => t.kind === 'display'), { what: 'the display tab' });
  const display = (await workspace()).tabs.find((t) => t.kind === 'display');
  assert.equal(display.title, 'Local page');
  assert.equal((await workspace()).activeTabId, display.id);

  const frame = await byCss(`.hm-pane-slot[data-tab-id="${display.id}"] iframe.hm-display-frame`);
  assert.equal(await session.cmd('GET', `/element/${frame}/attribute/referrerpolicy`), 'strict-origin-when-cross-origin');
  await waitFor(() => requests.some((r) => r.url === '/page'), { what: 'the page requested' });
  const referer = requests.find((r) => r.url === '/page').referer;
  assert.ok(!referer || !referer.includes('index.html'), `no full referrer: ${referer}`);

  await session.cmd('POST', '/frame', { id: { [ELEMENT]: frame } });
  const out = await waitFor(async () => {
    const result = await session.run(postRaw);
    return result.marker === 'LOCAL-PAGE' ? result : null;
  }, { timeout: 10000, what: 'the framed page' });
  await session.cmd('POST', '/frame', { id: null });
  assert.equal(out.bridge, 'undefined');
  assert.deepEqual(out.settled ?? [], [], 'no answer to a raw call');
  await sleep(300);
  assert.deepEqual(await session.execute('return window.__heard;'), []);
  assert.equal(await session.url(), 'harrowmint://localhost/index.html');
  assert.equal(await session.execute('return window.__HARROWMINT__.label;'), 'main');
  assert.ok(!requests.some((r) => r.url === '/took-the-top'), 'the top window never went to the page');
  assert.ok(!opened().some((u) => u.includes('/took-the-top')), `nothing handed to the browser: ${opened()}`);
});

// Holds `check` true for `ms`, failing as soon as it is not.
async function holds(check, ms, what) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    assert.ok(await check(), what);
    await sleep(50);
  }
}

test('a click in a display tab on a link to our page or to about:blank leaves the workspace, its tabs and shells as they were', async () => {
  await chooseFromMenu('New terminal', 'Open web page tab...');
  await typeInto(await byCss('[role="dialog"] input[inputmode="url"]'), `${site.origin}/links`);
  await typeInto(await byCss('[role="dialog"] input[placeholder="Tab 2"]'), `Links${ENTER}`);
  await waitFor(async () => (await workspace()).tabs.some((t) => t.title === 'Links'), { what: 'the display tab' });
  const tab = (await workspace()).tabs.find((t) => t.title === 'Links');
  await session.execute('window.__stillHere = true; return null;');
  // The shells by identity (their output may move on meanwhile).
  const shells = async () => (await controlTabs()).map(({ tabId, ptyId, title, shell, isActive }) => ({ tabId, ptyId, title, shell, isActive }));
  const before = { workspace: await workspace(), shells: await shells() };
  const frame = await byCss(`.hm-pane-slot[data-tab-id="${tab.id}"] iframe.hm-display-frame`);
  const same = async () => (await session.execute('return window.__stillHere === true;')) &&
    (await session.url()) === 'harrowmint://localhost/index.html';
  for (const id of ['own', 'blank']) {
    await session.cmd('POST', '/frame', { id: { [ELEMENT]: frame } });
    await waitFor(async () => (await session.execute('return document.getElementById("marker")?.textContent ?? null;')) === 'LINKS',
      { what: 'the links page' });
    await click(await byCss(`#${id}`));
    await session.cmd('POST', '/frame', { id: null });
    await waitFor(() => requests.some((r) => r.url === `/clicked?${id}`), { what: `the click on #${id}` });
    // A reload would follow the click within a few frames; the page stays for a second.
    await holds(same, 1000, `the main window stays on its page after #${id}`);
  }
  assert.deepEqual(await workspace(), before.workspace);
  assert.deepEqual(await shells(), before.shells);
  assert.equal(requests.filter((r) => r.url.startsWith('/links')).length, 1, 'the frame was not reloaded either');
});

test('the stall-recovery item in the tab menu flips the switch for that tab', async () => {
  const tabs = (await workspace()).tabs;
  const first = tabs[0];
  const name = `Open actions for ${first.title}`;
  await chooseFromMenu(name, 'Enable stall recovery');
  await waitFor(async () => (await hook(session, 'windowBridgeTabSettings'))[first.id]?.idleDetectionEnabled === true,
    { what: 'the switch on' });
  assert.deepEqual(Object.keys(await hook(session, 'windowBridgeTabSettings')), [first.id]);
  await chooseFromMenu(name, 'Disable stall recovery');
  await waitFor(async () => (await hook(session, 'windowBridgeTabSettings'))[first.id]?.idleDetectionEnabled === false,
    { what: 'the switch off' });
});

// ---- real X input on a slow page ----

/** Types `text` and Return with X keys, 12 ms apart as xdotool types by default. */
function typeLine(text) {
  xdotool('type', '--delay', 12, text);
  xdotool('key', 'Return');
}

async function screenShows(tabId, pattern, what) {
  let last = '';
  await waitFor(async () => pattern.test((last = await screen(tabId))), { timeout: 15000, what })
    .catch((e) => { throw new Error(`${e.message}\n--- screen ---\n${last}`); });
}

/** The screen's last line that is not blank (the prompt, and what was typed after it). */
const lastLine = async (tabId) => (await screen(tabId)).split('\n').filter((line) => line.trim()).pop() ?? '';

/** One bash tab left in single view, its screen cleared, the window holding the X keyboard; answers the tab. */
async function oneClearedTab() {
  const { tabs, split } = await workspace();
  if (split) await click(await byCss('button[aria-label="Collapse pane layout"]'));
  const [first, ...rest] = tabs.filter((t) => t.kind === 'terminal');
  for (const tab of [...rest, ...tabs.filter((t) => t.kind !== 'terminal')]) await hook(session, 'removeTab', tab.id);
  await hook(session, 'focusTab', first.id);
  await waitFor(async () => (await workspace()).tabs.length === 1, { what: 'one tab left' });
  await clearedShells([first.id]);
  activateWindow('^Harrowmint$');
  return first;
}

/** New bash tabs, `count` of them, attached, their screens cleared. */
async function newTabs(count) {
  const ids = [];
  for (let i = 0; i < count; i += 1) ids.push(await hook(session, 'terminalOpenTab', '/bin/bash'));
  for (const id of ids) await attached(id);
  return ids;
}

async function clearedShells(ids) {
  for (const id of ids) await hook(session, 'writeToTab', id, '\x15clear\r');
  for (const id of ids) await waitFor(async () => /^\S.*[$#] *$/.test(await lastLine(id)) && !/clear/.test(await screen(id)), { what: `${id} cleared` });
}

/** Where the X pointer clicks into the terminal of `tabId`. */
const terminalPoint = (page, tabId) => page.centre(`.hm-pane-slot[data-tab-id="${tabId}"] .xterm-screen`);

const hasKeys = (tabId) => session.execute(`return !!document.activeElement?.closest('.hm-pane-slot[data-tab-id="${tabId}"] .xterm');`);

/** Holds the page's thread for `ms` from `afterMs` from now, as a busy machine does (answers at once). */
const stall = (ms, afterMs) => hook(session, 'stallPage', ms, afterMs);

test('keys typed at once after choosing "New terminal (Login Shell)" all reach the new shell, none the old one, on a slow page too', async () => {
  const old = await oneClearedTab();
  const page = pageScreen(session);
  clickAt(await terminalPoint(page, old.id));
  await waitFor(() => hasKeys(old.id), { what: 'the old tab holding the keys' });
  clickAt(await page.centre('button[aria-label="New terminal"]'));
  const item = await page.centre('[role="menu"] [data-menu-key="new-default"]');
  // The page is held from just before the choice: the keys that follow wait for it as the
  // new tab is made, its pane mounted and its shell started.
  await stall(1000, 100);
  await sleep(200);
  clickAt(item);
  typeLine('echo K1abc');
  await waitFor(async () => (await workspace()).tabs.length === 2, { what: 'the new tab' });
  const { tabs, activeTabId } = await workspace();
  assert.equal(activeTabId, tabs[1].id);
  await screenShows(tabs[1].id, /^K1abc\s*$/m, 'the typed command run in the new shell');
  assert.match(await lastLine(old.id), /[$#] *$/, 'nothing typed reached the old tab');
});

test('keys typed in one pane of a grid just before a click on another all reach the first shell, on a slow page too', async () => {
  const first = await oneClearedTab();
  const ids = [first.id, ...(await newTabs(3))];
  assert.equal(await hook(session, 'arrangeTabIds', ids, 'grid'), true);
  await waitFor(async () => (await workspace()).visibleTabIds.length === 4, { what: 'the grid of four' });
  await clearedShells(ids);
  const page = pageScreen(session);
  // Top left and top right by where the panes are.
  const places = await session.execute(`return [...document.querySelectorAll('.hm-pane-slot[data-tab-id]')]
    .map((slot) => { const r = slot.getBoundingClientRect(); return { id: slot.dataset.tabId, x: r.left, y: r.top }; });`);
  places.sort((a, b) => a.y - b.y || a.x - b.x);
  const [topLeft, topRight] = places.map((p) => p.id);
  clickAt(await terminalPoint(page, topLeft));
  await waitFor(() => hasKeys(topLeft), { what: 'the top-left pane holding the keys' });
  const other = await terminalPoint(page, topRight);
  await stall(2000, 100);
  await sleep(200);
  typeLine('echo TL-grid-done');
  await sleep(800);
  clickAt(other);
  await screenShows(topLeft, /^TL-grid-done\s*$/m, 'the whole command run in the top-left shell');
  await waitFor(() => hasKeys(topRight), { what: 'the top-right pane holding the keys after the click' });
  assert.match(await lastLine(topRight), /[$#] *$/, 'nothing typed before the click reached the top-right shell');
});

test('keys typed just after a click on another tab all reach that tab\'s shell, on a slow page too', async () => {
  const first = await oneClearedTab();
  const [second] = await newTabs(1);
  await hook(session, 'focusTab', first.id);
  await clearedShells([first.id, second]);
  const page = pageScreen(session);
  clickAt(await terminalPoint(page, first.id));
  await waitFor(() => hasKeys(first.id), { what: 'the first tab holding the keys' });
  const tab = await page.centre(`.hm-tab[data-tab-id="${second}"] [role="tab"]`);
  await stall(2000, 100);
  await sleep(200);
  clickAt(tab);
  await sleep(1000);
  typeLine('echo R1x');
  await screenShows(second, /^R1x\s*$/m, 'the command run in the clicked tab');
  assert.match(await lastLine(first.id), /[$#] *$/, 'nothing typed after the click reached the first tab');
});
