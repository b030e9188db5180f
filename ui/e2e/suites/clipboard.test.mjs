// The X clipboards in the real app, set and read by another program (xclip): the host's
// CLIPBOARD and PRIMARY commands, pastes of other programs' text through Ctrl+Shift+V, the
// pane's context menu and Edit → Paste, the pane's selection as PRIMARY with middle-click
// and Shift+Insert pasting it, and Ctrl+Shift+C putting the selection on CLIPBOARD.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { invoke, waitFor } from '../harness.mjs';
import { hook, launchSeeded, waitForTestHook } from '../fixtures/seededProfile.mjs';

let app;
let session;
const owners = new Set();

before(async () => {
  app = await launchSeeded({ profiles: { default: { window: { defaultShell: '/bin/bash' } } } });
  session = app.session;
  await waitForTestHook(session);
  await waitFor(() => hook(session, 'terminalPane').then((p) => p?.binding === 'attached'), { what: 'the first pane to spawn' });
});

after(async () => {
  for (const child of owners) child.kill();
  await app?.stop();
});

/** What another program reads from the selection ("clipboard" or "primary"); null when nobody holds text. */
function xclipOut(selection) {
  try {
    return execFileSync('xclip', ['-o', '-selection', selection], { encoding: 'utf8', timeout: 5000, stdio: ['ignore', 'pipe', 'ignore'] });
  } catch {
    return null;
  }
}

/** Another program takes the selection with `text` and holds it until someone else takes it or `release()`. */
async function xclipHold(selection, text) {
  const child = spawn('xclip', ['-quiet', '-selection', selection, '-i'], { stdio: ['pipe', 'ignore', 'ignore'] });
  owners.add(child);
  child.on('exit', () => owners.delete(child));
  child.stdin.end(text);
  await waitFor(() => xclipOut(selection) === text, { what: `xclip to hold the ${selection} selection` });
  return {
    release: async () => {
      if (child.exitCode === null) {
        const gone = new Promise((r) => child.once('exit', r));
        child.kill();
        await gone;
      }
    },
  };
}

test('the host reads and writes CLIPBOARD and PRIMARY as other programs see them', async () => {
  const other = 'from another program ✓ 😀\nsecond line';
  const clip = await xclipHold('clipboard', other);
  await xclipHold('primary', 'selected elsewhere');
  assert.equal(await invoke(session, 'plugin:clipboard|read_text', {}), other);
  assert.equal(await invoke(session, 'plugin:clipboard|read_text', { selection: 'clipboard' }), other);
  assert.equal(await invoke(session, 'plugin:clipboard|read_text', { selection: 'primary' }), 'selected elsewhere');

  await invoke(session, 'plugin:clipboard|write_text', { selection: 'clipboard', text: 'copied in the app é' });
  await invoke(session, 'plugin:clipboard|write_text', { selection: 'primary', text: 'selected in the app' });
  assert.equal(xclipOut('clipboard'), 'copied in the app é');
  assert.equal(xclipOut('primary'), 'selected in the app');
  assert.equal(await invoke(session, 'plugin:clipboard|read_text', { selection: 'clipboard' }), 'copied in the app é');

  // Nobody holds CLIPBOARD once its last owner has gone: no text, not an error.
  await (await xclipHold('clipboard', 'short-lived')).release();
  assert.equal(xclipOut('clipboard'), null);
  assert.equal(await invoke(session, 'plugin:clipboard|read_text', {}), '');
  await clip.release();

  await assert.rejects(invoke(session, 'plugin:clipboard|read_text', { selection: 'secondary' }),
    /unknown selection "secondary": expected "clipboard" or "primary"/);
  await assert.rejects(invoke(session, 'plugin:clipboard|write_text', { selection: 'clipboard' }), /text/);
});

test('a clipboard call without the window key is never answered', async () => {
  await xclipHold('clipboard', 'not for strangers');
  const outcome = await session.run(async () => {
    let settled = 'pending';
    const handler = window.webkit.messageHandlers.hm;
    handler.postMessage(JSON.stringify({ c: 'plugin:clipboard|read_text', a: {}, k: 'not-the-key' }))
      .then((v) => { settled = `answered ${v}`; }, (e) => { settled = `refused ${e}`; });
    // A call with the key, sent after it, is answered first: the keyless one was held.
    const text = await window.__HARROWMINT__.invoke('plugin:clipboard|read_text', {});
    return { text, settled };
  });
  assert.deepEqual(outcome, { text: 'not for strangers', settled: 'pending' });
});
