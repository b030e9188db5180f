// Usage events in the real app's page: the cost of one `track` with the queue at its 400-event
// cap (each call reads and writes the whole queue), and the worst main-thread stall while 200
// events a second arrive, beside the same run with events switched off by the site:
//   xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- node bench/site/run.mjs
import { cpus, loadavg } from 'node:os';
import { launchSeeded, hook, waitForTestHook } from '../../ui/e2e/fixtures/seededProfile.mjs';
import { startSiteStandin } from '../../tests/support/site_standin/client.mjs';

const site = await startSiteStandin();
// The service is down: the queue fills to its cap and stays there.
await site.route('/hmnt-metrics/api/v1/ingest', { status: 503, body: {} });

async function measure(session) {
  return session.run(async () => {
    const hook = window.__HARROWMINT_TEST__;
    for (let i = 0; i < 400; i += 1) hook.siteTrack('bench_fill', { surface: 'bench' });
    const calls = 400;
    const started = performance.now();
    for (let i = 0; i < calls; i += 1) hook.siteTrack('bench_track', { surface: 'bench', tabCount: i });
    const trackMs = (performance.now() - started) / calls;
    // 200 events a second for 3 s; the stall is the longest gap between 0 ms timers.
    let worst = 0;
    let last = performance.now();
    let running = true;
    const probe = () => {
      const now = performance.now();
      worst = Math.max(worst, now - last);
      last = now;
      if (running) setTimeout(probe, 0);
    };
    setTimeout(probe, 0);
    const feeder = setInterval(() => hook.siteTrack('control_cli_send', { surface: 'control-cli' }), 5);
    await new Promise((r) => setTimeout(r, 3000));
    clearInterval(feeder);
    running = false;
    return { trackMs, worstStallMs: worst, queued: hook.siteQueue().length };
  });
}

const results = {};
for (const [label, enabled] of [['events on', true], ['events off', false]]) {
  await site.route('/hmnt-metrics/api/v1/runtime-config', { body: { analyticsEnabled: enabled } });
  const app = await launchSeeded({ launch: { env: site.env } });
  try {
    await waitForTestHook(app.session);
    await new Promise((r) => setTimeout(r, 1500)); // the runtime configuration has arrived
    results[label] = await measure(app.session);
  } finally {
    await app.stop();
  }
}
await site.stop();

const on = results['events on'], off = results['events off'];
console.log(`machine: ${cpus().length} cores, load ${loadavg()[0].toFixed(2)}`);
for (const [label, r] of Object.entries(results))
  console.log(`${label}: track ${r.trackMs.toFixed(3)} ms/call, worst stall ${r.worstStallMs.toFixed(1)} ms, queue ${r.queued}`);
console.log(`ratio on/off: track ${(on.trackMs / Math.max(off.trackMs, 0.001)).toFixed(1)}x, stall ${(on.worstStallMs / Math.max(off.worstStallMs, 1)).toFixed(2)}x`);
