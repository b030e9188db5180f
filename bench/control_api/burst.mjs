// A burst of control requests beside a user's typing, in the real app: wrk (2 threads, 100
// connections) on one route for some seconds, then how long a key typed with real X input
// takes to reach the shell, how long a create-tab takes, and how long the page takes to answer
// a trivial script; the same figures at rest first. SITE=down: the site stand-in answers the
// usage-event service with 503 (the page's queue sits at its cap); by default the app runs as it
// would without a network (the product's site cannot be resolved).
//   xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- node bench/control_api/burst.mjs
//   SECONDS_OF_LOAD=30 ROUTE=/v1/status SITE=down HARROWMINT_BIN=<program> (defaults: 30, /v1/status, no site)
//   DUTY=10/100: the app's web processes run only 10 ms of every 100 ms throughout (stopped the
//   rest, ui/e2e/fixtures/throttle.mjs), as a busy machine gives them; the figures at rest too.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { cpus, loadavg } from 'node:os';
import { setTimeout as sleep } from 'node:timers/promises';
import { activateWindow, waitFor } from '../../ui/e2e/harness.mjs';
import { launchSeeded, waitForTestHook } from '../../ui/e2e/fixtures/seededProfile.mjs';
import { controlClient } from '../../ui/e2e/fixtures/controlClient.mjs';
import { throttleWebProcesses, webProcesses } from '../../ui/e2e/fixtures/throttle.mjs';
import { startSiteStandin } from '../../tests/support/site_standin/client.mjs';

const seconds = Number(process.env.SECONDS_OF_LOAD || 30);
const route = process.env.ROUTE || '/v1/status';
const patience = 900_000;

const site = process.env.SITE === 'down' ? await startSiteStandin() : null;
await site?.route('/hmnt-metrics/api/v1/ingest', { status: 503, body: {} });
await site?.route('/hmnt-metrics/api/v1/runtime-config', { body: { analyticsEnabled: true } });
const app = await launchSeeded({ launch: { env: site?.env ?? {} }, profiles: { default: { window: { defaultShell: '/bin/bash' } } } });
const load = () => loadavg()[0].toFixed(1);
let throttle = null;

try {
  await waitForTestHook(app.session);
  const { call, wrk } = controlClient(app.home);
  await waitFor(async () => (await call('GET', '/v1/tabs')).body.tabs.some((t) => t.title === 'term1'), { what: 'term1' });
  activateWindow('^Harrowmint$');
  await waitFor(() => app.session.execute('return !!document.activeElement?.closest(".hm-terminal-pane")'), { what: 'the pane to take keys' });
  await sleep(1500); // the runtime configuration has arrived and the prompt is drawn
  const duty = (process.env.DUTY || '').split('/').map(Number);
  if (duty[0] > 0) throttle = throttleWebProcesses(app.home, { runMs: duty[0], periodMs: duty[1] || 100 });

  let typed = 0;
  // Milliseconds from a word typed with X keys (no Enter) until the shell has echoed all of it.
  const keyToShell = async () => {
    const word = `zq${(typed += 1)}x`;
    const started = Date.now();
    execFileSync('xdotool', ['type', '--delay', '5', word]);
    await waitFor(async () => (await call('GET', '/v1/tabs/term1/read?chars=400')).body.text.includes(word), { timeout: patience, interval: 25, what: word });
    const ms = Date.now() - started;
    execFileSync('xdotool', ['key', 'ctrl+u']);
    return ms;
  };
  const createTab = async (name) => {
    const started = Date.now();
    const res = await call('POST', '/v1/tabs', { name });
    await call('POST', `/v1/tabs/${name}/send`, { text: 'exit', enter: true }).catch(() => {});
    return { ms: Date.now() - started, status: res.status, error: res.body.error };
  };
  const pageAnswer = async () => {
    const started = Date.now();
    await app.session.execute('return 1');
    return Date.now() - started;
  };
  const webRss = () => {
    let kb = 0;
    for (const pid of webProcesses(app.home)) {
      try {
        kb += Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]);
      } catch { /* gone */ }
    }
    return Math.round(kb / 1024);
  };

  const rest = { load: load(), keyMs: await keyToShell(), createTab: await createTab('rest'), pageMs: await pageAnswer(), webMb: webRss() };
  // Back to term1 for the keys.
  await app.session.run(() => {
    const h = window.__HARROWMINT_TEST__;
    h.focusTab(h.workspace().tabs.find((t) => t.title === 'term1').id);
  });
  await sleep(500);
  activateWindow('^Harrowmint$');

  const loadBefore = load();
  const burst = await wrk(route, seconds);
  const loadAfter = load();
  const afterKey = await keyToShell();
  const afterCreate = await createTab('after');
  const afterPage = await pageAnswer();
  const queued = await app.session.execute('return window.__HARROWMINT_TEST__.siteQueue().length');
  const result = {
    machine: `${cpus().length} cores`,
    route,
    seconds,
    duty: process.env.DUTY || 'full',
    rest,
    burst: { requests: burst.requests, rps: burst.rps, load: `${loadBefore}-${loadAfter}` },
    after: { keyMs: afterKey, createTab: afterCreate, pageMs: afterPage, webMb: webRss(), load: load(), queued },
  };
  console.log(JSON.stringify(result, null, 2));
} finally {
  await throttle?.stop();
  await app.stop();
  await site?.stop();
}
