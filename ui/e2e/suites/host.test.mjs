// The application layer end to end: the embedded UI, the page bridge, windows, storage.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, writeFileSync, chmodSync, mkdirSync, existsSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { spawn } from 'node:child_process';
import { launch, invoke, appBinary, tempDir, lonelyCopy, removeDir, captureDisplay, waitFor } from '../harness.mjs';

const dist = resolve(new URL('.', import.meta.url).pathname, '../../dist');
let dir;
let app;
let blank;

before(async () => {
  blank = captureDisplay();
  dir = tempDir('hm-e2e-lonely-');
  // The program copied alone into an empty folder: everything it serves is inside it.
  app = await launch({ binary: lonelyCopy(appBinary(), dir) });
});

after(async () => {
  await app?.stop();
  if (dir) removeDir(dir);
});

test('the UI loads from the embedded table: module scripts, a dynamic import, CSS, a bundled font', async () => {
  const s = app.session;
  const assets = readdirSync(join(dist, 'assets'));
  const font = assets.find((f) => /\.(ttf|otf|woff2?)$/.test(f));
  const index = readFileSync(join(dist, 'index.html'), 'utf8');
  // A script chunk the index page does not load itself, so importing it really fetches it.
  const chunk = assets.find((f) => f.endsWith('.js') && !index.includes(f)) || assets.find((f) => f.endsWith('.js'));
  assert.ok(font, 'the UI build holds a font');
  const out = await s.run(async (fontPath, chunkPath) => {
    const sheets = Array.from(document.styleSheets).filter((x) => x.href && x.href.startsWith('harrowmint:'));
    const face = new FontFace('probe', `url(${fontPath})`);
    await face.load();
    const mod = await import(chunkPath);
    return {
      root: document.getElementById('root').children.length,
      scripts: Array.from(document.scripts).filter((x) => x.type === 'module').length,
      rules: sheets.reduce((n, x) => n + x.cssRules.length, 0),
      font: face.status,
      module: typeof mod === 'object' && mod !== null,
      title: document.title,
    };
  }, `/assets/${font}`, `/assets/${chunk}`);
  assert.ok(out.root > 0, 'the UI mounted into #root');
  assert.ok(out.scripts > 0);
  assert.ok(out.rules > 0, 'the stylesheet is readable');
  assert.equal(out.font, 'loaded');
  assert.equal(out.module, true);
  assert.equal(out.title, 'Harrowmint');
});

test('"/" and "index.html?x=1" serve the index page; a missing key is not found', async () => {
  const s = app.session;
  for (const url of ['harrowmint://localhost/', 'harrowmint://localhost/index.html?x=1', 'harrowmint://localhost/index.html#frag']) {
    await s.navigate(url);
    await waitFor(() => s.execute('return document.readyState === "complete" && !!document.getElementById("root")'), { what: url });
    assert.equal(await s.title(), 'Harrowmint', url);
  }
  const statuses = await s.run(async () => Promise.all(
    ['/index.html', '/INDEX.html', '/index.html%20', '/Assets/x.js'].map((p) => fetch(p).then((r) => r.status))));
  assert.deepEqual(statuses, [200, 404, 404, 404]);
});

test('the page is a secure context', async () => {
  const out = await app.session.run(async () => {
    const digest = await crypto.subtle.digest('SHA-256', new TextEncoder().encode('abc'));
    return { secure: isSecureContext, uuid: crypto.randomUUID(), digest: new Uint8Array(digest)[0] };
  });
  assert.equal(out.secure, true);
  assert.match(out.uuid, /^[0-9a-f-]{36}$/);
  assert.equal(out.digest, 0xba);
});

test('commands: typed arguments, window label, errors naming key and command', async () => {
  const s = app.session;
  const ok = await invoke(s, 'test_echo', { n: 4294967295, port: 65535, s: 'héllo', opt: null, flag: false, unknown: [1] });
  assert.deepEqual(ok, { n: 4294967295, port: 65535, s: 'héllo', opt: null, flag: false, extra: null, window: 'main' });

  const cases = [
    [{ n: 1, port: 70000, s: '', flag: true }, /`port`.*`test_echo`.*70000/],
    [{ n: '3', port: 1, s: '', flag: true }, /`n`.*`test_echo`.*string "3"/],
    [{ n: 1, s: '', flag: true }, /`port`.*`test_echo`.*missing/],
    [{ n: 1, port: 1, s: '', flag: true, opt: 5 }, /`opt`.*`test_echo`/],
  ];
  for (const [args, pattern] of cases) {
    await assert.rejects(invoke(s, 'test_echo', args), (e) => pattern.test(e.message), JSON.stringify(args));
  }
  // A bytes payload is refused.
  await assert.rejects(s.run(() => window.__HARROWMINT__.invoke('test_echo', new Uint8Array([1, 2]))),
    (e) => /bytes payload/.test(e.message));
  // Names match exactly.
  for (const name of ['TEST_ECHO', 'test_echo ', 'Test_echo']) {
    await assert.rejects(invoke(s, name, {}), (e) => e.message === `command ${name} not found`, name);
  }
  // A command's own failure text arrives unchanged.
  await assert.rejects(invoke(s, 'test_fail', { message: 'PTY not found' }), (e) => e.message === 'PTY not found');
});

test('a deferred answer from a worker thread and an async command reach the page', async () => {
  const s = app.session;
  assert.deepEqual(await invoke(s, 'test_deferred', { value: { a: [1, 'two'] }, delayMs: 30 }),
    { value: { a: [1, 'two'] }, fromWorker: true });
  const both = await s.run(() => Promise.all([
    window.__HARROWMINT__.invoke('test_deferred', { value: 'slow', delayMs: 200 }),
    window.__HARROWMINT__.invoke('test_async', { value: 'fast' }),
  ]));
  assert.deepEqual(both, [{ value: 'slow', fromWorker: true }, { value: 'fast' }]);
  await assert.rejects(invoke(s, 'test_no_answer'), (e) => e.message === 'the command ended without an answer');
});

test('events from another thread arrive complete and in order; labels; invalid names fail', async () => {
  const s = app.session;
  const out = await s.run(async () => {
    const h = window.__HARROWMINT__;
    const seen = [];
    let other = 0;
    const id = h.listen('test/flow:ev_1', (p) => seen.push(p));
    const id2 = h.listen('test-other', () => { other++; });
    const count = await h.invoke('test_emit_from_thread', { event: 'test/flow:ev_1', count: 3000, bytes: 64 });
    await h.invoke('test_emit_from_thread', { event: 'test-other', count: 5, bytes: 1, label: 'settings' });
    await h.invoke('test_emit', { event: 'test-other', label: 'main' });
    const end = Date.now() + 10000;
    while ((seen.length < count || other < 1) && Date.now() < end) await new Promise((r) => setTimeout(r, 20));
    h.unlisten('test/flow:ev_1', id);
    h.unlisten('test-other', id2);
    const inOrder = seen.every((p, i) => p.seq === i && p.text.length === 64);
    // Text events (terminal output) keep their place among the others; a text with a NUL too.
    const mixed = [];
    const id3 = h.listen('test-mixed', (p) => mixed.push(p));
    const mixedCount = await h.invoke('test_emit_from_thread', { event: 'test-mixed', count: 400, bytes: 8, mixed: true });
    while (mixed.length < mixedCount && Date.now() < end) await new Promise((r) => setTimeout(r, 20));
    h.unlisten('test-mixed', id3);
    const mixedInOrder = mixed.length === mixedCount && mixed.every((p, i) => (i % 2 === 0
      ? p.seq === i && p.text === 'xxxxxxxx'
      : p === (i % 20 === 1 ? `${i}\u0000nul` : `${i} text`)));
    const errors = [];
    for (const name of ['bad name', 'émoji', '', 'a.b']) {
      errors.push(await h.invoke('test_emit', { event: name }).then(() => 'ok', (e) => e));
      errors.push(await h.invoke('test_emit_from_thread', { event: name, count: 1, bytes: 1 }).then(() => 'ok', (e) => e));
      errors.push(await h.invoke('plugin:event|emit', { event: name }).then(() => 'ok', (e) => e));
    }
    let listenError = null;
    try { h.listen('no spaces', () => {}); } catch (e) { listenError = e.message; }
    return { count, received: seen.length, inOrder, mixedInOrder, other, errors, listenError };
  });
  assert.equal(out.received, out.count);
  assert.equal(out.inOrder, true);
  assert.equal(out.mixedInOrder, true);
  assert.equal(out.other, 1, 'the event sent to another label did not arrive here');
  for (const e of out.errors) assert.match(e, /^Event name must include only alphanumeric characters/);
  assert.match(out.listenError, /Event name must include only/);
});

test('page events reach listeners through the bridge module API shape', async () => {
  const out = await app.session.run(async () => {
    const h = window.__HARROWMINT__;
    const got = [];
    const id = h.listen('page:ping', (p) => got.push(p));
    await h.invoke('plugin:event|emit', { event: 'page:ping', payload: { n: 1 } });
    await h.invoke('plugin:event|emit_to', { label: 'main', event: 'page:ping', payload: { n: 2 } });
    await h.invoke('plugin:event|emit_to', { label: 'nowhere', event: 'page:ping', payload: { n: 3 } });
    const end = Date.now() + 5000;
    while (got.length < 2 && Date.now() < end) await new Promise((r) => setTimeout(r, 10));
    await new Promise((r) => setTimeout(r, 100));
    h.unlisten('page:ping', id);
    return { got, label: h.label };
  });
  assert.deepEqual(out.got, [{ n: 1 }, { n: 2 }]);
  assert.equal(out.label, 'main');
});

test('the main window opens at 1360 x 800 and cannot be made smaller than 400 x 300', async () => {
  const s = app.session;
  const rect = await s.windowRect();
  assert.equal(rect.width, 1360);
  assert.equal(rect.height, 800);
  const small = await s.setWindowRect({ width: 200, height: 100 });
  assert.ok(small.width >= 400 && small.height >= 300, JSON.stringify(small));
  await s.setWindowRect({ width: 1360, height: 800 });
});

test('a screenshot of the display shows the UI (against a blank capture)', async () => {
  await app.session.navigate('harrowmint://localhost/');
  await waitFor(() => app.session.execute('return !!document.querySelector("#root > *")'), { what: 'the UI' });
  // The page exists before the display shows it (later on a loaded machine): capture until it does.
  const compare = () => {
    const shot = captureDisplay();
    let differing = 0;
    const colours = new Set();
    for (let y = 0; y < Math.min(800, shot.height); y += 4) {
      for (let x = 0; x < Math.min(1360, shot.width); x += 4) {
        const p = shot.pixel(x, y);
        if (p !== blank.pixel(x, y)) differing++;
        if (colours.size < 64) colours.add(p);
      }
    }
    const sampled = Math.ceil(Math.min(800, shot.height) / 4) * Math.ceil(Math.min(1360, shot.width) / 4);
    return { width: shot.width, differing, sampled, colours: colours.size };
  };
  let last;
  await waitFor(() => {
    last = compare();
    return last.differing > last.sampled * 0.5 && last.colours > 2;
  }, { interval: 250, what: 'the UI on the display' }).catch((e) => { if (!last) throw e; });
  assert.equal(last.width, blank.width);
  const { differing, sampled } = last;
  assert.ok(differing > sampled * 0.5, `only ${differing} of ${sampled} sampled pixels differ from the blank capture`);
  assert.ok(last.colours > 2, 'the capture holds more than a flat fill');
});

test('localStorage survives a restart', async () => {
  const s = app.session;
  const value = `v-${Date.now()}`;
  await s.run((v) => { localStorage.setItem('harrowmint.e2e.v1', v); }, value);
  // Give the storage a moment to reach disk the way a user's quit would.
  await new Promise((r) => setTimeout(r, 300));
  const again = await app.restart();
  assert.equal(await again.execute('return localStorage.getItem("harrowmint.e2e.v1")'), value);
});

test('started with standard input, output and error closed, the program runs normally', async () => {
  const wrapDir = tempDir('hm-e2e-wrap-');
  const wrapper = join(wrapDir, 'closed-fds.sh');
  writeFileSync(wrapper, `#!/bin/sh\nexec "${appBinary()}" "$@" <&- >&- 2>&-\n`);
  chmodSync(wrapper, 0o755);
  const other = await launch({ binary: wrapper });
  try {
    assert.deepEqual(await invoke(other.session, 'test_deferred', { value: 1, delayMs: 0 }), { value: 1, fromWorker: true });
  } finally {
    await other.stop();
    removeDir(wrapDir);
  }
});

test('a target="_blank" web link opens with the system; other links are left to the page', async () => {
  const home = tempDir('hm-e2e-opener-');
  const record = join(home, 'opened.txt');
  const opener = join(home, 'record-url.sh');
  writeFileSync(opener, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${record}'\n`);
  chmodSync(opener, 0o755);
  // The system's default handler for web addresses, as GIO finds it for this HOME.
  mkdirSync(join(home, '.local/share/applications'), { recursive: true });
  mkdirSync(join(home, '.config'), { recursive: true });
  writeFileSync(join(home, '.local/share/applications/hm-record.desktop'),
    `[Desktop Entry]\nType=Application\nName=Record\nExec=${opener} %u\nMimeType=x-scheme-handler/https;x-scheme-handler/http;\n`);
  writeFileSync(join(home, '.config/mimeapps.list'),
    '[Default Applications]\nx-scheme-handler/https=hm-record.desktop\nx-scheme-handler/http=hm-record.desktop\n');
  const other = await launch({ home });
  try {
    const out = await other.session.run(async () => {
      const seen = [];
      document.addEventListener('click', (e) => { seen.push(e.defaultPrevented); e.preventDefault(); });
      const make = (href, target) => {
        const a = document.createElement('a');
        a.href = href;
        if (target) a.target = target;
        a.innerHTML = '<span><b>inner</b></span>';
        document.body.appendChild(a);
        return a.querySelector('b');
      };
      make('https://example.invalid/docs?q=1', '_blank').click();
      make('https://example.invalid/same-window').click();
      make('javascript:void(0)', '_blank').click();
      await new Promise((r) => setTimeout(r, 300));
      return { seen, href: location.href };
    });
    assert.deepEqual(out.seen, [true, false, false]);
    assert.equal(out.href, 'harrowmint://localhost/index.html');
    await waitFor(() => existsSync(record), { what: 'the system opener' });
    assert.equal(readFileSync(record, 'utf8'), 'https://example.invalid/docs?q=1\n');
    await assert.rejects(invoke(other.session, 'plugin:shell|open', { path: 'file:///etc/passwd' }),
      (e) => /only http, https, mailto and tel/.test(e.message));
  } finally {
    await other.stop();
    removeDir(home);
  }
});

test('SIGTERM ends a plain run through the exit hook with status 0', async () => {
  const home = tempDir('hm-e2e-term-');
  try {
    const child = spawn(appBinary(), [], { env: { ...process.env, HOME: home, HARROWMINT_LOG: 'off,host=debug' },
      stdio: ['ignore', 'ignore', 'pipe'] });
    let err = '';
    child.stderr.on('data', (d) => { err += d; });
    await waitFor(() => err.includes('first page script'), { what: 'the page', timeout: 30000 });
    const exited = new Promise((r) => child.on('exit', (code, signal) => r({ code, signal })));
    child.kill('SIGTERM');
    assert.deepEqual(await exited, { code: 0, signal: null });
    assert.match(err, /running the exit hook/);
  } finally {
    removeDir(home);
  }
});
