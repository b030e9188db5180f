// What a misbehaving page cannot do to the program: the web processes run sandboxed,
// malformed bridge calls are refused with a reason, calls without the window's key never
// settle as a success. And a start-up the per-user folder stops says which file is at fault.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { launch, invoke, descendantPids, appBinary, tempDir, removeDir, waitFor } from '../harness.mjs';

let app;
before(async () => { app = await launch(); });
after(async () => { await app?.stop(); });

test('every web process runs under a seccomp filter', () => {
  const web = descendantPids(app.driverPid).flatMap((pid) => {
    try {
      if (readFileSync(`/proc/${pid}/comm`, 'utf8').trim() !== 'WebKitWebProces') return [];
      return [{ pid, seccomp: /^Seccomp:\s*(\d+)/m.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))?.[1] }];
    } catch { return []; }
  });
  assert.ok(web.length >= 1, 'the app has a web process');
  for (const p of web) assert.equal(p.seccomp, '2', `web process ${p.pid} is filtered`);
});

test('malformed calls with the window key are refused with their reason and leave the app running', async () => {
  const answers = await app.session.run(async () => {
    // The bridge's next call shows the window key on its way out.
    const handler = window.webkit.messageHandlers.hm;
    let key = null;
    const post = handler.postMessage.bind(handler);
    handler.postMessage = (text) => { key = JSON.parse(text).k; return post(text); };
    await window.__HARROWMINT__.invoke('test_echo', { text: 'x' }).catch(() => null);
    delete handler.postMessage;
    const calls = [
      { c: 'x', bytes: 'yes', k: key },
      { c: 7, k: key },
      { a: {}, k: key },
      { c: 'plugin:event|emit', a: [1, 2], k: key },
      { c: 'plugin:window|list', a: 'args', k: key },
    ].map((call) => JSON.stringify(call));
    calls.push('not json', '[1]', `{"c":"x","k":"${key}","a":{"v":${'['.repeat(200)}${']'.repeat(200)}}}`);
    const out = [];
    for (const text of calls) out.push(await post(text).then((v) => `ok ${v}`, (e) => `err ${e}`));
    out.push(await post(42).then((v) => `ok ${v}`, (e) => `err ${e}`));
    return { key: typeof key, out };
  });
  assert.equal(answers.key, 'string');
  assert.deepEqual(answers.out, [
    'ok e' + 'invalid bridge message: `bytes` must be true or false',
    'ok einvalid bridge message: `c` must be a text',
    'ok einvalid bridge message: missing `c`',
    'ok einvalid bridge message: `a` must be an object',
    'ok einvalid bridge message: `a` must be an object',
    'ok einvalid bridge message: not JSON',
    'ok einvalid bridge message: not an object',
    'ok einvalid bridge message: nested too deeply',
    'ok einvalid bridge message: not a text',
  ]);
  assert.deepEqual(await invoke(app.session, 'plugin:window|list'), ['main']);
});

test('past 256 held calls without the key, the oldest is refused, never resolved', async () => {
  const out = await app.session.run(async () => {
    const handler = window.webkit.messageHandlers.hm;
    const settled = [];
    const call = (i) => JSON.stringify({ c: 'plugin:event|emit', a: { event: 'leak', payload: i }, k: 'wrong' });
    for (let i = 0; i < 258; i++) {
      handler.postMessage(call(i)).then((v) => settled.push(['ok', i, v]), (e) => settled.push(['err', i, String(e && e.message || e)]));
    }
    await new Promise((r) => setTimeout(r, 700));
    return settled;
  });
  // Nothing else is held in this window: exactly our two oldest are pushed out, with the fixed text.
  assert.deepEqual(out, [['err', 0, 'refused'], ['err', 1, 'refused']]);
});

test('a folder where control-api.json belongs stops start-up with a message naming the file and the error', async () => {
  const home = tempDir('hm-e2e-blocked-');
  try {
    const path = join(home, '.harrowmint', 'control-api.json');
    mkdirSync(path, { recursive: true });
    const env = { ...process.env, HOME: home, XDG_CONFIG_HOME: join(home, '.config'), XDG_CACHE_HOME: join(home, '.cache'),
      XDG_DATA_HOME: join(home, '.local/share') };
    const child = spawn(appBinary(), [], { env, stdio: ['ignore', 'ignore', 'pipe'] });
    let err = '';
    let exit = null;
    child.stderr.on('data', (d) => { err += d; });
    child.on('exit', (code, signal) => { exit = { code, signal }; });
    await waitFor(() => exit, { what: 'the program to stop' }).catch((e) => { child.kill('SIGKILL'); throw e; });
    // The fatal stop: the message on standard error, then abort.
    assert.deepEqual(exit, { code: null, signal: 'SIGABRT' }, err);
    assert.ok(err.includes(`setup hook failed: cannot write the connection file ${path}: Is a directory\n`), err);
    assert.ok(statSync(path).isDirectory(), 'the folder is left for the user to remove');
  } finally {
    removeDir(home);
  }
});
