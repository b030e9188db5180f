// A setting once shown is on disk, whatever window closes, quits or edits at the same
// moment, however slow its page: a settings window whose load ends late (nothing of the
// defaults written, a change made meanwhile kept), a window closed as the window manager
// does right after a change, two windows changing different keys together, a page busy
// for seconds right after a change when its window closes, when the app is ended by
// SIGTERM or main is closed, and the app ended by SIGTERM right after a change; a page that
// never answers the close request does not keep its window open.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { setTimeout as sleep } from 'node:timers/promises';
import { invoke, waitFor, descendantPids, switchToWindow, findElement } from '../harness.mjs';
import { launchSeeded, waitForTestHook, hook } from '../fixtures/seededProfile.mjs';
import { decodePng } from '../fixtures/png.mjs';

let app;
let fixture;

// The profile's own values, none of them the defaults (120 columns, 30 rows, 14 px).
const SEEDED = { window: { defaultCols: 111, defaultRows: 44 }, theme: { terminal: { fontSize: 16 } } };

before(async () => {
  app = await launchSeeded({ profiles: { default: SEEDED } });
  fixture = app.fixture;
  await waitForTestHook(app.session);
});

after(async () => {
  await app?.stop(); // also removes the seeded HOME
});

const switchTo = (label) => switchToWindow(app.session, label);
// Straight to a window whose handle is known: switching by label asks every page, and a busy
// page answers only once it is free again.
const switchToHandle = (handle) => app.session.cmd('POST', '/window', { handle });

function appPid() {
  const [pid] = descendantPids(app.driverPid).filter((p) => {
    try { return readFileSync(`/proc/${p}/comm`, 'utf8').trim() === 'harrowmint'; } catch { return false; }
  });
  assert.ok(pid, 'the app process');
  return pid;
}

const exited = (pid) => waitFor(() => { try { process.kill(pid, 0); return false; } catch { return true; } },
  { timeout: 15000, what: 'the app to exit' });

// The colours a window wears before any configuration has loaded (the new-profile theme).
const NEW_PROFILE_LOOK = ['#0f131b', '#121722'].map((hex) => [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16)).join());

test('Settings whose load ends late shows no control and not the new-profile look until it has; changes made before and after keep the profile', async () => {
  await switchTo('main');
  const late = 'harrowmint.test.lateConfigLoad.v1';
  await app.session.execute(`localStorage.setItem(${JSON.stringify(late)}, JSON.stringify({ ms: 4000, labels: ['settings'] })); return null;`);
  try {
    await app.session.run(() => window.__HARROWMINT_TEST__.openSettingsWindow('layout'));
    await switchTo('settings');
    // The plan is read as the page's hook installs.
    await waitFor(() => app.session.execute('return !!window.__HARROWMINT_TEST__;'), { what: 'the settings page' });
  } finally {
    await app.session.execute(`localStorage.removeItem(${JSON.stringify(late)}); return null;`);
  }
  // While the load runs: a change through the store, as a control would make it.
  const during = await app.session.run(() => {
    const h = window.__HARROWMINT_TEST__;
    h.updateConfig({ localization: { mode: 'manual', manualLocale: 'de' } });
    return {
      loaded: h.state().loaded,
      loading: !!document.querySelector('[data-testid="settings-loading"]'),
      page: !!document.querySelector('[data-testid="settings-tab"]'),
    };
  });
  assert.deepEqual(during, { loaded: false, loading: true, page: false });
  const shot = decodePng(await app.session.screenshot());
  for (let y = 0; y < shot.height; y += 7) {
    for (let x = 0; x < shot.width; x += 7) {
      assert.ok(!NEW_PROFILE_LOOK.includes(shot.pixel(x, y).join()), `the new-profile look at ${x},${y}`);
    }
  }
  // Once loaded, the Layout page; its checkbox clicked as a user would.
  await waitFor(() => app.session.execute(`const c = document.querySelector('[data-testid="settings-tab"]');
    return !!c && c.dataset.tab === 'layout';`), { timeout: 20000, what: 'the Layout page, loaded' });
  const box = await findElement(app.session, 'input[aria-label="Auto-hide the left preset dock on mouse-leave"]');
  await app.session.cmd('POST', `/element/${box}/click`, {});
  const kept = (c) => c && c.window.defaultCols === 111 && c.window.defaultRows === 44 && c.theme.terminal.fontSize === 16
    && c.localization.manualLocale === 'de' && c.layout.leftPresetDockAutoHide === true;
  await waitFor(() => kept(fixture.readConfig()), { what: 'both changes in config.json, the profile kept' });
  await switchTo('main');
  await waitFor(async () => kept(await hook(app.session, 'config')), { what: 'the same in main' });
  await sleep(800);
  assert.ok(kept(fixture.readConfig()), JSON.stringify(fixture.readConfig().window));
  // Back to the system language for the tests after this one.
  await hook(app.session, 'updateConfig', { localization: { mode: 'system' } });
});

async function openSettings() {
  await switchTo('main');
  await app.session.run(() => window.__HARROWMINT_TEST__.openSettingsWindow('themes'));
  await switchTo('settings');
  await waitForTestHook(app.session);
  // Loaded: the seeded profile's own value (the defaults have false) is shown.
  await waitFor(() => app.session.execute(`const h = window.__HARROWMINT_TEST__;
    return !!h && !h.state().isLoading && h.config().features.bootSplashDismissed === true;`),
  { what: 'the settings store to load' });
}

test('a change in Settings, then 50 ms later a close as by the window manager: the change is in config.json', async () => {
  await openSettings();
  await app.session.run(async () => {
    window.__HARROWMINT_TEST__.updateConfig({ window: { defaultRows: 37 } });
    await new Promise((r) => setTimeout(r, 50));
    await window.__HARROWMINT__.invoke('plugin:window|request_close', { label: 'settings' });
  });
  await switchTo('main');
  await waitFor(async () => !(await invoke(app.session, 'plugin:window|list')).includes('settings'),
    { what: 'the settings window to close' });
  assert.equal(fixture.readConfig().window.defaultRows, 37);
  await switchTo('main');
  await waitFor(async () => (await hook(app.session, 'config'))?.window?.defaultRows === 37,
    { what: 'the change in main' });
});

test('a change in each of two windows within 20 ms: both in config.json and in both windows', async () => {
  await openSettings();
  // Both pages share the machine's clock: each changes its key at its agreed moment.
  const at = Date.now() + 1500;
  const changeAt = (when, patch) => app.session.execute(
    `const p = ${JSON.stringify(patch)}; setTimeout(() => window.__HARROWMINT_TEST__.updateConfig(p), ${when} - Date.now()); return null;`);
  await changeAt(at, { window: { defaultCols: 133 } });
  await switchTo('main');
  await changeAt(at + 10, { window: { defaultRows: 44 } });
  await sleep(Math.max(0, at - Date.now()));
  // Written 400 ms after the changes (later when the machine is loaded).
  const both = (w) => w && w.defaultCols === 133 && w.defaultRows === 44;
  await waitFor(() => both(fixture.readConfig().window), { what: 'both changes in config.json' });
  for (const label of ['main', 'settings']) {
    await switchTo(label);
    await waitFor(async () => both((await hook(app.session, 'config'))?.window), { what: `both changes in ${label}` });
  }
  await sleep(600);
  assert.ok(both(fixture.readConfig().window), 'no later write loses either change');
  await switchTo('main');
});

test('a page that never answers its close request is closed after 2 s', async () => {
  await openSettings();
  // The page's answer never leaves it.
  await app.session.execute(`const handler = window.webkit.messageHandlers.hm;
    const post = handler.postMessage.bind(handler);
    handler.postMessage = (text) => (String(text).includes('close_ready') ? new Promise(() => {}) : post(text));
    return null;`);
  await switchTo('main');
  const t0 = Date.now();
  await invoke(app.session, 'plugin:window|request_close', { label: 'settings' });
  await waitFor(async () => !(await invoke(app.session, 'plugin:window|list')).includes('settings'),
    { what: 'the settings window to close' });
  const took = Date.now() - t0;
  assert.ok(took >= 1900 && took < 4000, `closed after ${took} ms`);
});

test('a change in Settings, its page then busy for seconds, closed as by the window manager: on disk once it is gone', async () => {
  await openSettings();
  const main = await switchTo('main');
  await switchTo('settings');
  await app.session.run(() => {
    window.__HARROWMINT_TEST__.updateConfig({ window: { defaultRows: 52 } });
    window.__HARROWMINT_TEST__.stallPage(8000, 100);
  });
  await sleep(400);
  await switchToHandle(main);
  await invoke(app.session, 'plugin:window|request_close', { label: 'settings' });
  await waitFor(async () => !(await invoke(app.session, 'plugin:window|list')).includes('settings'),
    { what: 'the settings window to close' });
  assert.equal(fixture.readConfig().window.defaultRows, 52);
});

// Each ends the app, which starts again for the next test.
for (const [how, end] of [
  ['SIGTERM', async ({ pid }) => process.kill(pid, 'SIGTERM')],
  ['the window manager closing main', async ({ settings }) => {
    await switchToHandle(settings);
    await invoke(app.session, 'plugin:window|request_close', { label: 'main' });
  }],
]) {
  test(`a change in main, its page then busy for seconds, then ${how}: the change is in config.json after the exit`, async () => {
    await openSettings();
    const settings = await switchTo('settings');
    await switchTo('main');
    const pid = appPid();
    const cols = how === 'SIGTERM' ? 141 : 142;
    await app.session.run((n) => {
      window.__HARROWMINT_TEST__.updateConfig({ window: { defaultCols: n } });
      window.__HARROWMINT_TEST__.stallPage(8000, 100);
    }, cols);
    await sleep(600);
    try {
      await end({ pid, settings });
      await exited(pid);
      assert.equal(fixture.readConfig().window.defaultCols, cols);
    } finally {
      await app.restart();
      await waitForTestHook(app.session);
    }
  });
}

test('a change in main, then SIGTERM 100 ms later: the change is in config.json after the exit', async () => {
  await switchTo('main');
  const pid = appPid();
  await app.session.run(() => { window.__HARROWMINT_TEST__.updateConfig({ window: { defaultCols: 177 } }); });
  await sleep(100);
  process.kill(pid, 'SIGTERM');
  await exited(pid);
  assert.equal(fixture.readConfig().window.defaultCols, 177);
});
