// The settings window in the real app: opened on a tab and moved to another while it
// exists, two Blob downloads of our page in ~/Downloads, a preview that Save leaves out of
// config.json, a colour change that "Revert & Close" takes back in the main window and on
// disk (also after a restart), and a profile switch started from Settings.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { invoke, waitFor, switchToWindow } from '../harness.mjs';
import { launchSeeded, waitForTestHook, hook } from '../fixtures/seededProfile.mjs';

let app;
let fixture;
const recordDir = mkdtempSync(join(tmpdir(), 'hm-e2e-settings-'));
const openRecord = join(recordDir, 'opened.txt');

before(async () => {
  app = await launchSeeded({ profiles: { work: {} }, launch: { env: { HARROWMINT_OPEN_RECORD: openRecord } } });
  fixture = app.fixture;
  await waitForTestHook(app.session);
});

after(async () => {
  await app?.stop();
  rmSync(recordDir, { recursive: true, force: true });
});

const switchTo = (label) => switchToWindow(app.session, label);

const settingsOpen = async () => (await invoke(app.session, 'plugin:window|list')).includes('settings');

/** Opens Settings from the main window and waits for its view on `tab` with a snapshot taken. */
async function openSettings(tab) {
  await switchTo('main');
  await hook(app.session, 'openSettingsWindow', tab);
  await switchTo('settings');
  await waitForTestHook(app.session);
  await waitFor(() => app.session.execute(`const c = document.querySelector('[data-testid="settings-tab"]');
    const v = window.__HARROWMINT_TEST__.settingsView();
    return !!c && c.dataset.tab === ${JSON.stringify(tab)} && v.hasSnapshot;`), { timeout: 10000, what: `the ${tab} page, loaded` });
}

function click(text) {
  return app.session.execute(`const b = [...document.querySelectorAll('button')].find((x) => x.textContent.trim() === ${JSON.stringify(text)});
    if (!b) throw new Error('no button ' + ${JSON.stringify(text)}); b.click(); return null;`);
}

function setInput(label, value) {
  return app.session.execute(`const el = document.querySelector('[aria-label=' + JSON.stringify(${JSON.stringify(label)}) + ']');
    const proto = el instanceof HTMLSelectElement ? HTMLSelectElement.prototype : HTMLInputElement.prototype;
    Object.getOwnPropertyDescriptor(proto, 'value').set.call(el, ${JSON.stringify(value)});
    el.dispatchEvent(new Event(el instanceof HTMLSelectElement ? 'change' : 'input', { bubbles: true }));
    return null;`);
}

async function waitClosed() {
  await switchTo('main');
  await waitFor(async () => !(await settingsOpen()), { what: 'Settings to close' });
}

test('Settings open on "layout", then opened for "advanced", shows Advanced', async () => {
  await openSettings('layout');
  await switchTo('main');
  await hook(app.session, 'openSettingsWindow', 'advanced');
  await switchTo('settings');
  await waitFor(() => app.session.execute(`return document.querySelector('[data-testid="settings-tab"]').dataset.tab === 'advanced'
    && !!document.querySelector('[data-page="advanced"]');`), { what: 'the Advanced page' });
  // Still there after the event's second delivery, 180 ms later.
  await new Promise((r) => setTimeout(r, 400));
  assert.equal(await app.session.execute(`return document.querySelector('[data-testid="settings-tab"]').dataset.tab;`), 'advanced');
  // "Open ~/.harrowmint Folder" opens the folder of the CLI command with the system.
  await waitFor(() => app.session.execute(`const b = [...document.querySelectorAll('button')].find((x) => x.textContent.trim() === 'Open ~/.harrowmint Folder');
    return !!b && !b.disabled;`), { timeout: 10000, what: 'the automation information' });
  await click('Open ~/.harrowmint Folder');
  await waitFor(() => existsSync(openRecord) && readFileSync(openRecord, 'utf8').includes(`file://${fixture.baseDir}`),
    { what: 'the folder opened' });
});

test('two Blob downloads of the same name land as "x.json" and "x (2).json"', async () => {
  await switchTo('settings');
  const folder = join(fixture.home, 'Downloads');
  const read = (name) => readFileSync(join(folder, name), 'utf8');
  const saved = (name) => existsSync(join(folder, name)) && read(name).length > 0;
  for (const [text, name] of [['{"n":1}', 'x.json'], ['{"n":2}', 'x (2).json']]) {
    await app.session.execute(`const a = document.createElement('a');
      a.href = URL.createObjectURL(new Blob([${JSON.stringify(text)}], { type: 'application/json' }));
      a.download = 'x.json';
      document.body.append(a); a.click(); a.remove(); return null;`);
    await waitFor(() => saved(name), { timeout: 10000, what: `the download ${name}` });
  }
  assert.deepEqual(readdirSync(folder).sort(), ['x (2).json', 'x.json']);
  assert.deepEqual([read('x.json'), read('x (2).json')], ['{"n":1}', '{"n":2}']);
});

test('a preview then "Save & Close" leaves the file without it', async () => {
  await switchTo('settings');
  const original = (await hook(app.session, 'config')).theme.terminal.background;
  await hook(app.session, 'startPreview', { theme: { terminal: { background: '#0a0b0c' } } });
  assert.equal((await hook(app.session, 'config')).theme.terminal.background, '#0a0b0c');
  await click('Save & Close');
  await waitClosed();
  assert.equal(fixture.readConfig().theme.terminal.background, original);
  assert.equal(fixture.readConfig().theme.terminal.background === '#0a0b0c', false);
  assert.notEqual((await hook(app.session, 'config')).theme.terminal.background, '#0a0b0c');
});

test('a colour then "Revert & Close": the original in the main window and config.json, at once and after a restart', async () => {
  await openSettings('app-look');
  const original = (await hook(app.session, 'config')).theme.app.shell.accent;
  await setInput('Accent', '#13579b');
  await switchTo('main');
  await waitFor(async () => (await hook(app.session, 'config')).theme.app.shell.accent === '#13579b', { what: 'the colour in main' });
  await switchTo('settings');
  await click('Revert & Close');
  await waitClosed();
  assert.equal(fixture.readConfig().theme.app.shell.accent, original);
  await waitFor(async () => (await hook(app.session, 'config')).theme.app.shell.accent === original, { what: 'the original in main' });
  await app.restart();
  await waitForTestHook(app.session);
  assert.equal((await hook(app.session, 'config')).theme.app.shell.accent, original);
  assert.equal(fixture.readConfig().theme.app.shell.accent, original);
});

test('a profile switch from Settings closes the terminals, opens one in the new profile and closes Settings', async () => {
  await switchTo('main');
  await waitFor(async () => (await hook(app.session, 'state')).tabCount >= 1, { timeout: 10000, what: 'the first terminal' });
  const before = await hook(app.session, 'activeTabId');
  await openSettings('advanced');
  await waitFor(() => app.session.execute(`return [...document.querySelectorAll('[aria-label="Profile"] option')].some((o) => o.value === 'work');`),
    { what: 'the profile list' });
  await setInput('Profile', 'work');
  await click('Switch Current Window');
  await waitClosed();
  await waitFor(async () => (await hook(app.session, 'state')).activeProfile === 'work', { timeout: 15000, what: 'the switch' });
  assert.equal(fixture.activeProfile(), 'work');
  await waitFor(async () => {
    const state = await hook(app.session, 'state');
    const active = await hook(app.session, 'activeTabId');
    return state.tabCount === 1 && active !== null && active !== before;
  }, { timeout: 15000, what: 'one new terminal' });
});
