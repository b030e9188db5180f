// Windows by label, events between them, and what outside pages can and cannot reach:
// the command bridge, events, new windows and the main window's top frame.

import { test, before, after, describe } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { spawn } from 'node:child_process';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { launch, invoke, waitFor, tempDir, removeDir, appBinary, ELEMENT } from '../harness.mjs';


// An outside site on 127.0.0.1: a page with a new-window link, a window.open button,
// links that target the top frame and buttons whose script moves it (at once or later); it
// also tries to read the app's own page and one of its scripts (window.__read).
function outsideSite() {
  const server = createServer((req, res) => {
    res.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
    res.end(`<!doctype html><title>outside</title><body>
      <a id="blank" href="/from-blank-link" target="_blank"><span>new window</span></a>
      <button id="open" onclick="window.open('/from-window-open')">open</button>
      <a id="top" href="/took-the-top" target="_top">top</a>
      <a id="top-own" href="harrowmint://localhost/index.html?x" target="_top">own page</a>
      <a id="top-same" href="harrowmint://localhost/index.html" target="_top">same page</a>
      <a id="top-blank" href="about:blank" target="_top">blank</a>
      <button id="script-own" onclick="top.location.href = 'harrowmint://localhost/index.html?script'">script</button>
      <button id="script-later" onclick="setTimeout(() => { top.location.href = 'harrowmint://localhost/index.html?later'; }, 1200)">later</button>
      <p>${req.url}</p>
      <script>
        const own = 'harrowmint://localhost/';
        const read = (path) => fetch(own + path).then((r) => r.text()).then((t) => 'read ' + t.length, (e) => 'refused: ' + e.name);
        window.__read = Promise.all([read('index.html'), read('harrowmint.svg')]);
      </script></body>`);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    server, origin: `http://127.0.0.1:${server.address().port}`,
  })));
}

async function click(session, css) {
  const found = await session.cmd('POST', '/element', { using: 'css selector', value: css });
  await session.cmd('POST', `/element/${found[ELEMENT]}/click`, {});
}

async function switchTo(session, label) {
  return waitFor(async () => {
    for (const handle of await session.cmd('GET', '/window/handles')) {
      await session.cmd('POST', '/window', { handle });
      if (label.startsWith('http')) {
        if ((await session.url()).startsWith(label)) return handle;
      } else if (await session.execute('return window.__HARROWMINT__ ? window.__HARROWMINT__.label : null;') === label) {
        return handle;
      }
    }
    return null;
  }, { timeout: 10000, what: `the window ${label}` });
}

// An iframe of `src` over the main page, loaded; answers its element reference.
async function addOutsideFrame(session, src) {
  await session.run(async (address) => {
    const frame = document.createElement('iframe');
    frame.id = 'outside-frame';
    frame.src = address;
    frame.style.cssText = 'position:fixed;left:0;top:0;width:600px;height:300px;z-index:99999;background:#fff';
    document.body.appendChild(frame);
    await new Promise((r) => frame.addEventListener('load', r, { once: true }));
  }, src);
  return session.cmd('POST', '/element', { using: 'css selector', value: '#outside-frame' });
}

// A well-formed call posted straight to the raw message handler, as a foreign frame would:
// reports whether the handler exists and whether the call was ever answered.
const postRaw = async () => {
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.hm;
  if (!handler) return { handler: false, bridge: typeof window.__HARROWMINT__ };
  const settled = [];
  for (const k of [undefined, '', '0'.repeat(32)]) {
    const call = JSON.stringify({ c: 'plugin:event|emit', a: { event: 'leak', payload: 'from-foreign-frame' }, k });
    try {
      handler.postMessage(call).then((v) => settled.push(['ok', v]), (e) => settled.push(['err', String(e)]));
    } catch (e) {
      settled.push(['throw', String(e)]);
    }
  }
  await new Promise((r) => setTimeout(r, 700));
  return { handler: true, bridge: typeof window.__HARROWMINT__, settled };
};

describe('windows', () => {
  let app;
  let site;
  let home;
  let record;
  const opened = () => (existsSync(record) ? readFileSync(record, 'utf8').split('\n').filter(Boolean) : []);

  before(async () => {
    site = await outsideSite();
    home = tempDir('hm-e2e-windows-');
    record = join(home, 'opened.txt');
    app = await launch({ home, env: { HARROWMINT_OPEN_RECORD: record } });
    // The main page notes every "leak" and "probe" event it hears.
    await app.session.run(async () => {
      window.__heard = [];
      for (const name of ['leak', 'probe']) window.__HARROWMINT__.listen(name, (p) => window.__heard.push([name, p]));
    });
  });

  after(async () => {
    await app?.stop();
    site?.server.close();
    if (home) removeDir(home);
  });

  test('the settings window: created transient for main with its size and minimum; a second creation is refused', async () => {
    const s = app.session;
    const args = { label: 'settings', url: '/index.html?settingsTab=themes', title: 'Settings', width: 1160, height: 920,
      minWidth: 860, minHeight: 640, center: true, transientFor: 'main' };
    assert.equal(await invoke(s, 'plugin:window|create', args), null);
    await assert.rejects(invoke(s, 'plugin:window|create', args),
      (e) => e.message === 'a window with the label `settings` already exists');
    assert.deepEqual(await invoke(s, 'plugin:window|list'), ['main', 'settings']);
    const info = await invoke(s, 'plugin:window|info', { label: 'settings' });
    assert.equal(info.transientFor, 'main');
    assert.deepEqual([info.width, info.height, info.minWidth, info.minHeight], [1160, 920, 860, 640]);
    assert.equal(info.title, 'Settings');
    assert.equal(info.uri, 'harrowmint://localhost/index.html?settingsTab=themes');
    const main = await invoke(s, 'plugin:window|info', { label: 'main' });
    assert.equal(main.transientFor, null);
    for (const [command, a] of [['show', { label: 'nope' }], ['navigate', { label: 'nope', url: '/' }],
      ['create', { ...args, label: 'assistant', transientFor: 'nope' }]]) {
      await assert.rejects(invoke(s, `plugin:window|${command}`, a), (e) => e.message === 'window `nope` not found', command);
    }
    // An app window shows only the app's own pages.
    await assert.rejects(invoke(s, 'plugin:window|create', { ...args, label: 'assistant', url: site.origin }),
      /shows only the app's own pages/);
    await assert.rejects(invoke(s, 'plugin:window|create', { ...args, label: 'web-page-x', url: 'file:///etc/passwd' }),
      /unsupported window address/);
    assert.equal(await invoke(s, 'plugin:window|show', { label: 'settings' }), null);
  });

  test('events sent from one app window reach the others, to all and to one label', async () => {
    const s = app.session;
    await switchTo(s, 'settings');
    await waitFor(() => s.execute('return document.readyState === "complete"'), { what: 'the settings page' });
    // The app's own pages read the app's files (its module scripts, fonts and styles loaded already).
    assert.deepEqual(await s.run(async () => Promise.all(['/index.html', 'harrowmint://localhost/harrowmint.svg'].map(async (u) => {
      const r = await fetch(u, { mode: 'cors' });
      return [r.status, (await r.text()).length > 100];
    }))), [[200, true], [200, true]]);
    await s.run(async () => {
      window.__heard = [];
      window.__HARROWMINT__.listen('probe', (p) => window.__heard.push(p));
      await window.__HARROWMINT__.invoke('plugin:event|emit_to', { label: 'main', event: 'probe', payload: 'settings->main' });
    });
    await switchTo(s, 'main');
    await waitFor(async () => (await s.execute('return window.__heard;')).some(([, p]) => p === 'settings->main'),
      { what: 'the event in main' });
    // The settings page titles its own window (the UI sets it once its language is known,
    // and the page's title follows: wait for that, so the UI's title does not come after ours).
    await switchTo(s, 'settings');
    await waitFor(() => s.execute('return document.title === "Settings";'), { what: 'the UI\'s own title' });
    await s.run(() => window.__HARROWMINT__.invoke('plugin:window|set_title', { title: 'Settings (renamed)' }));
    await switchTo(s, 'main');
    assert.equal((await invoke(s, 'plugin:window|info', { label: 'settings' })).title, 'Settings (renamed)');
    await s.run(async () => {
      await window.__HARROWMINT__.invoke('plugin:event|emit_to', { label: 'settings', event: 'probe', payload: { n: 1 } });
      await window.__HARROWMINT__.invoke('plugin:event|emit', { event: 'probe', payload: { n: 2 } });
    });
    await switchTo(s, 'settings');
    await waitFor(async () => (await s.execute('return window.__heard;')).length === 2, { what: 'both events' });
    assert.deepEqual(await s.execute('return window.__heard;'), [{ n: 1 }, { n: 2 }]);
    // The settings page closes its own window.
    await s.execute('window.__HARROWMINT__.invoke("plugin:window|close", {}); return null;').catch(() => null);
    await switchTo(s, 'main');
    await waitFor(async () => (await invoke(s, 'plugin:window|list')).length === 1, { what: 'the close' });
  });

  test('an iframe of an outside site in the main window: no bridge, raw calls ignored, the top frame stays ours', async () => {
    const s = app.session;
    await switchTo(s, 'main');
    const frame = await addOutsideFrame(s, `${site.origin}/framed`);
    await s.cmd('POST', '/frame', { id: frame });
    const out = await s.run(postRaw);
    assert.equal(out.bridge, 'undefined');
    assert.equal(out.handler, true, 'the raw handler is reachable from the frame');
    assert.deepEqual(await s.run(() => window.__read), ['refused: TypeError', 'refused: TypeError'], 'the app\'s files are not readable from the frame');
    assert.deepEqual(out.settled, [], 'no answer to a raw call');
    // A link aimed at the top frame is refused there and goes to the system's browser.
    await click(s, '#top');
    await s.cmd('POST', '/frame', { id: null });
    await waitFor(() => opened().includes(`${site.origin}/took-the-top`), { what: 'the opener' });
    await sleep(300);
    assert.equal(await s.url(), 'harrowmint://localhost/index.html');
    assert.equal(await s.execute('return window.__HARROWMINT__.label;'), 'main');
    // The outside frame's link with target=_blank goes to the opener too.
    await s.cmd('POST', '/frame', { id: frame });
    await click(s, '#blank');
    await s.cmd('POST', '/frame', { id: null });
    await waitFor(() => opened().includes(`${site.origin}/from-blank-link`), { what: 'the opener' });
    assert.deepEqual(await s.execute('return window.__heard.filter(([n]) => n === "leak");'), []);
    await s.execute('document.getElementById("outside-frame").remove(); return null;');
  });

  test('an outside frame cannot put another page in the main window\'s place, by link or by script, at once or later', async () => {
    const s = app.session;
    await switchTo(s, 'main');
    const refusals = () => app.driverLog().split('\n').filter((l) => l.includes('window "main" refused a navigation to')).length;
    await s.execute('window.__stillHere = true; return null;');
    const frame = await addOutsideFrame(s, `${site.origin}/framed`);
    for (const id of ['top-own', 'top-same', 'top-blank', 'script-own', 'script-later']) {
      const before = refusals();
      await s.cmd('POST', '/frame', { id: frame });
      await click(s, `#${id}`);
      await s.cmd('POST', '/frame', { id: null });
      // Refused before it started, and the page was never reloaded.
      await waitFor(() => refusals() > before, { what: `the refusal of #${id}` });
      assert.equal(await s.url(), 'harrowmint://localhost/index.html', id);
      assert.equal(await s.execute('return window.__stillHere === true;'), true, id);
    }
    assert.doesNotMatch(app.driverLog(), /left the app/);
    await s.execute('document.getElementById("outside-frame").remove(); return null;');
  });

  test('a web-page window: no bridge, no events, new windows go to the system browser', async () => {
    const s = app.session;
    const url = `${site.origin}/page`;
    await invoke(s, 'plugin:window|create', { label: 'web-page-e2e', url, title: 'Web Page', width: 1180, height: 860,
      minWidth: 720, minHeight: 520, center: true, transientFor: 'main' });
    await switchTo(s, url);
    await waitFor(() => s.execute('return document.readyState === "complete"'), { what: 'the outside page' });
    // The page plants a receiver where the bridge would be.
    await s.execute('window.__got = []; window.__HARROWMINT__ = { deliver: (b) => window.__got.push(b) }; return null;');
    const out = await s.run(postRaw);
    assert.equal(out.handler, false);
    assert.deepEqual(await s.run(() => window.__read), ['refused: TypeError', 'refused: TypeError'], 'the app\'s files are not readable from the window');
    await click(s, '#open');
    await click(s, '#blank');
    await waitFor(() => opened().includes(`${site.origin}/from-window-open`) && opened().includes(`${site.origin}/from-blank-link`),
      { what: 'both addresses at the opener' });
    await switchTo(s, 'main');
    await invoke(s, 'plugin:event|emit', { event: 'probe', payload: 'to-everyone' });
    await waitFor(async () => (await s.execute('return window.__heard;')).some(([, p]) => p === 'to-everyone'), { what: 'main hears it' });
    assert.deepEqual(await invoke(s, 'plugin:window|list'), ['main', 'web-page-e2e']);
    await switchTo(s, url);
    await sleep(200);
    assert.deepEqual(await s.execute('return window.__got;'), []);
    assert.equal((await s.url()).startsWith(site.origin), true);
    await switchTo(s, 'main');
  });

  test('shell open: web, mail and phone addresses and folders open; other addresses are refused', async () => {
    const s = app.session;
    const before = opened().length;
    for (const path of ['https://example.invalid/a', 'mailto:a@example.invalid', 'tel:+1555', home]) {
      assert.equal(await invoke(s, 'plugin:shell|open', { path }), null, path);
    }
    assert.deepEqual(opened().slice(before),
      ['https://example.invalid/a', 'mailto:a@example.invalid', 'tel:+1555', `file://${home}`]);
    for (const path of ['javascript:alert(1)', 'file:///usr/bin/ls', '/usr/bin/ls', `${home}/missing`, 'ftp://x', 'relative/dir', '']) {
      await assert.rejects(invoke(s, 'plugin:shell|open', { path }), /only http, https, mailto and tel addresses and local folders/, path);
    }
    assert.equal(opened().length, before + 4);
  });
});

test('an answer given as ready JSON text keeps its key order: get_shell_info', async () => {
  const app = await launch();
  try {
    const keys = await app.session.run(async () => {
      const info = await window.__HARROWMINT__.invoke('get_shell_info', {});
      return [Object.keys(info), Object.keys(info.availableShells[0] || { label: 1, command: 2 })];
    });
    assert.deepEqual(keys, [['defaultShell', 'availableShells', 'wslAvailable', 'platform'], ['label', 'command']]);
  } finally {
    await app.stop();
  }
});

describe('exit paths', () => {
  // Started without WebDriver; the exit record is written only with --automation.
  function plainRun(home, record, { shell, automation = true } = {}) {
    const env = { ...process.env, HOME: home, HARROWMINT_LOG: 'off,host=debug', HARROWMINT_EXIT_RECORD: record };
    const args = automation ? ['--automation'] : [];
    const child = shell
      ? spawn('/bin/sh', ['-c', `${shell}; exec "$0" "$@"`, appBinary(), ...args], { env, stdio: ['ignore', 'ignore', 'pipe'] })
      : spawn(appBinary(), args, { env, stdio: ['ignore', 'ignore', 'pipe'] });
    let err = '';
    child.stderr.on('data', (d) => { err += d; });
    const exited = new Promise((r) => child.on('exit', (code, signal) => r({ code, signal })));
    return { child, exited, ready: () => waitFor(() => err.includes('first page script'), { what: 'the page', timeout: 30000 }) };
  }

  for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
    test(`${signal} ends the app through the exit path with status 0`, async () => {
      const home = tempDir('hm-e2e-exit-');
      const record = join(home, 'exit.txt');
      try {
        const run = plainRun(home, record);
        await run.ready();
        run.child.kill(signal);
        assert.deepEqual(await run.exited, { code: 0, signal: null });
        assert.equal(readFileSync(record, 'utf8'), 'exit 0\n');
      } finally {
        removeDir(home);
      }
    });
  }

  test('without --automation the exit record is never written', async () => {
    const home = tempDir('hm-e2e-exit-');
    const record = join(home, 'exit.txt');
    try {
      const run = plainRun(home, record, { automation: false });
      await run.ready();
      run.child.kill('SIGTERM');
      assert.deepEqual(await run.exited, { code: 0, signal: null });
      assert.equal(existsSync(record), false);
    } finally {
      removeDir(home);
    }
  });

  test('SIGHUP ignored at start (nohup) leaves the app running', async () => {
    const home = tempDir('hm-e2e-exit-');
    const record = join(home, 'exit.txt');
    try {
      const run = plainRun(home, record, { shell: 'trap "" HUP' });
      await run.ready();
      run.child.kill('SIGHUP');
      await sleep(500);
      assert.equal(run.child.exitCode, null);
      run.child.kill('SIGTERM');
      assert.deepEqual(await run.exited, { code: 0, signal: null });
      assert.equal(readFileSync(record, 'utf8'), 'exit 0\n');
    } finally {
      removeDir(home);
    }
  });

  test('closing the main window ends the app through the exit path, also with another window open', async () => {
    const home = tempDir('hm-e2e-exit-');
    const record = join(home, 'exit.txt');
    const app = await launch({ home, env: { HARROWMINT_EXIT_RECORD: record } });
    try {
      await invoke(app.session, 'plugin:window|create', { label: 'assistant', url: '/', title: 'AI Help', width: 1080,
        height: 820, minWidth: 720, minHeight: 520, center: true, transientFor: 'main' });
      await app.session.execute('window.__HARROWMINT__.invoke("plugin:window|close", {}); return null;').catch(() => null);
      await waitFor(() => existsSync(record) && readFileSync(record, 'utf8') === 'exit 0\n', { timeout: 10000, what: 'the exit record' });
    } finally {
      await app.stop();
      removeDir(home);
    }
  });
});
