// The native menu bar of the real app, driven through its GTK widgets with real pointer
// and key input (xdotool on the test's X display): its labels and languages, items that
// reach the main window as "menu-event", keys typed at once after New Tab reaching the new
// tab (the page stalled), F10 left to the page, and Exit.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { invoke, waitFor, tempDir, removeDir } from '../harness.mjs';
import { launchSeeded, waitForTestHook, hook } from '../fixtures/seededProfile.mjs';

const ENGLISH = ['File', 'Edit', 'View', 'Terminal', 'Cool Stuff', 'Help'];
const SPANISH = ['Archivo', 'Editar', 'Ver', 'Terminal', 'Cosas geniales', 'Ayuda'];

let app;
let recordDir;
let exitRecord;

function xdotool(...args) {
  return execFileSync('xdotool', args, { encoding: 'utf8' }).trim();
}

/** The main window's menu bars as GTK holds them (test-only probe of the host). */
function widgets(label = 'main') {
  return invoke(app.session, 'plugin:menu|widgets', { label });
}

const titles = (probe) => probe.menus.map((m) => m.label);
const entries = (menu) => menu.items.map((i) => (i.separator ? '---' : i.label));

async function clickAt(rect) {
  const x = Math.round(rect.x + rect.width / 2);
  const y = Math.round(rect.y + rect.height / 2);
  xdotool('mousemove', '--sync', String(x), String(y));
  await sleep(50);
  xdotool('click', '1');
}

/** Opens a submenu of the bar by clicking its title; answers the submenu as shown. */
async function openMenu(title) {
  const menu = (await widgets()).menus.find((m) => m.label === title);
  assert.ok(menu, `no menu ${title}`);
  await clickAt(menu);
  return waitFor(async () => {
    const open = (await widgets()).menus.find((m) => m.label === title);
    return open?.open && open.items.every((i) => i.shown) ? open : null;
  }, { what: `the ${title} menu to open` });
}

/** Chooses an item by clicking it in its open submenu. */
async function choose(title, itemLabel) {
  const menu = await openMenu(title);
  const item = menu.items.find((i) => i.label === itemLabel);
  assert.ok(item, `no item ${itemLabel} in ${title}: ${entries(menu)}`);
  await clickAt(item);
  await waitFor(async () => !(await widgets()).menus.some((m) => m.open), { what: 'the menu to close' });
}

/** Makes the window `label` the session's current one. */
function switchTo(label) {
  return waitFor(async () => {
    for (const handle of await app.session.cmd('GET', '/window/handles')) {
      await app.session.cmd('POST', '/window', { handle });
      if ((await app.session.execute('return window.__HARROWMINT__ ? window.__HARROWMINT__.label : null;')) === label) return true;
    }
    return false;
  }, { timeout: 10000, what: `the window ${label}` });
}

/** Menu events the page has heard since the last call. */
function takeMenuEvents() {
  return app.session.execute('const e = window.__menuEvents.splice(0); return e;');
}

before(async () => {
  recordDir = tempDir('hm-e2e-menu-');
  exitRecord = join(recordDir, 'exit.txt');
  app = await launchSeeded({ launch: { env: { HARROWMINT_EXIT_RECORD: exitRecord } } });
  await waitForTestHook(app.session);
  await app.session.run(async () => {
    window.__menuEvents = [];
    await window.__HARROWMINT__.listen('menu-event', (id) => window.__menuEvents.push(id));
  });
});

after(async () => {
  await app?.stop();
  if (recordDir) removeDir(recordDir);
});

test('the main window shows one menu bar of six English submenus; other windows show none', async () => {
  const probe = await waitFor(async () => {
    const p = await widgets();
    return p.menus.length === 6 ? p : null;
  }, { what: 'the menu bar' });
  assert.equal(probe.bars, 1);
  assert.deepEqual(titles(probe), ENGLISH);
  const byTitle = Object.fromEntries(probe.menus.map((m) => [m.label, m]));
  assert.deepEqual(entries(byTitle.File), ['New Tab', '---', 'Exit']);
  assert.deepEqual(entries(byTitle.Help), ['Privacy and Metrics', '---', 'About Harrowmint']);
  assert.ok(probe.menus.every((m) => m.items.every((i) => i.separator || i.sensitive)));

  await hook(app.session, 'openAssistantWindow');
  await waitFor(() => invoke(app.session, 'plugin:window|list').then((l) => l.includes('assistant')), { what: 'the assistant window' });
  assert.deepEqual(await widgets('assistant'), { bars: 0, menus: [] });
  // It sits over the main window: close it again.
  await switchTo('assistant');
  await app.session.execute('window.__HARROWMINT__.invoke("plugin:window|close", {}); return null;').catch(() => null);
  await switchTo('main');
  await waitFor(() => invoke(app.session, 'plugin:window|list').then((l) => !l.includes('assistant')), { what: 'the assistant window to close' });
});

test('rebuilding keeps one bar; the locale text picks the label set', async () => {
  await invoke(app.session, 'rebuild_app_menu', { locale: 'ja_JP' });
  await invoke(app.session, 'rebuild_app_menu', { locale: 'ja_JP' });
  let probe = await widgets();
  assert.equal(probe.bars, 1);
  assert.deepEqual(titles(probe), ['ファイル', '編集', '表示', 'ターミナル', 'おすすめ', 'ヘルプ']);
  assert.equal(probe.menus[5].items.at(-1).label, 'Harrowmint について');

  await invoke(app.session, 'rebuild_app_menu', { locale: 'ptbr' });
  assert.deepEqual(titles(await widgets()), ENGLISH);
  await invoke(app.session, 'rebuild_app_menu', { locale: 'pt-BR' });
  probe = await widgets();
  assert.deepEqual(titles(probe), ['Arquivo', 'Editar', 'Exibir', 'Terminal', 'Coisas legais', 'Ajuda']);
  assert.equal(probe.bars, 1);
  await assert.rejects(invoke(app.session, 'rebuild_app_menu', {}), /locale/);
});

test('the manual locale Español relabels the menu', async () => {
  await hook(app.session, 'updateConfig', { localization: { mode: 'manual', manualLocale: 'es' } });
  const probe = await waitFor(async () => {
    const p = await widgets();
    return titles(p).join() === SPANISH.join() ? p : null;
  }, { what: 'the Spanish menu', timeout: 10000 });
  assert.deepEqual(entries(probe.menus[0]), ['Nueva pestana', '---', 'Salir']);
  assert.equal(probe.bars, 1);
});

const workspace = () => hook(app.session, 'workspace');

test('choosing items by pointer reaches the main window as "menu-event", which acts on it', async () => {
  const start = await waitFor(async () => {
    const w = await workspace();
    return w.tabs.length >= 1 && w.tabs[0].mounted ? w : null;
  }, { what: 'the first terminal' });
  await takeMenuEvents();
  await choose('Archivo', 'Nueva pestana');
  await waitFor(async () => (await workspace()).tabs.length === start.tabs.length + 1, { what: 'the new tab' });
  await choose('Ver', 'Alternar vista dividida');
  await waitFor(async () => (await workspace()).split !== start.split, { what: 'the split view' });
  await choose('Ayuda', 'Acerca de Harrowmint');
  await waitFor(async () => (await app.session.execute('return window.__menuEvents.length')) >= 3, { what: 'the menu events' });
  assert.deepEqual(await takeMenuEvents(), ['new-tab', 'split-toggle', 'about']);
  // Back to one view for the typing below.
  await choose('Ver', 'Alternar vista dividida');
  await waitFor(async () => (await workspace()).split === start.split, { what: 'the single view' });
});

/** Clicks into the pane of `tabId` and waits until it has the keys. */
async function clickPane(tabId) {
  const bar = (await widgets()).menus[0];
  const pane = await app.session.execute(`const r = document.querySelector('.hm-terminal-pane[data-tab-id="${tabId}"]').getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };`);
  // The page starts right under the menu bar.
  await clickAt({ x: bar.x + pane.x, y: bar.y + bar.height + pane.y, width: pane.width, height: pane.height });
  await waitFor(() => app.session.execute(`return !!document.activeElement?.closest('.hm-terminal-pane[data-tab-id="${tabId}"]')`),
    { what: 'the pane to take focus' });
}

const screenOf = async (tabId) => (await hook(app.session, 'terminalPane', tabId))?.screenText ?? '';

test('keys typed at once after New Tab, while the old tab still has the keyboard, all reach the new shell, on a slow page too', async () => {
  const { activeTabId: old, tabs } = await workspace();
  await hook(app.session, 'writeToTab', old, '\x15clear\r');
  await waitFor(async () => /^\S.*[$#] *$/.test((await screenOf(old)).trim()), { what: 'the old tab cleared' });
  await clickPane(old);
  const menu = await openMenu('Archivo');
  // The page is held while the item is chosen and the keys typed: the menu's event and the
  // keys reach it one after the other, while the old tab's terminal still has the keyboard.
  await hook(app.session, 'stallPage', 1500, 100);
  await sleep(150);
  await clickAt(menu.items.find((i) => i.label === 'Nueva pestana'));
  // Once GTK has let the keyboard go from the closing menu (which does not wait for the page).
  await sleep(250);
  xdotool('type', '--delay', '12', 'echo K2abc');
  xdotool('key', 'Return');
  const added = await waitFor(async () => {
    const w = await workspace();
    return w.tabs.length === tabs.length + 1 ? w.tabs.at(-1) : null;
  }, { what: 'the new tab' });
  let last = '';
  await waitFor(async () => /^K2abc\s*$/m.test((last = await screenOf(added.id))), { timeout: 15000, what: 'the command run in the new shell' })
    .catch(async (e) => { throw new Error(`${e.message}\n--- new tab ---\n${last}\n--- old tab ---\n${await screenOf(old)}`); });
  assert.match((await screenOf(old)).trim(), /^\S.*[$#]$/, 'nothing typed reached the old tab');
  await hook(app.session, 'removeTab', added.id);
});

test('F10 typed in a terminal reaches the shell; the menu bar stays closed', async () => {
  const w = await workspace();
  const tab = w.tabs.find((t) => t.id === w.activeTabId);
  await hook(app.session, 'writeToTab', tab.id, 'cat -v\r');
  await sleep(300);
  await clickPane(tab.id);
  xdotool('key', 'F10');
  await waitFor(async () => (await hook(app.session, 'sessionText', tab.id)).includes('^[[21~'),
    { what: 'F10 in the shell' });
  assert.ok(!(await widgets()).menus.some((m) => m.open), 'F10 opened the menu bar');
  await hook(app.session, 'writeToTab', tab.id, '\x03');
});

test('Exit ends the app with status 0 through the exit path', async () => {
  const connectionFile = join(app.home, '.harrowmint', 'control-api.json');
  assert.ok(existsSync(connectionFile));
  await takeMenuEvents();
  const menu = await openMenu('Archivo');
  await clickAt(menu.items.find((i) => i.label === 'Salir'));
  await waitFor(() => existsSync(exitRecord) && readFileSync(exitRecord, 'utf8') === 'exit 0\n',
    { what: 'the exit record', timeout: 10000 });
  assert.equal(existsSync(connectionFile), false);
});
