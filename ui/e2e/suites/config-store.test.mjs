// Each window's configuration in the real app: the debounced write, the profile switch,
// an unreadable config.json that the first save keeps beside the new one (the next start
// is past the first run), and (once the host offers window commands) the sync between the
// main and the settings window.
import { test, before, after, describe } from 'node:test';
import assert from 'node:assert/strict';
import { statSync, readFileSync, writeFileSync, rmSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { launch, invoke, waitFor, findElement } from '../harness.mjs';
import { seededHome, launchSeeded, waitForTestHook, hook, tabsAttached } from '../fixtures/seededProfile.mjs';
import { decodePng } from '../fixtures/png.mjs';

// Counts the writes of a file: every atomic replacement is a new inode (or a new mtime).
function watchWrites(path, intervalMs = 5) {
  const id = () => {
    try {
      const s = statSync(path, { bigint: true });
      return `${s.ino}:${s.mtimeNs}:${s.size}`;
    } catch {
      return 'missing';
    }
  };
  let last = id();
  let writes = 0;
  const timer = setInterval(() => {
    const now = id();
    if (now !== last) {
      writes += 1;
      last = now;
    }
  }, intervalMs);
  return { count: () => writes, stop: () => clearInterval(timer) };
}

async function windowCommandsExist(session) {
  try {
    await invoke(session, 'plugin:window|list', {});
    return true;
  } catch (e) {
    return !/not found/.test(e.message);
  }
}

describe('configuration in the main window', () => {
  let fixture;
  let app;

  before(async () => {
    fixture = seededHome({
      profiles: { work: { window: { defaultCols: 201 }, presets: [{ label: 'Work', command: 'make', sendEnter: true }] } },
    });
    app = await launch({ home: fixture.home });
    await waitForTestHook(app.session);
  });

  after(async () => {
    await app?.stop();
    await fixture?.remove();
  });

  test('the seeded profile opens past the first run and loading writes nothing', async () => {
    const before = fixture.readConfigText();
    const config = await hook(app.session, 'config');
    assert.equal(config.localization.firstRunLanguageConfirmed, true);
    assert.equal(config.features.bootSplashDismissed, true);
    const state = await hook(app.session, 'state');
    assert.equal(state.saveError, null);
    assert.equal(state.activeProfile, 'default');
    await sleep(600);
    assert.equal(fixture.readConfigText(), before, 'a load adopts the file without writing it');
  });

  test('a burst of changes is written to config.json once, about 400 ms after the last', async () => {
    const writes = watchWrites(fixture.configPath());
    try {
      const t0 = Date.now();
      await app.session.run(async () => {
        const h = window.__HARROWMINT_TEST__;
        for (let i = 1; i <= 5; i += 1) {
          h.updateConfig({ window: { defaultRows: 40 + i } });
          await new Promise((r) => setTimeout(r, 50));
        }
      });
      await waitFor(() => writes.count() > 0, { what: 'the write' });
      const elapsed = Date.now() - t0;
      await sleep(800);
      assert.equal(writes.count(), 1);
      assert.ok(elapsed >= 400, `written after ${elapsed} ms`);
      const stored = fixture.readConfig();
      assert.equal(stored.window.defaultRows, 45);
      // Every key of the document is written, the seeded ones kept.
      assert.equal(stored.localization.firstRunLanguageConfirmed, true);
      assert.ok(Array.isArray(stored.presets) && 'plugins' in stored);
    } finally {
      writes.stop();
    }
  });

  test('a profile switch writes active-profile.json and loads that profile\'s document', async () => {
    await hook(app.session, 'updateConfig', { window: { defaultShell: '/bin/sh' } });
    // The switch may fail after the change of profile when terminals cannot start yet;
    // the profile and its document are what is checked here.
    await hook(app.session, 'switchProfile', 'work').catch((e) => e);
    await waitFor(async () => (await hook(app.session, 'state')).isSwitching === false, { what: 'the switch' });
    assert.equal(fixture.activeProfile(), 'work');
    const config = await hook(app.session, 'config');
    assert.equal(config.window.defaultCols, 201);
    assert.deepEqual(config.presets.map((p) => p.label), ['Work']);
    const state = await hook(app.session, 'state');
    assert.equal(state.activeProfile, 'work');
    assert.equal(state.tabCount, 1, 'the window has one fresh terminal tab');
    // The pending change went to the old profile before the switch.
    assert.equal(fixture.readConfig('default').window.defaultShell, '/bin/sh');
    assert.notEqual(fixture.readConfig('work').window.defaultShell, '/bin/sh');
  });
});

describe('a failed write', () => {
  let fixture;
  let app;

  before(async () => {
    fixture = seededHome();
    app = await launch({ home: fixture.home });
    await waitForTestHook(app.session);
  });

  after(async () => {
    await app?.stop();
    await fixture?.remove();
  });

  test('reaches debug.log as an error, is shown once and clears with the next good write', async () => {
    // A folder where config.json should be: the atomic replacement fails.
    const path = fixture.configPath();
    const original = fixture.readConfigText();
    rmSync(path);
    mkdirSync(join(path, 'blocker'), { recursive: true });
    await hook(app.session, 'updateConfig', { window: { defaultCols: 77 } });
    await waitFor(async () => (await hook(app.session, 'state')).saveError !== null, { what: 'the failed write' });
    await hook(app.session, 'updateConfig', { window: { defaultCols: 78 } });
    // The second failed write is logged too (on a loaded machine the page's timer may run late).
    const logPath = join(fixture.baseDir, 'logs', 'debug.log');
    const failures = () => readFileSync(logPath, 'utf8').split('\n')
      .filter((line) => line.includes(':error:config] Failed to auto-save config')).length;
    await waitFor(() => failures() >= 2, { what: 'the second failed write' });
    await sleep(300);
    const state = await hook(app.session, 'state');
    assert.deepEqual(state.notifications.filter((id) => id === 'config-save-failed'), ['config-save-failed']);
    assert.equal(failures(), 2, readFileSync(logPath, 'utf8'));

    rmSync(path, { recursive: true });
    writeFileSync(path, original);
    await hook(app.session, 'updateConfig', { window: { defaultCols: 79 } });
    await waitFor(async () => (await hook(app.session, 'state')).saveError === null, { what: 'the good write' });
    assert.equal(fixture.readConfig().window.defaultCols, 79);
    assert.deepEqual((await hook(app.session, 'state')).notifications, []);
  });
});

describe('an unreadable config.json', () => {
  const broken = '{"presets": [ {"label": "Mine", "command": "ls"';
  let fixture;
  let app;

  before(async () => {
    fixture = seededHome({ profiles: { default: broken } });
    app = await launch({ home: fixture.home });
    await waitForTestHook(app.session);
  });

  after(async () => {
    await app?.stop();
    await fixture?.remove();
  });

  const notice = (id) =>
    app.session.execute(`const n = document.querySelector('[data-notification-id="${id}"]');
      return n ? [...n.querySelectorAll('strong, span')].map((e) => e.textContent).join(' | ') : null;`);
  const click = async (css) => app.session.cmd('POST', `/element/${await findElement(app.session, css)}/click`, {});
  const present = (css) => app.session.execute(`return document.querySelector(${JSON.stringify(css)}) !== null;`);

  test('runs the window on the defaults, names the file in its notice and writes nothing at start', async () => {
    const text = await waitFor(() => notice('config-load-failed'), { what: 'the unreadable-settings notice' });
    assert.match(text, /^Settings could not be read \| /);
    assert.ok(text.includes(fixture.configPath()), text);
    assert.ok(text.includes('config.json.unreadable-'), text);
    // The defaults: a first start, on the language screen.
    await waitFor(() => present('.hm-language-onboarding'), { what: 'the language screen' });
    await sleep(700);
    assert.equal(fixture.readConfigText(), broken);
    assert.deepEqual(fixture.keptCopies(), []);
  });

  test('Continue is written, the unreadable file kept beside it, and the notice says where', async () => {
    await click('.hm-language-onboarding button');
    const written = () => {
      try {
        return fixture.readConfig().localization.firstRunLanguageConfirmed === true;
      } catch {
        return false; // still the old text
      }
    };
    await waitFor(() => fixture.keptCopies().length === 1 && written(), { what: 'the kept copy and the write' });
    const [copy] = fixture.keptCopies();
    assert.equal(readFileSync(join(fixture.profileDir(), copy), 'utf8'), broken);
    const text = await waitFor(async () => {
      const t = await notice('config-load-failed');
      return t && t.startsWith('Unreadable settings file kept') ? t : null;
    }, { what: 'the kept-file notice' });
    assert.ok(text.includes(join(fixture.profileDir(), copy)), text);
    // Seen above the boot splash that follows the language screen: its blue edge, not the splash's black.
    await waitFor(() => present('[data-testid="boot-splash"]'), { what: 'the boot splash' });
    const at = await app.session.execute(`const r = document.querySelector('[data-notification-id="config-load-failed"]').getBoundingClientRect();
      return { x: Math.round((r.left + 2) * devicePixelRatio), y: Math.round((r.top + r.height / 2) * devicePixelRatio) };`);
    const edge = decodePng(await app.session.screenshot()).pixel(at.x, at.y);
    assert.ok(edge.every((v, i) => Math.abs(v - [0x24, 0x71, 0xa3][i]) <= 12), `the notice's edge at ${at.x},${at.y} is ${edge}`);
    // The boot splash of the defaults, sent away for good.
    await click('.hm-boot-footer input[type="checkbox"]');
    await click('.hm-boot-footer button');
    await waitFor(() => fixture.readConfig().features.bootSplashDismissed === true, { what: 'the splash choice written' });
    assert.equal(fixture.keptCopies().length, 1, 'later writes keep no further copies');
  });

  test('the next start opens straight into the terminal: no language screen, no splash', async () => {
    const session = await app.restart();
    await waitForTestHook(session);
    await waitFor(async () => (await hook(session, 'state')).tabCount === 1, { what: 'the first terminal tab' });
    assert.equal(await present('.hm-language-onboarding'), false);
    assert.equal(await present('[data-testid="boot-splash"]'), false);
    assert.equal((await hook(session, 'state')).notifications.includes('config-load-failed'), false);
    assert.equal(fixture.keptCopies().length, 1);
  });

  test('a restart on a file broken again writes nothing at start', async () => {
    writeFileSync(fixture.configPath(), broken);
    const session = await app.restart();
    await waitForTestHook(session);
    await waitFor(async () => (await hook(session, 'state')).notifications.includes('config-load-failed'), { what: 'the notice' });
    await sleep(700);
    assert.equal(fixture.readConfigText(), broken);
    assert.equal(fixture.keptCopies().length, 1);
  });
});

describe('a config.json whose sections have the wrong type', () => {
  let fixture;
  let app;

  before(async () => {
    fixture = seededHome({ profiles: { default: { assistant: null, window: 'wide', layout: 7, presets: [null, { label: 'Mine', command: 'ls' }] } } });
    app = await launch({ home: fixture.home });
    await waitForTestHook(app.session);
  });

  after(async () => {
    await app?.stop();
    await fixture?.remove();
  });

  test('opens the window with its terminal on their defaults, names them in one notice, and keeps the file at the first write', async () => {
    const original = fixture.readConfigText();
    // The workspace drawn: its first pane mounted and attached to its shell.
    await waitFor(async () => (await tabsAttached(app.session, 1)) !== false, { timeout: 20000, what: 'the first terminal, attached' });
    const config = await hook(app.session, 'config');
    assert.equal(config.assistant.idleDetection.idleSeconds, 90);
    assert.equal(config.window.defaultCols, 120);
    assert.equal(config.layout.leftPresetDockWidth, 176);
    assert.deepEqual(config.presets, [{ label: 'Mine', command: 'ls' }]);
    const notices = (await hook(app.session, 'state')).notifications;
    assert.deepEqual(notices, ['config-members-reset']);
    const text = await app.session.execute(`return document.querySelector('[data-notification-id="config-members-reset"]').textContent;`);
    assert.ok(text.includes('assistant, presets, window, layout') && text.includes(fixture.configPath()), text);
    assert.equal(fixture.readConfigText(), original, 'reading writes nothing');
    await hook(app.session, 'updateConfig', { window: { defaultRows: 33 } });
    await waitFor(() => fixture.keptCopies().length === 1 && fixture.readConfig().window?.defaultRows === 33, { what: 'the write, the old file kept' });
    assert.equal(readFileSync(join(fixture.profileDir(), fixture.keptCopies()[0]), 'utf8'), original);
  });
});

describe('a config.json larger than a write can carry', () => {
  let fixture;
  let app;
  let original;

  before(async () => {
    fixture = seededHome();
    const doc = JSON.parse(fixture.readConfigText());
    // Past the bridge's 32 MiB for one call; unknown keys are kept as they are.
    original = JSON.stringify({ ...doc, experimental: 'x'.repeat(33 * 1024 * 1024) }, null, 2);
    writeFileSync(fixture.configPath(), original);
    app = await launch({ home: fixture.home, env: { HARROWMINT_LOG: 'info' } });
    await waitForTestHook(app.session);
  });

  after(async () => {
    await app?.stop();
    await fixture?.remove();
  });

  test('loads, says once that it cannot be saved, and works on with changes that are not written', async () => {
    const notice = () => app.session.execute(`const n = document.querySelector('[data-notification-id="config-too-large"]');
      return n ? n.textContent : null;`);
    const text = await waitFor(notice, { timeout: 30000, what: 'the too-large notice' });
    assert.ok(text.includes('32 MiB') && text.includes(fixture.configPath()), text);
    await app.session.execute(`document.querySelector('[data-notification-id="config-too-large"] button[aria-label="Close"]').click(); return null;`);
    await hook(app.session, 'updateConfig', { window: { defaultCols: 97 } });
    await hook(app.session, 'updateConfig', { window: { defaultRows: 27 } });
    await sleep(1200);
    const state = await hook(app.session, 'state');
    assert.deepEqual(state.notifications, [], 'said once');
    const config = await hook(app.session, 'config');
    assert.deepEqual([config.window.defaultCols, config.window.defaultRows], [97, 27]);
    assert.equal(readFileSync(fixture.configPath(), 'utf8') === original, true, 'the file as it was');
    assert.equal(app.driverLog().includes('invalid bridge message'), false, 'nothing the host refuses was sent');
  });
});

describe('configuration across windows', () => {
  let fixture;
  let app;
  let windows = false;

  before(async () => {
    app = await launchSeeded();
    fixture = app.fixture;
    await waitForTestHook(app.session);
    windows = await windowCommandsExist(app.session);
  });

  after(async () => {
    await app?.stop(); // also removes the seeded HOME
  });

  async function switchTo(label) {
    const handles = await app.session.cmd('GET', '/window/handles');
    for (const handle of handles) {
      await app.session.cmd('POST', '/window', { handle });
      const own = await app.session.execute('return window.__HARROWMINT__ && window.__HARROWMINT__.label;');
      if (own === label) return handle;
    }
    throw new Error(`no window ${label}`);
  }

  test('a settings window opened right after a change shows it; later changes reach it promptly, written once', async (t) => {
    if (!windows) return t.skip('the host has no window commands yet');
    const writes = watchWrites(fixture.configPath());
    try {
      await app.session.run(async () => {
        window.__HARROWMINT_TEST__.updateConfig({ window: { defaultCols: 150 } });
        await window.__HARROWMINT_TEST__.openSettingsWindow('themes');
      });
      // The opener wrote the change before the window existed.
      assert.equal(fixture.readConfig().window.defaultCols, 150);
      await switchTo('settings');
      await waitForTestHook(app.session);
      // The hook can be ready before the new page's first load has begun.
      await waitFor(async () => (await hook(app.session, 'config')).window.defaultCols === 150,
        { what: 'the change in the new settings window' });
      assert.equal(writes.count(), 1, 'the opener wrote the pending change once');

      // The settings page notes the sync event that carries the change and whether its store holds the
      // change once the event is handled (both pages share the machine's clock). Noted in the event
      // itself: a page timer may run late on a loaded machine or in a page the browser throttles.
      await app.session.run(async () => {
        window.__seen = null;
        await window.__HARROWMINT__.listen('harrowmint:config-sync', (payload) => {
          if (window.__seen || payload?.config?.window?.defaultCols !== 151) return;
          const at = Date.now();
          queueMicrotask(() => { window.__seen = { at, applied: window.__HARROWMINT_TEST__.config().window.defaultCols === 151 }; });
        });
      });
      await switchTo('main');
      const sentAt = await app.session.run(() => {
        window.__HARROWMINT_TEST__.updateConfig({ window: { defaultCols: 151 } });
        return Date.now();
      });
      await switchTo('settings');
      const seen = await waitFor(() => app.session.execute('return window.__seen;'), { timeout: 10000, what: 'the change in settings' });
      // The change travels with the sync event and is taken from it, not from a later save or poll.
      // The aim is 100 ms; the time is a figure, since a loaded machine may miss it.
      t.diagnostic(`arrived after ${seen.at - sentAt} ms`);
      assert.equal(seen.applied, true, 'the settings window took the change from the sync event');
      // One write for the change (on a loaded machine the page's timer may run late), none from settings.
      await waitFor(() => writes.count() >= 2, { what: 'the write of the change' });
      await sleep(600);
      assert.equal(writes.count(), 2, 'one write for the change, none from the settings window');
      assert.equal((await hook(app.session, 'state')).hasPendingSave, false);
    } finally {
      writes.stop();
      await switchTo('main').catch(() => undefined);
    }
  });
});
