// Start-up and memory of the real app under a virtual display:
//   xvfb-run -a -s "-screen 0 1920x1080x24" node bench/startup/run.mjs [--write]
// Start-up: five plain launches (no WebDriver) on a seeded HOME with bash as the shell. The
// program's log gives its own marks (event loop, main window, first page script: the bare
// page's launch time); the page's "Startup timings" debug-log entry gives wall-clock marks
// up to the first shell output drawn in the first pane. Memory: resident set of the app and
// of its web processes with 1 and with 10 terminal tabs (a WebDriver run; shells apart).
// --write puts the figures into docs/performance.md (between the start-up markers).
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { cpus, loadavg } from 'node:os';
import { spawn } from 'node:child_process';
import { setTimeout as sleep } from 'node:timers/promises';
import { appBinary, waitFor } from '../../ui/e2e/harness.mjs';
import { hook, launchSeeded, seededHome, tabsAttached, waitForTestHook } from '../../ui/e2e/fixtures/seededProfile.mjs';
import { appPid, memory } from '../../ui/e2e/fixtures/processes.mjs';

const root = resolve(new URL('.', import.meta.url).pathname, '../..');
const LAUNCHES = Number(process.env.LAUNCHES || 5);
const PROFILE = { default: { window: { defaultShell: '/bin/bash' } } };

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

// The homes are removed only after the last launch: the first launch's accessibility bus
// (started under Xvfb without a desktop session) keeps its socket in that launch's home,
// and a later launch whose web process cannot reach it never starts.
const homes = [];

/** One launch as a user starts the program; answers the marks in ms after the spawn. */
async function plainLaunch() {
  const fixture = seededHome({ profiles: PROFILE });
  const logFile = join(fixture.home, '.harrowmint', 'logs', 'debug.log');
  const env = { ...process.env, HOME: fixture.home, HARROWMINT_LOG: 'off,host=debug' };
  const started = Date.now();
  const child = spawn(appBinary(), [], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let err = '';
  child.stderr.on('data', (d) => (err += d));
  try {
    let entry = null;
    await waitFor(
      () => {
        if (!existsSync(logFile)) return false;
        const line = readFileSync(logFile, 'utf8').split('\n').find((l) => l.includes('] Startup timings | '));
        if (line) entry = JSON.parse(line.slice(line.indexOf(' | ') + 3));
        return !!entry;
      },
      { timeout: 30000, interval: 5, what: 'the startup timings' },
    );
    const marks = {};
    for (const [name, re] of [
      ['event-loop-ready', /event loop ready ([0-9.]+) ms/],
      ['main-window-created', /main window created ([0-9.]+) ms/],
      ['first-page-script', /first page script in window "main" ([0-9.]+) ms/],
    ]) {
      const m = re.exec(err);
      if (m) marks[name] = Number(m[1]);
    }
    for (const [name, at] of Object.entries(entry)) marks[name] = at - started;
    return marks;
  } finally {
    child.kill('SIGTERM');
    // Ended already (by the signal: exitCode stays null then) or on its way out.
    await new Promise((r) => (child.exitCode !== null || child.signalCode !== null ? r() : child.once('exit', r)));
    homes.push(fixture);
  }
}

// ---- memory ----
async function measureMemory() {
  const app = await launchSeeded({ profiles: PROFILE });
  try {
    const s = app.session;
    await waitForTestHook(s);
    const allAttached = (n) => tabsAttached(s, n);
    await waitFor(() => allAttached(1), { what: 'the first pane' });
    const pid = appPid(app.home);
    await sleep(3000);
    const one = memory(pid);
    for (let i = 0; i < 9; i++) await hook(s, 'addTab');
    await waitFor(() => allAttached(10), { what: 'ten panes', timeout: 30000 });
    await sleep(3000);
    const ten = memory(pid);
    return { one, ten };
  } finally {
    await app.stop();
  }
}

const runs = [];
let mem;
try {
  for (let i = 0; i < LAUNCHES; i++) runs.push(await plainLaunch());
  mem = await measureMemory();
} finally {
  for (const fixture of homes) await fixture.remove();
}
const names = [...new Set(runs.flatMap((r) => Object.keys(r)))];
const order = names.map((n) => [n, median(runs.map((r) => r[n]).filter((v) => v !== undefined))]).sort((a, b) => a[1] - b[1]);

const f1 = (v) => v.toFixed(1);
const lines = [
  `Measured ${new Date().toISOString().slice(0, 10)} on ${cpus().length} cores (${cpus()[0]?.model ?? 'unknown'}), load ${loadavg().map((v) => v.toFixed(2)).join(' ')}, Xvfb.`,
  '',
  `Start-up, median of ${LAUNCHES} plain launches, ms after the program was spawned:`,
  '',
  '| mark | median ms | runs |',
  '|---|---|---|',
  ...order.map(([n, v]) => `| ${n} | ${f1(v)} | ${runs.map((r) => (r[n] === undefined ? '-' : Math.round(r[n]))).join(', ')} |`),
  '',
  `First output drawn in the first pane: ${f1(median(runs.map((r) => r['first-output-drawn'])))} ms; the bare page's launch (first page script) in the same run: ${f1(median(runs.map((r) => r['first-page-script'])))} ms (ratio ${(median(runs.map((r) => r['first-output-drawn'])) / median(runs.map((r) => r['first-page-script']))).toFixed(2)}).`,
  '',
  'Resident memory (MiB; web = the WebKit processes and their sandbox helpers; shells apart):',
  '',
  '| tabs | app | web | app + web | shells |',
  '|---|---|---|---|---|',
  `| 1 | ${f1(mem.one.app)} | ${f1(mem.one.web)} | ${f1(mem.one.app + mem.one.web)} | ${f1(mem.one.shells)} |`,
  `| 10 | ${f1(mem.ten.app)} | ${f1(mem.ten.web)} | ${f1(mem.ten.app + mem.ten.web)} | ${f1(mem.ten.shells)} |`,
];
console.log(lines.join('\n'));

if (process.argv.includes('--write')) {
  const file = join(root, 'docs', 'performance.md');
  const begin = '<!-- startup:begin -->';
  const end = '<!-- startup:end -->';
  const block = `${begin}\n${lines.join('\n')}\n${end}`;
  let text = existsSync(file) ? readFileSync(file, 'utf8') : '# Performance\n';
  if (text.includes(begin)) text = text.replace(new RegExp(`${begin}[\\s\\S]*?${end}`), block);
  else text += `\n## Main window start-up and memory (bench/startup)\n\n${block}\n`;
  writeFileSync(file, text);
}
