// Terminals in the real app: a page spawns a shell, types into it, reads its output and
// closes it, through the page bridge and the native terminal events.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch } from '../harness.mjs';

let app;

before(async () => {
  app = await launch();
});

after(async () => {
  await app?.stop();
});

test('a page spawns a terminal, runs echo hi, sees the output, closes it and gets the exit event', async () => {
  const out = await app.session.run(async () => {
    const h = window.__HARROWMINT__;
    const wait = async (check, ms) => {
      const end = Date.now() + ms;
      while (!check() && Date.now() < end) await new Promise((r) => setTimeout(r, 20));
      return check();
    };
    const id = await h.invoke('create_pty_id');
    let output = '';
    let exits = 0;
    let exitPayload;
    const outId = h.listen(`pty-output-${id}`, (p) => { output += p; });
    const exitId = h.listen(`pty-exit-${id}`, (p) => { exits++; exitPayload = p; });
    const spawned = await h.invoke('spawn_pty_with_shell', { id, cols: 80, rows: 24, shell: '/bin/sh' });
    await h.invoke('write_to_pty', { id, data: 'echo hi\r' });
    // The typed line is echoed ("echo hi"); the command's own output is a second "hi" line.
    const sawHi = await wait(() => (output.match(/hi\r\n/g) || []).length >= 2, 10000);
    const info = await h.invoke('get_shell_info');
    const closed = await h.invoke('close_pty', { id });
    const exited = await wait(() => exits > 0, 10000);
    const afterClose = await h.invoke('write_to_pty', { id, data: 'x' }).then(() => 'ok', (e) => e);
    h.unlisten(`pty-output-${id}`, outId);
    h.unlisten(`pty-exit-${id}`, exitId);
    return { id, spawned, sawHi, output, closed, exited, exits, exitPayload, afterClose, info };
  });
  assert.equal(typeof out.id, 'number');
  assert.equal(out.spawned, null);
  assert.equal(out.sawHi, true, `no "hi" line in: ${JSON.stringify(out.output)}`);
  assert.equal(out.closed, null);
  assert.equal(out.exited, true);
  assert.equal(out.exits, 1);
  assert.equal(out.exitPayload, null);
  assert.equal(out.afterClose, 'PTY not found');
  assert.equal(out.info.platform, 'macos');
  assert.ok(Array.isArray(out.info.availableShells));
});
