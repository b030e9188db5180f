// A script hammering the control API beside a user who types, in the real app on a busy
// machine (its web process gets a tenth of the time, ui/e2e/fixtures/throttle.mjs): 30 s of an
// HTTP load generator on /v1/status, each request a usage event for the page; afterwards a key
// typed with real X input reaches the shell and a create-tab is answered. The product's site is
// the stand-in, its usage-event service down, so the page's queue stays at its cap.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { activateWindow, waitFor } from '../harness.mjs';
import { launchSeeded, waitForTestHook, hook } from '../fixtures/seededProfile.mjs';
import { controlClient } from '../fixtures/controlClient.mjs';
import { throttleWebProcesses } from '../fixtures/throttle.mjs';
import { startSiteStandin } from '../../../tests/support/site_standin/client.mjs';

let app;
let site;
let call;
let wrk;

before(async () => {
  site = await startSiteStandin();
  await site.route('/hmnt-metrics/api/v1/ingest', { status: 503, body: {} });
  app = await launchSeeded({ launch: { env: site.env }, profiles: { default: { window: { defaultShell: '/bin/bash' } } } });
  await waitForTestHook(app.session);
  ({ call, wrk } = controlClient(app.home));
  await waitFor(async () => (await call('GET', '/v1/tabs')).body.tabs.some((t) => t.title === 'term1'), { what: 'term1 listed' });
  activateWindow('^Harrowmint$');
  await waitFor(() => app.session.execute('return !!document.activeElement?.closest(".hm-terminal-pane")'), { what: 'the pane to take keys' });
  // Usage events are on (the site's runtime configuration has been read).
  await waitFor(async () => (await hook(app.session, 'siteQueue')).some((e) => e.name === 'app_opened'), { what: 'app_opened queued' });
});

after(async () => {
  await app?.stop();
  await site?.stop();
});

test('30 s of wrk on /v1/status: then a key typed with X input reaches the shell and a create-tab answers 200', async () => {
  const throttle = throttleWebProcesses(app.home, { runMs: 10, periodMs: 100 });
  try {
    const burst = await wrk('/v1/status', 30);
    assert.ok(burst.requests > 10_000, burst.text);

    execFileSync('xdotool', ['type', '--delay', '5', 'zq42x']);
    await waitFor(async () => (await call('GET', '/v1/tabs/term1/read?chars=300')).body.text.includes('zq42x'),
      { timeout: 20_000, what: 'the typed keys in the shell' });
    execFileSync('xdotool', ['key', 'ctrl+u']);
  } finally {
    await throttle.stop();
  }
  // A new tab at a tenth of the time can take longer than the page is given for a control
  // request on a machine that is busy besides; the burst left nothing queued in front of it.
  const created = await call('POST', '/v1/tabs', { name: 'after-burst' });
  assert.equal(created.status, 200, JSON.stringify(created.body));
  // Every request became a usage event; the queue holds the newest, up to its cap.
  const queue = await hook(app.session, 'siteQueue');
  assert.equal(queue.length, 400);
  assert.ok(queue.slice(0, 300).every((e) => e.name === 'control_cli_status'), JSON.stringify(queue.slice(0, 3)));
});
