// Bridge figures, measured in the real app under a virtual display:
//   xvfb-run -a -s "-screen 0 1920x1080x24" node bench/bridge/run.mjs [--write]
// --write puts the figures into docs/performance.md (between the bridge markers).
import { readFileSync, writeFileSync, existsSync } from 'node:fs';
import { resolve } from 'node:path';
import { loadavg, cpus } from 'node:os';
import { spawn } from 'node:child_process';
import { launch, appBinary, tempDir, removeDir } from '../../ui/e2e/harness.mjs';

// Starts the program as a user would (no WebDriver) and reads the time of the page's first
// script from its log.
function plainLaunch() {
  const home = tempDir('hm-bench-home-');
  return new Promise((res, rej) => {
    const child = spawn(appBinary(), [], { env: { ...process.env, HOME: home, HARROWMINT_LOG: 'off,host=info' }, stdio: ['ignore', 'ignore', 'pipe'] });
    let err = '';
    const timer = setTimeout(() => { child.kill('SIGKILL'); rej(new Error('no first script: ' + err)); }, 30000);
    child.stderr.on('data', (d) => {
      err += d;
      const m = /first page script in window "main" ([0-9.]+) ms after launch/.exec(err);
      if (m) { clearTimeout(timer); child.kill('SIGTERM'); res(Number(m[1])); }
    });
    child.on('exit', () => removeDir(home));
  });
}

const root = resolve(new URL('.', import.meta.url).pathname, '../..');
const ROUND_TRIPS = 10000;
const EVENT_BYTES = 4096;

async function flood(session, batched, count) {
  await session.run((on) => window.__HARROWMINT__.invoke('bench_set_batching', { on }), batched);
  return session.run(async (n, size) => {
    const h = window.__HARROWMINT__;
    let got = 0;
    let bytes = 0;
    let resolveAll;
    const all = new Promise((r) => { resolveAll = r; });
    const id = h.listen('bench:flood', (p) => { got++; bytes += p.length; if (got === n) resolveAll(); });
    await h.invoke('test_emit_from_thread', { event: 'bench:flood', count: n, bytes: size, flood: true });
    await all;
    const ms = await h.invoke('bench_flood_done', {});
    h.unlisten('bench:flood', id);
    return { ms, bytes };
  }, count, EVENT_BYTES);
}

const app = await launch();
const figures = {};
try {
  const s = app.session;
  // Warm up, then 10,000 awaited round trips; the gaps between arrivals are the round trips.
  await s.run(async () => { for (let i = 0; i < 500; i++) await window.__HARROWMINT__.invoke('bench_mark', {}); });
  await s.run(() => window.__HARROWMINT__.invoke('bench_stats', {}));
  const t0 = Date.now();
  await s.run(async (n) => { for (let i = 0; i <= n; i++) await window.__HARROWMINT__.invoke('bench_mark', {}); }, ROUND_TRIPS);
  const wall = Date.now() - t0;
  figures.command = await s.run(() => window.__HARROWMINT__.invoke('bench_stats', {}));
  figures.command.meanUsFromWall = (wall * 1000) / ROUND_TRIPS;
  figures.socket = await s.run((n) => window.__HARROWMINT__.invoke('bench_socket_rtt', { count: n }), ROUND_TRIPS);

  await flood(s, true, 2000);  // warm-up
  const batched = await flood(s, true, 20000);
  const single = await flood(s, false, 5000);
  await s.run(() => window.__HARROWMINT__.invoke('bench_set_batching', { on: true }));
  figures.probeArgs = await s.run(() => window.__HARROWMINT__.invoke('bench_probe_delivery', { events: 1000, script: false }));
  figures.probeScript = await s.run(() => window.__HARROWMINT__.invoke('bench_probe_delivery', { events: 1000, script: true }));
  figures.batchedMBs = batched.bytes / 1e6 / (batched.ms / 1000);
  figures.singleMBs = single.bytes / 1e6 / (single.ms / 1000);

  const startups = [];
  for (let i = 0; i < 5; i++) {
    const again = await app.restart();
    startups.push(await again.run(() => window.__HARROWMINT__.invoke('bench_startup', {})));
  }
  startups.sort((a, b) => a - b);
  figures.driverStartupMs = startups[Math.floor(startups.length / 2)];
  const plain = [];
  for (let i = 0; i < 5; i++) plain.push(await plainLaunch());
  plain.sort((a, b) => a - b);
  figures.startupMs = plain[Math.floor(plain.length / 2)];
  figures.startupAll = plain;
} finally {
  await app.stop();
}

const f = (x, d = 1) => Number(x).toFixed(d);
const table = `<!-- bridge:start -->
## Page bridge (bench/bridge/run.mjs)

Measured ${new Date().toISOString().slice(0, 10)} under Xvfb on this machine (${process.arch}, WebKitGTK, release build with debug info).

| figure | value | baseline in the same run |
|---|---|---|
| awaited command round trip, median | ${f(figures.command.medianUs)} µs | loopback TCP round trip, median ${f(figures.socket.medianUs)} µs (ratio ${f(figures.command.medianUs / figures.socket.medianUs)}x) |
| awaited command round trip, p99 | ${f(figures.command.p99Us)} µs | loopback TCP round trip, p99 ${f(figures.socket.p99Us)} µs (ratio ${f(figures.command.p99Us / figures.socket.p99Us)}x) |
| 4 KiB text events to a page listener, batched per main-loop turn | ${f(figures.batchedMBs)} MB/s | one page call per event: ${f(figures.singleMBs)} MB/s (batching ${f(figures.batchedMBs / figures.singleMBs)}x) |
| one page call carrying 1,000 such events (4.1 MB) as a function argument | ${f(figures.probeArgs)} ms | the same batch as a script literal: ${f(figures.probeScript)} ms |
| launch to the page's first script (median of 5 plain launches) | ${f(figures.startupMs)} ms | runs: ${figures.startupAll.map((x) => f(x, 0)).join(', ')} ms; started by WebDriver: ${f(figures.driverStartupMs)} ms |

Round trips: ${ROUND_TRIPS.toLocaleString('en')} calls awaited one after another from the page; the time between two
arrivals on the native side is one round trip (mean from the page's wall clock: ${f(figures.command.meanUsFromWall)} µs).
Machine load while measuring (1-minute load average): ${loadavg()[0].toFixed(1)} on ${cpus().length} cores.
Launch is measured from the process's start (kernel start time) to the bridge's first message from the page.
<!-- bridge:end -->`;

console.log(table);
if (process.argv.includes('--write')) {
  const path = resolve(root, 'docs/performance.md');
  let doc = existsSync(path) ? readFileSync(path, 'utf8') : '# Performance\n\nFigures measured by the benchmarks in bench/.\n';
  const re = /<!-- bridge:start -->[\s\S]*<!-- bridge:end -->/;
  doc = re.test(doc) ? doc.replace(re, table) : `${doc.trimEnd()}\n\n${table}\n`;
  writeFileSync(path, doc);
  console.log(`written to ${path}`);
}
