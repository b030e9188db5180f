// A setting once shown is on disk, whatever window closes, quits or edits at the same
// moment: a window closed as the window manager does right after a change, two windows
// changing different keys together, and the app ended by SIGTERM right after a change;
// a page that never answers the close request does not keep its window open.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { setTimeout as sleep } from 'node:timers/promises';
import { invoke, waitFor, descendantPids, switchToWindow } from '../harness.mjs';
import { launchSeeded, waitForTestHook, hook } from '../fixtures/seededProfile.mjs';

let app;
let fixture;

before(async () => {
  app = await launchSeeded();
  fixture = app.fixture;
  await waitForTestHook(app.session);
});

after(async () => {
  await app?.stop(); // also removes the seeded HOME
});

const switchTo = (label) => switchToWindow(app.session, label);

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

test('a change in main, then SIGTERM 100 ms later: the change is in config.json after the exit', async () => {
  await switchTo('main');
  const [pid] = descendantPids(app.driverPid).filter((p) => {
    try { return readFileSync(`/proc/${p}/comm`, 'utf8').trim() === 'harrowmint'; } catch { return false; }
  });
  assert.ok(pid, 'the app process');
  await app.session.run(() => { window.__HARROWMINT_TEST__.updateConfig({ window: { defaultCols: 177 } }); });
  await sleep(100);
  process.kill(pid, 'SIGTERM');
  await waitFor(() => { try { process.kill(pid, 0); return false; } catch { return true; } },
    { timeout: 10000, what: 'the app to exit' });
  assert.equal(fixture.readConfig().window.defaultCols, 177);
});
