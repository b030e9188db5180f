// Floods bounded from the PTY to the screen, in the real app: every byte of a long
// `seq` read, shown and acknowledged; a page stalled past the lease a silent page was once
// given keeps its terminal held, then shows every line; 30 s of `yes` leave another tab's
// echo quick and the memory of the app and its web process flat; a control API run
// completes while the main window is minimised; a hidden tab's flood reaches neither the
// page nor its memory and the tab shows its newest output once shown; a reloaded page and a
// killed web process release their terminals, which read on and answer the control API.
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
let third; // the first tab of the page after a reload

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
  assert.equal(flow.writeOffs, 0);
  console.log(`# seq 1 3000000: ${flow.bytesRead} bytes, held ${flow.holds} times`);
});

// The last value of a counter the terminal prints, from its control record (native: no page).
async function counterOf(ptyId, prefix) {
  const read = await control('GET', `/v1/tabs/${ptyId}/read?chars=300`);
  // Whole lines only: the text read may start in the middle of one.
  const numbers = [...read.text.matchAll(new RegExp(`\\n${prefix}=(\\d+)\\r\\n`, 'g'))].map((m) => Number(m[1]));
  return numbers.at(-1) ?? 0;
}

test('a page stalled for 5 s keeps its terminal held throughout, then shows every line; the app\'s memory stays flat', async () => {
  const lines = 1_500_000;
  await hook(session, 'writeToTab', first.id, `clear; seq -f 's=%.0f' 1 ${lines}; echo STALL-$((5*5))\r`);
  await screenShows(first.id, /^s=\d+\s*$/m, 'the counter running');
  const before = memoryOf(appPid);
  // The page's one thread busy for 5 s, as a loaded machine stalls it: nothing is
  // acknowledged meanwhile. (WebDriver cannot reach the page either: the control API reads
  // the terminal's record natively.)
  const stalled = Date.now();
  await hook(session, 'stallPage', 5000, 0);
  // The terminal reads on until the window is full, which takes as long as `seq` needs to
  // write that much (on a loaded machine over a second): the counter settles, then must stay.
  let early = await counterOf(first.ptyId, 's');
  for (;;) {
    await sleep(500);
    const now = await counterOf(first.ptyId, 's');
    const settled = now === early;
    early = now;
    if (settled || Date.now() - stalled > 3000) break;
  }
  await sleep(Math.max(0, stalled + 4300 - Date.now())); // well past the 2 s a silent page was once given
  const late = await counterOf(first.ptyId, 's');
  const during = memoryOf(appPid);
  assert.ok(early > 0 && early < lines, `${early}`);
  // Held: what the page has not acknowledged stays within the window, so nothing more is read.
  assert.equal(late, early, `the terminal read on while the page was stalled (${early} -> ${late})`);
  assert.ok(during.app - before.app < 30, `the app grew ${(during.app - before.app).toFixed(1)} MiB during the stall`);

  await screenShows(first.id, /^STALL-25\s*$/m, 'the end after the stall', 120000);
  const flow = await waitFor(async () => {
    const f = await flowOf(first.ptyId);
    return f.acknowledged === f.delivered ? f : null;
  }, { what: 'every chunk acknowledged' });
  assert.equal(flow.writeOffs, 0);
  assert.equal(flow.mode, 'shown');
  // Nothing lost: the scrollback holds the last lines, each one after the other.
  const screen = await hook(session, 'paneScreen', first.id);
  const shown = [...screen.matchAll(/^s=(\d+)/gm)].map((m) => Number(m[1]));
  assert.ok(shown.length > 5000, `${shown.length} lines in the scrollback`);
  assert.equal(shown.at(-1), lines);
  shown.forEach((n, i) => i > 0 && assert.equal(n, shown[i - 1] + 1, `line ${shown[i - 1]} followed by ${n}`));
  console.log(`# stalled page: counter held at ${early}; app memory ${before.app.toFixed(1)} -> ${during.app.toFixed(1)} MiB; held ${flow.holds} times`);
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
  // so growth is the rise of its lower quarter: the 25th percentile of the samples from the
  // 2nd to the 10th second against that from the 22nd to the 30th. (The lowest sample of a
  // window is wherever one collection happened to reach: in seven runs its rise came out
  // 32-188 MiB; the quarter's came out 14-102 MiB in seven, two of them beside 15 busy loops.)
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
  const quarter = (from, to, key) => {
    const values = samples.filter((m) => m.at >= from && m.at <= to).map((m) => m[key]).sort((a, b) => a - b);
    return values[Math.floor((values.length - 1) / 4)];
  };
  const at5 = { app: quarter(2000, 10000, 'app'), web: quarter(2000, 10000, 'web') };
  const at30 = { app: quarter(22000, 30000, 'app'), web: quarter(22000, 30000, 'web') };
  await hook(session, 'writeToTab', first.id, '\u0003');
  await hook(session, 'writeToTab', first.id, 'echo YES-$((1+1))\r');
  await screenShows(first.id, /^YES-2\s*$/m, 'the shell back after Ctrl+C');

  const medianMs = echo.spans.medianUs / 1000;
  console.log(`# echo during the flood: median ${medianMs.toFixed(1)} ms, p99 ${(echo.spans.p99Us / 1000).toFixed(1)} ms;` +
    ` memory (lower quarter) 5th -> 30th s: app ${at5.app.toFixed(1)} -> ${at30.app.toFixed(1)} MiB, web ${at5.web.toFixed(1)} -> ${at30.web.toFixed(1)} MiB;` +
    ` held ${during.holds} times, ${during.unacknowledged} units unacknowledged`);
  assert.equal(echo.spans.count, 20);
  // The target is 50 ms; a loaded CI machine gets a generous bound.
  assert.ok(medianMs < 500, `echo median ${medianMs} ms`);
  assert.ok(at30.app - at5.app < 50, `app grew ${at30.app - at5.app} MiB`);
  // Unbounded, the web process would keep the whole flood (some 30 MB a second); a copy of the
  // output kept while a pane listens raised the floor by 160-194 MiB.
  assert.ok(at30.web - at5.web < 150, `web process grew ${at30.web - at5.web} MiB`);
  // The window held the flood: never more than the limit and a chunk unacknowledged.
  assert.ok(during.holds > 0, JSON.stringify(during));
  assert.ok(during.unacknowledged <= (1 << 20) + 70_000, JSON.stringify(during));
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

test('a hidden tab\'s flood reaches neither the page nor its memory; shown again the tab shows its newest output', async () => {
  // Single view: the second tab shown, the first hidden.
  if ((await workspace()).split) await hook(session, 'toggleSplit');
  await waitFor(async () => !(await workspace()).split, { what: 'single view' });
  await hook(session, 'focusTab', second.id);
  // The pane tells the native side as it is hidden; from then on nothing of its output comes to the page.
  await waitFor(async () => (await flowOf(first.ptyId)).mode === 'parked', { what: 'the hidden tab parked' });
  await session.run((tabId) => {
    window.__hiddenParsed = 0;
    window.__stopHiddenParse = window.__HARROWMINT_TEST__.terminalObserveWrites(tabId, (text) => { window.__hiddenParsed += text.length; });
  }, first.id);
  const webBefore = memoryOf(appPid).web;
  const readBefore = (await flowOf(first.ptyId)).bytesRead;
  await hook(session, 'writeToTab', first.id, 'yes\r');
  // Read on natively at full speed, far past what is kept for the screen, and none of it parsed by the page.
  const parked = await waitFor(async () => {
    const f = await flowOf(first.ptyId);
    return f.bytesRead > readBefore + 16_000_000 ? f : null;
  }, { timeout: 60000, what: 'the hidden flood read on' });
  assert.equal(await session.execute('return window.__hiddenParsed'), 0, 'screen output of the hidden tab parsed by the page');
  assert.equal(parked.mode, 'parked');
  assert.ok(parked.keptDropped > 8_000_000, JSON.stringify(parked));
  // The shown tab answers meanwhile.
  await hook(session, 'writeToTab', second.id, 'echo SHOWN-$((4*4))\r');
  await screenShows(second.id, /^SHOWN-16\s*$/m, 'the shown tab answering');
  await sleep(3000);
  const webDuring = memoryOf(appPid).web;
  // Ctrl+C and a line: the session record has them while the tab is still hidden.
  await hook(session, 'writeToTab', first.id, '\u0003');
  await hook(session, 'writeToTab', first.id, 'echo HIDDEN-$((6*6))\r');
  await waitFor(async () => /HIDDEN-36\r\n/.test(await hook(session, 'sessionText', first.id)), { what: 'the hidden tab\'s record up to date' });
  assert.equal(await session.execute('window.__stopHiddenParse(); return window.__hiddenParsed'), 0);
  // Shown again: its newest output.
  await hook(session, 'focusTab', first.id);
  await screenShows(first.id, /^HIDDEN-36\s*$/m, 'the hidden tab\'s end once shown');
  assert.equal((await flowOf(first.ptyId)).mode, 'shown');
  assert.match((await pane(first.id)).screenText, /^y$/m);
  console.log(`# hidden yes: ${(parked.bytesRead / 1e6).toFixed(0)} MB read while hidden; web processes ${webBefore.toFixed(0)} -> ${webDuring.toFixed(0)} MiB`);
  // Unbounded, the page would have taken in every byte of it.
  assert.ok(webDuring - webBefore < 150, `the web processes grew ${(webDuring - webBefore).toFixed(0)} MiB`);
});

test('a reloaded page releases the terminals it showed: they read on and answer the control API', async () => {
  await hook(session, 'writeToTab', first.id, "seq -f 'r=%.0f' 1 1000000000\r");
  await screenShows(first.id, /^r=\d+\s*$/m, 'the counter running');
  await session.refresh();
  await waitForTestHook(session);
  const released = await waitFor(async () => {
    const f = await flowOf(first.ptyId);
    return f.mode === 'released' ? f : null;
  }, { what: 'the old page\'s terminal released' });
  assert.equal(released.consumer, 'main');
  assert.equal((await flowOf(second.ptyId)).mode, 'released');
  // Nobody acknowledges its output now: it reads on only because it was released.
  const a = await counterOf(first.ptyId, 'r');
  await waitFor(async () => (await counterOf(first.ptyId, 'r')) > a + 300000, { what: `the counter to go on from ${a}` });
  // The old page's tabs are not the new page's: the control API reaches their shells.
  await control('POST', `/v1/tabs/${first.ptyId}/key`, { key: 'ctrl+c' });
  const run = await control('POST', `/v1/tabs/${second.ptyId}/run`, { text: 'echo RELEASED-$((3+4))', waitForText: 'RELEASED-7' });
  assert.equal(run.completionReason, 'matched-text');
  // The new page's own first tab.
  await waitFor(async () => (await workspace()).tabs.length === 1, { what: 'the new page\'s first tab' });
  third = (await workspace()).tabs[0];
  await waitFor(async () => (await pane(third.id))?.binding === 'attached', { what: 'its pane' });
});

test('killing the web process leaves the shells running and the terminal threads reading', async () => {
  // seq writes its counter fast enough that, within the wait's bound even on a loaded machine,
  // it prints far more than a held terminal thread would ever take in without a reader.
  await hook(session, 'writeToTab', third.id, "seq -f 'n=%.0f' 1 1000000000\r");
  await screenShows(third.id, /^n=\d+\s*$/m, 'the counter running');
  const shells = processTree(appPid).filter((p) => p.name === 'bash').map((p) => p.pid);
  assert.ok(shells.length >= 3, JSON.stringify(shells));
  const victims = webProcesses();
  assert.ok(victims.length >= 1);
  for (const p of victims) process.kill(p.pid, 'SIGKILL');
  await waitFor(() => victims.every((p) => !alive(p.pid)), { what: 'the web process gone' });

  // Nothing acknowledges the output any more: the thread delivers its window (1 Mi units) and
  // holds until the host, told by the web view that its process has ended, releases it.
  // Reading goes on only then: the counter must pass well beyond what the window and the
  // PTY's buffers hold (about 120,000 of these lines).
  const a = await counterOf(third.ptyId, 'n');
  await waitFor(async () => (await counterOf(third.ptyId, 'n')) > a + 600000, { what: `the counter to go on from ${a} past ${a + 600000}` });
  for (const pid of shells) assert.ok(alive(pid), `shell ${pid} still runs`);
  const run = await control('POST', `/v1/tabs/${second.ptyId}/run`, { text: 'echo ALIVE-$((2+3))', waitForText: 'ALIVE-5' });
  assert.equal(run.completionReason, 'matched-text');
});
