// Floods bounded from the PTY to the screen, in the real app: every byte of a long
// `seq` read, shown and acknowledged; 30 s of `yes` leave another tab's echo quick and
// the memory of the app and its web process flat; a control API run completes while the
// main window is minimised; killing the web process leaves the shells running and the
// terminal threads reading.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { invoke, waitFor } from '../harness.mjs';
import { hook, launchSeeded, waitForTestHook } from '../fixtures/seededProfile.mjs';
import { timeKeyEchoes } from '../fixtures/keyEcho.mjs';
import { appPid as findAppPid, memory as memoryOf, processStatus, processTree } from '../fixtures/processes.mjs';

let app;
let session;
let appPid = null;

before(async () => {
  app = await launchSeeded({ profiles: { default: { window: { defaultShell: '/bin/bash' } } } });
  session = app.session;
  await waitForTestHook(session);
  appPid = findAppPid(app.home);
});

after(async () => {
  await app?.stop();
  // Without its web process the app may not close with the session: end it by its id.
  if (appPid && alive(appPid)) {
    process.kill(appPid, 'SIGTERM');
    await waitFor(() => !alive(appPid), { timeout: 10000, what: 'the app to end' }).catch(() => process.kill(appPid, 'SIGKILL'));
  }
});

const alive = (pid) => processStatus(pid) !== null;
const webProcesses = () => processTree(appPid).filter((p) => /^WebKitWebProces/.test(p.name));

// ---- the page and the control API ----
const workspace = () => hook(session, 'workspace');
const pane = (tabId) => hook(session, 'terminalPane', tabId);
const flowOf = (ptyId) => invoke(session, 'test_pty_output_flow', { id: ptyId });

async function screenShows(tabId, pattern, what, timeout = 30000) {
  let last = '';
  try {
    await waitFor(async () => pattern.test((last = (await pane(tabId))?.screenText ?? '')), { timeout, interval: 100, what });
  } catch (e) {
    throw new Error(`${e.message}\n--- screen ---\n${last}`);
  }
}

function controlInfo() {
  return JSON.parse(readFileSync(join(app.home, '.harrowmint', 'control-api.json'), 'utf8'));
}
async function control(method, path, body) {
  const info = controlInfo();
  const response = await fetch(`${info.baseUrl}${path}`, {
    method,
    headers: { Authorization: `Bearer ${info.authToken}`, ...(body ? { 'Content-Type': 'application/json' } : {}) },
    body: body ? JSON.stringify(body) : undefined,
  });
  const json = await response.json();
  assert.equal(response.status, 200, JSON.stringify(json));
  return json;
}

let first; // the first tab {id, ptyId}
let second;

test('after seq 1 3000000 the last line is 3000000 and every byte read was acknowledged', async () => {
  await waitFor(async () => (await workspace()).tabs.length === 1, { what: 'the first tab' });
  first = (await workspace()).tabs[0];
  await waitFor(async () => (await pane(first.id))?.binding === 'attached', { what: 'the first pane' });
  await hook(session, 'writeToTab', first.id, 'seq 1 3000000; echo SEQ-$((40+2))\r');
  await screenShows(first.id, /^3000000\s*\nSEQ-42\s*$/m, 'the last line of seq', 120000);
  const flow = await waitFor(async () => {
    const f = await flowOf(first.ptyId);
    return f.acknowledged === f.delivered ? f : null;
  }, { what: 'every chunk acknowledged' });
  // ASCII only: a unit of text per byte read.
  assert.equal(flow.delivered, flow.bytesRead);
  assert.equal(flow.unacknowledged, 0);
  assert.ok(flow.bytesRead > 23_000_000, `${flow.bytesRead} bytes read`);
  assert.ok(flow.consumer);
  console.log(`# seq 1 3000000: ${flow.bytesRead} bytes, held ${flow.holds} times, leases lost ${flow.leasesLost}`);
});

test('30 s of yes in one tab: another tab echoes quickly and memory stays flat', async () => {
  await hook(session, 'splitPane', 'horizontal');
  const state = await workspace();
  second = state.tabs.find((t) => t.id !== first.id);
  await waitFor(async () => (await pane(second.id))?.binding === 'attached', { what: 'the second pane' });
  await hook(session, 'writeToTab', second.id, 'echo READY-$((3+4))\r');
  await screenShows(second.id, /^READY-7\s*$/m, 'the second shell ready');

  const started = Date.now();
  await hook(session, 'writeToTab', first.id, 'yes\r');
  // Resident memory four times a second; the web process's garbage collector makes it a
  // saw-tooth (over 60 s of `yes` it wandered between about 560 and 850 MiB with no trend),
  // so growth is the rise of its floor: the lowest sample from the 2nd to the 10th second
  // against the lowest from the 22nd to the 30th.
  const samples = [];
  const sampler = setInterval(() => samples.push({ at: Date.now() - started, ...memoryOf(appPid) }), 250);
  await sleep(2000);
  // 20 keys typed into the other tab, each timed natively from the key event to its echo
  // parsed by xterm.js, spread over the rest of the flood.
  const echo = await session.run(timeKeyEchoes, second.id, 20, 1000, 1000);
  await hook(session, 'writeToTab', second.id, '\u0015');
  const during = await flowOf(first.ptyId);
  await sleep(Math.max(0, 30000 - (Date.now() - started)));
  clearInterval(sampler);
  const floor = (from, to, key) => Math.min(...samples.filter((m) => m.at >= from && m.at <= to).map((m) => m[key]));
  const at5 = { app: floor(2000, 10000, 'app'), web: floor(2000, 10000, 'web') };
  const at30 = { app: floor(22000, 30000, 'app'), web: floor(22000, 30000, 'web') };
  await hook(session, 'writeToTab', first.id, '\u0003');
  await hook(session, 'writeToTab', first.id, 'echo YES-$((1+1))\r');
  await screenShows(first.id, /^YES-2\s*$/m, 'the shell back after Ctrl+C');

  const medianMs = echo.spans.medianUs / 1000;
  console.log(`# echo during the flood: median ${medianMs.toFixed(1)} ms, p99 ${(echo.spans.p99Us / 1000).toFixed(1)} ms;` +
    ` memory floor 5th -> 30th s: app ${at5.app.toFixed(1)} -> ${at30.app.toFixed(1)} MiB, web ${at5.web.toFixed(1)} -> ${at30.web.toFixed(1)} MiB;` +
    ` held ${during.holds} times, ${during.unacknowledged} units unacknowledged`);
  assert.equal(echo.spans.count, 20);
  // The target is 50 ms; a loaded CI machine gets a generous bound.
  assert.ok(medianMs < 500, `echo median ${medianMs} ms`);
  assert.ok(at30.app - at5.app < 50, `app grew ${at30.app - at5.app} MiB`);
  // Unbounded, the web process would keep the whole flood (some 30 MB a second); its
  // collector's saw-tooth alone moves the floor by up to about 100 MiB.
  assert.ok(at30.web - at5.web < 150, `web process grew ${at30.web - at5.web} MiB`);
  // The window held the flood: never more than the limit and a chunk unacknowledged.
  assert.ok(during.consumer && during.holds > 0, JSON.stringify(during));
  assert.ok(during.unacknowledged <= (2 << 20) + 70_000, JSON.stringify(during));
});

test('a run through the control API while the main window is minimised completes with its whole output', async () => {
  await session.cmd('POST', '/window/minimize', {});
  await waitFor(() => session.execute('return document.visibilityState === "hidden"'), { what: 'the page hidden' });
  // 2.7 MB, more than the window: a hidden page that parsed at its throttled pace would
  // hold the shell far past the wait.
  const run = await control('POST', `/v1/tabs/${second.ptyId}/run`, {
    text: 'seq 1 400000; echo RUN-$((6*7))',
    waitForText: 'RUN-42',
    maxWaitMs: 20000,
  });
  assert.equal(run.completionReason, 'matched-text', JSON.stringify({ ...run, text: run.text.slice(-200) }));
  assert.match(run.text, /\r\n399999\r\n400000\r\nRUN-42\r\n/);
  await invoke(session, 'plugin:window|show', { label: 'main' });
  await waitFor(() => session.execute('return document.visibilityState === "visible"'), { what: 'the page shown again' });
  await screenShows(second.id, /^RUN-42\s*$/m, 'the run on the screen once shown');
});

test('killing the web process leaves the shells running and the terminal threads reading', async () => {
  // seq writes its counter fast enough that, within the wait's bound even on a loaded machine,
  // it prints far more than a held terminal thread would ever take in without a reader.
  await hook(session, 'writeToTab', first.id, "seq -f 'n=%.0f' 1 1000000000\r");
  await screenShows(first.id, /^n=\d+\s*$/m, 'the counter running');
  const shells = processTree(appPid).filter((p) => p.name === 'bash').map((p) => p.pid);
  assert.ok(shells.length >= 2, JSON.stringify(shells));
  const victims = webProcesses();
  assert.ok(victims.length >= 1);
  for (const p of victims) process.kill(p.pid, 'SIGKILL');
  await waitFor(() => victims.every((p) => !alive(p.pid)), { what: 'the web process gone' });

  const counter = async () => {
    const read = await control('GET', `/v1/tabs/${first.ptyId}/read?chars=200`);
    const numbers = [...read.text.matchAll(/n=(\d+)/g)].map((m) => Number(m[1]));
    return numbers.at(-1) ?? 0;
  };
  // Nothing acknowledges the output any more: the thread may deliver its whole window (2 MiB)
  // and then holds until its lease (2 s) runs out and it writes the page off. Reading goes on
  // only if it does: the counter must pass well beyond what the window and the PTY's buffers
  // hold (about 240,000 of these lines).
  const a = await counter();
  await waitFor(async () => (await counter()) > a + 600000, { what: `the counter to go on from ${a} past ${a + 600000}` });
  for (const pid of shells) assert.ok(alive(pid), `shell ${pid} still runs`);
  const run = await control('POST', `/v1/tabs/${second.ptyId}/run`, { text: 'echo ALIVE-$((2+3))', waitForText: 'ALIVE-5' });
  assert.equal(run.completionReason, 'matched-text');
});
