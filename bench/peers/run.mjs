// The app beside other terminals on one X display, as a user sees them:
//   bench/peers/run.sh [build] [--write]
// Environment: ROUNDS (quiet rounds, default 3), LOADED_ROUNDS (rounds with a CPU load of twice the cores beside
// them, default 1), KEYS (keys a measurement, default 30), ONLY=harrowmint,kitty,alacritty,xterm, GRID=130x40,
// APP_FEATURES (JSON merged into the app's `features`), HARROWMINT_BIN (the app; default <build>/harrowmint),
// MEASURE (what besides the launch: keys, output, tabs; default all three, e.g. MEASURE=keys for start-up and typing),
// HARROWMINT_BEFORE_BIN (an earlier build, measured beside as "harrowmint-before", tabs left out).
//
// Every terminal runs bash with a prompt that starts with two cells of magenta background (SGR 48;5;201) in its own
// HOME, cursor blink off, the same grid of cells (checked with `stty size`; a window that does not match is resized
// until it does), in the same minutes (the rounds interleave the terminals). Per round and terminal:
//   launch: exec until the prompt's magenta shows on the X display (bench_screen_probe);
//   keys:   an XTest key "x" until the screen beside the prompt changes (then BackSpace);
//   cat, seq: `cat` of an 18 MiB text file of mixed line lengths (a tenth of the lines 240-1,200 characters long,
//           so they wrap) and `seq 1 2000000`: the shell's own time ($EPOCHREALTIME), the time until the end
//           marker the shell prints after the output (two cells of SGR 48;5;46, pure green) shows on the X display,
//           and the CPU time of all the terminal's processes but the shells and their children (/proc) per MB.
// Once per terminal, each in a fresh launch (tabs: kitty's own, alacritty's windows of one process, the app's
// through its test hook in a WebDriver launch; xterm has neither and sits these out):
//   keys typed in one tab, idle and while another (hidden) tab runs `yes`;
//   30 s of `yes` in 4 tabs while a CPU load of twice the cores runs beside it: resident memory (RSS) at the start,
//           its peak, and 10 s after Ctrl+C was typed in every tab; the app's own process and its web processes apart;
//   10 fresh idle tabs: PSS and RSS of all the terminal's processes (shells included), the lowest of 20 readings
//           over 10 s; then `cat` of the 18 MiB file in all ten at once: until all are done, the peak, 10 s after.
// Ratios are to kitty's figure in the same run. --write puts the tables into docs/performance.md (between the
// peers markers).
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { cpus, loadavg, tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { activateWindow, appBinary, launch, waitFor } from '../../ui/e2e/harness.mjs';
import { hook, seededHome, tabsAttached, waitForTestHook } from '../../ui/e2e/fixtures/seededProfile.mjs';
import { appPid, isWebProcess, processTree } from '../../ui/e2e/fixtures/processes.mjs';

const root = resolve(new URL('.', import.meta.url).pathname, '../..');
const PROBE = process.env.SCREEN_PROBE;
const ROUNDS = Number(process.env.ROUNDS ?? 3);
const LOADED_ROUNDS = Number(process.env.LOADED_ROUNDS ?? 1);
const KEYS = Number(process.env.KEYS || 30);
const ONLY = (process.env.ONLY || 'harrowmint,harrowmint-before,kitty,alacritty,xterm').split(',');
const [GRID_COLS, GRID_ROWS] = (process.env.GRID || '130x40').split('x').map(Number);
const TEXT_MB = 18;
const SEQ_BYTES = 14888897; // bytes `seq 1 2000000` prints
const LOAD_PROCESSES = 2 * cpus().length;
// What is measured: launch (always), keys, output (cat and seq), tabs (the tab measurements).
const MEASURE = new Set((process.env.MEASURE || 'keys,output,tabs').split(','));

// A window manager, so a new window takes the keyboard focus as on a desktop.
if (has('openbox')) {
  const wm = spawn('openbox', ['--sm-disable'], { stdio: 'ignore' });
  wm.unref();
  process.once('exit', () => wm.kill());
}
await sleep(300);

const work = mkdtempSync(join(tmpdir(), 'hm-peers-'));
const f = (v, d = 1) => (Number.isFinite(v) ? v.toFixed(d) : '-');
const median = (values) => {
  const s = (values ?? []).filter((v) => Number.isFinite(v)).sort((a, b) => a - b);
  if (s.length === 0) return NaN;
  const m = Math.floor(s.length / 2);
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};
const quantile = (values, q) => {
  const s = (values ?? []).filter((v) => Number.isFinite(v)).sort((a, b) => a - b);
  return s.length ? s[Math.min(s.length - 1, Math.floor(q * s.length))] : NaN;
};

// ---- the text file: mixed line lengths, a tenth of the lines long enough to wrap ----
function writeText(file) {
  let seed = 7;
  const rand = () => ((seed = (seed * 1103515245 + 12345) >>> 0) / 2 ** 32);
  const words = ['alpha', 'build', 'cache', 'delta', 'event', 'frame', 'glyph', 'host', 'input', 'json', 'kernel', 'layout',
    'module', 'node', 'output', 'parse', 'queue', 'render', 'shell', 'token'];
  const lines = [];
  let size = 0;
  for (let i = 0; size < TEXT_MB * 1024 * 1024; i++) {
    const want = rand() < 0.1 ? 240 + Math.floor(rand() * 961) : 10 + Math.floor(rand() * 111);
    let line = `${String(i).padStart(7, '0')} `;
    while (line.length < want) line += `${words[Math.floor(rand() * words.length)]} `;
    line = line.slice(0, want);
    lines.push(line);
    size += line.length + 1;
  }
  writeFileSync(file, `${lines.join('\n')}\n`);
}
const textFile = join(work, 'text');
writeText(textFile);
const textBytes = readFileSync(textFile).length;

// ---- the shell every terminal runs ----
// The end marker: two cells of pure green, printed once the output is through.
const END_MARKER = "printf '\\e[48;5;46m  \\e[0m\\n'";
function bashrc(outDir) {
  return [
    'HISTFILE=/dev/null',
    "PS1='\\[\\e[48;5;201m\\]  \\[\\e[0m\\] '",
    'PROMPT_COMMAND=',
    `gs() { stty size > ${outDir}/grid; }`,
    `bc() { local t0=$EPOCHREALTIME; cat ${textFile}; local t1=$EPOCHREALTIME; ${END_MARKER}; echo "$t0 $t1" > ${outDir}/out.$1; }`,
    `bs() { local t0=$EPOCHREALTIME; seq 1 2000000; local t1=$EPOCHREALTIME; ${END_MARKER}; echo "$t0 $t1" > ${outDir}/out.$1; }`,
    // Waits on the go FIFO until the bench opens it, so that ten tabs start their floods together.
    `flood() { cat ${outDir}/go > /dev/null; cat ${textFile}; touch ${outDir}/flood.$1; }`,
    '',
  ].join('\n');
}

function writeShellFiles(home) {
  writeFileSync(join(home, '.bashrc'), bashrc(home));
  writeFileSync(join(home, '.bash_profile'), '. ~/.bashrc\n');
}

function makeHome(name) {
  const home = join(work, name);
  mkdirSync(home, { recursive: true });
  writeShellFiles(home);
  return home;
}

// ---- the terminals ----
// The rc file is named: some terminals set HOME from the password database for the shell.
const shell = (home) => ['bash', '--rcfile', join(home, '.bashrc')];
const font = 'DejaVu Sans Mono';
const xdo = (...args) => execFileSync('xdotool', args.map(String), { encoding: 'utf8' });
const activeWindow = () => Number(xdo('getactivewindow').trim());
// A returning user of the app in `binary`: one WebDriver launch first answers the first-run questions in this HOME.
async function prepareApp(target, binary) {
  const features = JSON.parse(process.env.APP_FEATURES || '{}');
  const fixture = seededHome({ profiles: { default: { window: { defaultShell: '/bin/bash' }, theme: { terminal: { cursorBlink: false } }, features } } });
  target.fixture = fixture;
  writeShellFiles(fixture.home);
  const app = await launch({ home: fixture.home, binary });
  try {
    await waitForTestHook(app.session);
    await waitFor(async () => (await hook(app.session, 'workspace')).tabs.length === 1, { what: 'the first tab' });
    await sleep(1500);
  } finally {
    await app.stop();
  }
  target.home = fixture.home;
}

const terminals = {
  harrowmint: {
    available: () => existsSync(appBinary()),
    prepare() {
      return prepareApp(this, appBinary());
    },
    argv: () => [appBinary()],
    env(home) {
      return { HOME: home, XDG_CONFIG_HOME: join(home, '.config'), XDG_CACHE_HOME: join(home, '.cache'), XDG_DATA_HOME: join(home, '.local/share') };
    },
  },
  // An earlier build of the app beside this one (HARROWMINT_BEFORE_BIN), measured the same way: before and after
  // in the same minutes. Its tab measurements are left out.
  'harrowmint-before': {
    available: () => Boolean(process.env.HARROWMINT_BEFORE_BIN) && existsSync(process.env.HARROWMINT_BEFORE_BIN),
    prepare() {
      return prepareApp(this, process.env.HARROWMINT_BEFORE_BIN);
    },
    argv: () => [process.env.HARROWMINT_BEFORE_BIN],
    env: (home) => terminals.harrowmint.env(home),
    noTabs: true,
  },
  kitty: {
    available: () => has('kitty'),
    argv: (home) => ['kitty', '--config', 'NONE', '-o', 'shell_integration=disabled', '-o', 'cursor_blink_interval=0',
      '-o', 'remember_window_size=no', '-o', `initial_window_width=${GRID_COLS}c`, '-o', `initial_window_height=${GRID_ROWS}c`,
      '-o', `font_family=${font}`, '-o', 'font_size=11', '-o', 'update_check_interval=0',
      // New tabs run the same shell.
      '-o', `shell=${shell(home).join(' ')}`, ...shell(home)],
    tabs: {
      async open() {
        xdo('key', 'ctrl+shift+t');
        await sleep(600);
      },
      // Back to the first tab from the n-th (kitty's previous-tab key).
      async first(sess, n) {
        for (let i = 1; i < n; i++) {
          xdo('key', 'ctrl+shift+Left');
          await sleep(150);
        }
      },
      async next() {
        xdo('key', 'ctrl+shift+Right');
        await sleep(150);
      },
    },
  },
  alacritty: {
    available: () => has('alacritty'),
    argv(home) {
      const cfg = join(home, 'alacritty.yml');
      // The shell in the configuration, so that new windows run it too.
      writeFileSync(cfg, `window:\n  dimensions:\n    columns: ${GRID_COLS}\n    lines: ${GRID_ROWS}\nfont:\n  size: 11\n  normal:\n    family: ${font}\ncursor:\n  blinking: Never\n` +
        `shell:\n  program: bash\n  args: [--rcfile, ${join(home, '.bashrc')}]\n`);
      return ['alacritty', '--config-file', cfg];
    },
    // No tabs: windows of the same process, opened over its socket; the new one takes the focus.
    tabs: {
      async open(sess) {
        const dir = process.env.XDG_RUNTIME_DIR || '/tmp';
        const sock = readdirSync(dir).find((n) => n.startsWith('Alacritty-') && n.endsWith(`-${sess.pid}.sock`));
        const before = activeWindow();
        execFileSync('alacritty', ['msg', '--socket', join(dir, sock), 'create-window', '--working-directory', sess.home]);
        await waitFor(() => activeWindow() !== before, { timeout: 10000, interval: 50, what: 'the new alacritty window' });
        sess.windows.push(activeWindow());
        await sleep(600);
      },
      async first(sess) {
        xdo('windowactivate', '--sync', sess.windows[0]);
        await sleep(300);
      },
      async next(sess) {
        const at = sess.windows.indexOf(activeWindow());
        xdo('windowactivate', '--sync', sess.windows[(at + 1) % sess.windows.length]);
        await sleep(150);
      },
    },
  },
  xterm: {
    available: () => has('xterm'),
    argv: (home) => ['xterm', '-fa', font, '-fs', '11', '-geometry', `${GRID_COLS}x${GRID_ROWS}`, '-e', ...shell(home)],
    // xterm scrolls `seq`'s short lines at well under 1 MB/s: a minute a round, left out.
    noSeq: true,
  },
};

function has(program) {
  try {
    execFileSync('sh', ['-c', `command -v ${program}`], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
}

function probe(...args) {
  try {
    return JSON.parse(execFileSync(PROBE, args.map(String), { encoding: 'utf8', maxBuffer: 1 << 20 }).trim().split('\n').pop());
  } catch (e) {
    const out = String(e.stdout || '').trim();
    if (out) return JSON.parse(out.split('\n').pop());
    throw e;
  }
}
// The probe in the background (for the end marker while the output runs).
function probeLater(...args) {
  return new Promise((resolveProbe, reject) => {
    const child = spawn(PROBE, args.map(String), { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    child.stdout.on('data', (d) => { out += d; });
    child.on('error', reject);
    child.on('close', () => {
      try {
        resolveProbe(JSON.parse(out.trim().split('\n').pop()));
      } catch (e) {
        reject(e);
      }
    });
  });
}

const alive = (pid) => {
  try {
    return !/^\S+ \(.*\) Z/.test(readFileSync(`/proc/${pid}/stat`, 'utf8'));
  } catch {
    return false;
  }
};
async function stopGroup(pid) {
  for (const signal of ['SIGTERM', 'SIGKILL']) {
    try { process.kill(-pid, signal); } catch { /* gone */ }
    try { await waitFor(() => !alive(pid), { timeout: 10000, interval: 50, what: `process ${pid} to end` }); return; } catch { /* next signal */ }
  }
}
// Before a launch the screen must not show a prompt marker left by the last one.
const screenClear = () => waitFor(() => probe('find', 1).error !== undefined, { timeout: 10000, what: 'the screen without a prompt' });

// ---- a CPU load of twice the cores ----
function startLoad() {
  const hogs = [];
  for (let i = 0; i < LOAD_PROCESSES; i++) hogs.push(spawn('sh', ['-c', 'while :; do :; done'], { stdio: 'ignore' }));
  return () => {
    for (const h of hogs) h.kill('SIGKILL');
  };
}

// ---- /proc: CPU time and memory of a terminal's processes ----
const CLK_TCK = 100;
function cpuSeconds(pid) {
  try {
    const text = readFileSync(`/proc/${pid}/stat`, 'utf8');
    const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
    return (Number(fields[11]) + Number(fields[12])) / CLK_TCK;
  } catch {
    return 0;
  }
}
// The terminal's processes: the trees of `pids`, the shells and everything below them left out unless asked.
function terminalProcesses(pids, { shells = false } = {}) {
  const seen = new Map();
  for (const r of pids) for (const p of processTree(r)) seen.set(p.pid, p);
  if (shells) return [...seen.values()];
  const left = new Set();
  for (const p of seen.values()) if (p.name === 'bash') for (const q of processTree(p.pid)) left.add(q.pid);
  return [...seen.values()].filter((p) => !left.has(p.pid));
}
const cpuOf = (pids) => terminalProcesses(pids).reduce((sum, p) => sum + cpuSeconds(p.pid), 0);
function smaps(pid) {
  try {
    const text = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
    const kb = (k) => Number(new RegExp(`^${k}:\\s+(\\d+)`, 'm').exec(text)?.[1] ?? 0);
    return { pss: kb('Pss'), rss: kb('Rss') };
  } catch {
    return { pss: 0, rss: 0 };
  }
}
// MiB: { pss, rss } of all the terminal's processes, and for the app its own process and its web processes apart.
function memoryOf(pids, options) {
  const out = { pss: 0, rss: 0, appRss: 0, webRss: 0 };
  for (const p of terminalProcesses(pids, options)) {
    const m = smaps(p.pid);
    out.pss += m.pss / 1024;
    out.rss += m.rss / 1024;
    if (p.name === 'harrowmint') out.appRss += m.rss / 1024;
    if (isWebProcess(p)) out.webRss += m.rss / 1024;
  }
  return out;
}
// The floor of 20 readings over 10 s: a garbage collector's saw-tooth left out.
async function settled(read) {
  let low = null;
  for (let i = 0; i < 20; i++) {
    await sleep(500);
    const m = read();
    low = low ? Object.fromEntries(Object.entries(m).map(([k, v]) => [k, Math.min(v, low[k])])) : m;
  }
  return low;
}

// ---- in the shell ----
async function typeLine(text) {
  xdo('type', '--delay', '2', text);
  xdo('key', 'Return');
}
async function waitFile(path, timeout = 240000) {
  let text = '';
  await waitFor(() => existsSync(path) && (text = readFileSync(path, 'utf8')).trim() !== '' && text.endsWith('\n'),
    { timeout, interval: 50, what: `${path} to be written` });
  return text.trim();
}
const findPrompt = (timeout = 10000) => {
  const at = probe('find', timeout);
  if (at.error) throw new Error(at.error);
  return at.box;
};

// The terminal's grid, from `stty size` in its shell; a window that does not show GRID is resized until it does.
async function ensureGrid(sess) {
  const read = async () => {
    const file = join(sess.home, 'grid');
    rmSync(file, { force: true });
    await typeLine('gs');
    const [rows, cols] = (await waitFile(file, 20000)).split(/\s+/).map(Number);
    return { rows, cols };
  };
  let grid = await read();
  let cell = { w: 8.5, h: 17 };
  for (let i = 0; i < 8 && (grid.rows !== GRID_ROWS || grid.cols !== GRID_COLS); i++) {
    const geometry = Object.fromEntries(xdo('getwindowgeometry', '--shell', sess.window).trim().split('\n').map((l) => l.split('=')));
    const w = Number(geometry.WIDTH);
    const h = Number(geometry.HEIGHT);
    const nw = Math.round(w + (GRID_COLS - grid.cols) * cell.w);
    const nh = Math.round(h + (GRID_ROWS - grid.rows) * cell.h);
    xdo('windowsize', sess.window, nw, nh);
    await sleep(800);
    const next = await read();
    if (next.cols !== grid.cols && nw !== w) cell.w = Math.abs((nw - w) / (next.cols - grid.cols));
    if (next.rows !== grid.rows && nh !== h) cell.h = Math.abs((nh - h) / (next.rows - grid.rows));
    grid = next;
  }
  sess.grid = `${grid.cols}x${grid.rows}`;
  await typeLine('clear');
  await sleep(500);
  sess.box = findPrompt();
}

// One timed run: shell time, time until the end marker shows, CPU per MB.
async function timedRun(sess, fn, tag, bytes) {
  const out = join(sess.home, `out.${tag}`);
  rmSync(out, { force: true });
  await typeLine('clear');
  await sleep(400);
  sess.box = findPrompt();
  const [x0] = sess.box;
  // The marker shows at the start of a line: a strip over the terminal's first columns, top to bottom.
  const marker = probeLater('color', 240000, '00ff00', x0, 0, Math.min(x0 + 24, 1919), 1079);
  await sleep(100);
  const cpu0 = cpuOf(sess.pids);
  await typeLine(`${fn} ${tag}`);
  const drawn = await marker;
  const cpu1 = cpuOf(sess.pids);
  if (drawn.error) throw new Error(`${sess.name} ${fn}: ${drawn.error}`);
  const [t0, t1] = (await waitFile(out)).split(' ').map(Number);
  const mb = bytes / 1e6;
  return { shell: mb / (t1 - t0), drawn: mb / (drawn.epoch - t0), lag: drawn.epoch - t1, cpu: (cpu1 - cpu0) / mb };
}

// ---- sessions: a launched terminal ----
async function launchTerminal(name, t) {
  await screenClear();
  const home = t.home;
  const env = { ...process.env, SHELL: '/bin/bash', ...(t.env ? t.env(home) : { HOME: home }) };
  const started = probe(...['launch', 60000, 'env', '-C', home, ...Object.entries(env).map(([k, v]) => `${k}=${v}`), ...t.argv(home)]);
  if (started.error) throw new Error(`${name}: ${started.error}`);
  await sleep(1000);
  const sess = { name, home, pid: started.pid, pids: [started.pid], launchMs: started.ms, window: activeWindow() };
  sess.windows = [sess.window];
  await ensureGrid(sess);
  return sess;
}

function emptyRun() {
  return { shell: [], drawn: [], lag: [], cpu: [] };
}
function pushRun(into, r) {
  for (const k of Object.keys(into)) into[k].push(r[k]);
}

async function round(name, t, r, loaded, res) {
  // A loaded round starts its load before the launch: the launch and the keys are measured beside it too.
  const stopLoad = loaded ? startLoad() : null;
  try {
    const sess = await launchTerminal(name, t);
    try {
      res.grid = sess.grid;
      const into = loaded ? res.loaded : res;
      into.launch.push(sess.launchMs);
      if (MEASURE.has('keys')) {
        const [x0, y0, , y1] = sess.box;
        const keys = probe('keys', KEYS, x0, y0, Math.min(x0 + 400, 1919), y1);
        into.keys.push(...keys.ms);
        into.misses += keys.misses;
      }
      if (MEASURE.has('output')) {
        pushRun(into.cat, await timedRun(sess, 'bc', `c${r}${loaded ? 'l' : ''}`, textBytes));
        if (!t.noSeq) pushRun(into.seq, await timedRun(sess, 'bs', `s${r}${loaded ? 'l' : ''}`, SEQ_BYTES));
      }
    } finally {
      await stopGroup(sess.pid);
    }
  } finally {
    stopLoad?.();
  }
}

// ---- tabs of the peers, by their keys and windows ----
// The app's tabs go through its test hook in a WebDriver launch (appTabs below).
async function peerTabs(name, t, job) {
  const sess = await launchTerminal(name, t);
  try {
    return await job(sess, t.tabs);
  } finally {
    await stopGroup(sess.pid);
  }
}

const keysBox = (box) => [box[0], box[1], Math.min(box[0] + 400, 1919), box[3]];

// Keys in the first tab, idle and while the second runs `yes`.
async function peerKeysBesideYes(sess, tabs) {
  const out = {};
  out.idle = probe('keys', KEYS, ...keysBox(sess.box)).ms;
  await tabs.open(sess);
  await typeLine('yes');
  await tabs.first(sess, 2);
  await sleep(1500);
  out.yes = probe('keys', KEYS, ...keysBox(sess.box)).ms;
  return out;
}

// 30 s of `yes` in 4 tabs beside a CPU load of twice the cores: RSS at the start, peak, 10 s after Ctrl+C everywhere.
async function yesInFourTabs(sample, startYes, stopYes) {
  const stopLoad = startLoad();
  try {
    await sleep(1000);
    const start = sample();
    await startYes();
    let peak = start;
    const began = Date.now();
    while (Date.now() - began < 30000) {
      const m = sample();
      peak = Object.fromEntries(Object.entries(m).map(([k, v]) => [k, Math.max(v, peak[k])]));
      await sleep(250);
    }
    await stopYes();
    const stopped = Date.now();
    while (Date.now() - stopped < 10000) {
      const m = sample();
      peak = Object.fromEntries(Object.entries(m).map(([k, v]) => [k, Math.max(v, peak[k])]));
      await sleep(250);
    }
    return { start, peak, after: sample() };
  } finally {
    stopLoad();
  }
}

async function peerYes4(sess, tabs) {
  return yesInFourTabs(
    () => memoryOf(sess.pids),
    async () => {
      await typeLine('yes');
      for (let i = 1; i < 4; i++) {
        await tabs.open(sess);
        await typeLine('yes');
      }
    },
    async () => {
      xdo('key', 'ctrl+c');
      await tabs.first(sess, 4);
      for (let i = 1; i < 4; i++) {
        xdo('key', 'ctrl+c');
        await tabs.next(sess);
      }
    },
  );
}

// Ten idle tabs (floor of PSS and RSS), then `cat` of the file in all ten at once.
async function floods(sample, home, startTabs, waitShells) {
  const out = {};
  await startTabs();
  await waitShells();
  out.idle = await settled(() => sample(true));
  out.beforeFlood = sample(false);
  // Opening the FIFO for writing lets every waiting reader go at once.
  writeFileSync(join(home, 'go'), '');
  const began = Date.now();
  let peak = sample(false);
  while (![...Array(10).keys()].every((i) => existsSync(join(home, `flood.${i}`)))) {
    const m = sample(false);
    peak = Object.fromEntries(Object.entries(m).map(([k, v]) => [k, Math.max(v, peak[k])]));
    if (Date.now() - began > 600000) throw new Error('the floods did not finish in 10 minutes');
    await sleep(200);
  }
  out.seconds = (Date.now() - began) / 1000;
  const done = Date.now();
  while (Date.now() - done < 10000) {
    const m = sample(false);
    peak = Object.fromEntries(Object.entries(m).map(([k, v]) => [k, Math.max(v, peak[k])]));
    await sleep(250);
  }
  out.peak = peak;
  out.after = sample(false);
  return out;
}

function clearFloodFiles(home) {
  rmSync(join(home, 'go'), { force: true });
  execFileSync('mkfifo', [join(home, 'go')]);
  for (let i = 0; i < 10; i++) rmSync(join(home, `flood.${i}`), { force: true });
}

async function peerFloods(sess, tabs) {
  clearFloodFiles(sess.home);
  return floods(
    (shells) => memoryOf(sess.pids, { shells }),
    sess.home,
    async () => {
      await typeLine('flood 0');
      for (let i = 1; i < 10; i++) {
        await tabs.open(sess);
        await typeLine(`flood ${i}`);
      }
    },
    () => waitFor(() => terminalProcesses(sess.pids, { shells: true }).filter((p) => p.name === 'bash').length >= 10,
      { timeout: 60000, what: 'ten shells' }),
  );
}

// ---- the app's tabs: a WebDriver launch, tabs through the test hook ----
async function appSession(t, job) {
  await screenClear();
  const app = await launch({ home: t.home });
  const s = app.session;
  try {
    await waitForTestHook(s);
    await waitFor(() => tabsAttached(s, 1), { what: 'the first pane' });
    const pid = appPid(t.home);
    activateWindow('Harrowmint');
    const sess = { name: 'harrowmint', home: t.home, pid, pids: [pid], window: activeWindow() };
    sess.windows = [sess.window];
    await ensureGrid(sess);
    return await job(s, sess);
  } finally {
    await app.stop();
  }
}

async function appKeysBesideYes(s, sess) {
  const out = {};
  const [first] = await tabsAttached(s, 1);
  out.idle = probe('keys', KEYS, ...keysBox(sess.box)).ms;
  await hook(s, 'addTab');
  const tabs = await waitFor(() => tabsAttached(s, 2), { what: 'two panes' });
  await hook(s, 'writeToTab', tabs[1].id, 'yes\r');
  await hook(s, 'focusTab', first.id);
  activateWindow('Harrowmint');
  await sleep(1500);
  out.yes = probe('keys', KEYS, ...keysBox(sess.box)).ms;
  await hook(s, 'writeToTab', tabs[1].id, '\x03');
  return out;
}

async function appYes4(s, sess) {
  for (let i = 1; i < 4; i++) await hook(s, 'addTab');
  const tabs = await waitFor(() => tabsAttached(s, 4), { timeout: 60000, what: 'four panes' });
  const out = await yesInFourTabs(
    () => memoryOf(sess.pids),
    async () => {
      for (const tab of tabs) await hook(s, 'writeToTab', tab.id, 'yes\r');
    },
    async () => {
      for (const tab of tabs) await hook(s, 'writeToTab', tab.id, '\x03');
    },
  );
  // Every shell is back at its prompt.
  for (const [i, tab] of tabs.entries()) await hook(s, 'writeToTab', tab.id, `echo BACK-$((${i}+100))\r`);
  out.back = await waitFor(async () => {
    for (const [i, tab] of tabs.entries()) if (!(await hook(s, 'sessionText', tab.id)).includes(`BACK-${i + 100}`)) return null;
    return true;
  }, { timeout: 60000, what: 'every shell back after Ctrl+C' }).catch(() => false);
  return out;
}

async function appFloods(s, sess) {
  clearFloodFiles(sess.home);
  let tabs;
  return floods(
    (shells) => memoryOf(sess.pids, { shells }),
    sess.home,
    async () => {
      for (let i = 1; i < 10; i++) await hook(s, 'addTab');
      tabs = await waitFor(() => tabsAttached(s, 10), { timeout: 60000, what: 'ten panes' });
      for (const [i, tab] of tabs.entries()) await hook(s, 'writeToTab', tab.id, `flood ${i}\r`);
    },
    () => waitFor(() => terminalProcesses(sess.pids, { shells: true }).filter((p) => p.name === 'bash').length >= 10,
      { timeout: 60000, what: 'ten shells' }),
  );
}

// ---- the run ----
const results = {};
const skipped = [];
const load = [loadavg()[0]];
const loadUnder = [];
const note = (...args) => console.log(...args);
try {
  for (const [name, t] of Object.entries(terminals)) {
    if (!ONLY.includes(name)) continue;
    if (!t.available()) { skipped.push(name); note(`${name}: not installed, skipped`); continue; }
    results[name] = { launch: [], keys: [], misses: 0, cat: emptyRun(), seq: emptyRun(),
      loaded: { launch: [], keys: [], misses: 0, cat: emptyRun(), seq: emptyRun() } };
    if (t.prepare) await t.prepare();
    else t.home = makeHome(name);
  }
  for (let r = 0; r < ROUNDS + LOADED_ROUNDS; r++) {
    const loaded = r >= ROUNDS;
    for (const name of Object.keys(results)) {
      const res = results[name];
      await round(name, terminals[name], r, loaded, res);
      const into = loaded ? res.loaded : res;
      (loaded ? loadUnder : load).push(loadavg()[0]);
      note(`round ${r + 1}${loaded ? ' (loaded)' : ''} ${name} (${res.grid}): launch ${f(into.launch.at(-1), 0)} ms, keys median ${f(median(into.keys), 2)} ms, ` +
        `cat ${f(into.cat.shell.at(-1))} MB/s in the shell, ${f(into.cat.drawn.at(-1))} drawn (+${f(into.cat.lag.at(-1), 2)} s), ${f(into.cat.cpu.at(-1), 3)} CPU s/MB; ` +
        `seq ${f(into.seq.shell.at(-1))} / ${f(into.seq.drawn.at(-1))} MB/s (+${f(into.seq.lag.at(-1), 2)} s), ${f(into.seq.cpu.at(-1), 3)} CPU s/MB`);
    }
  }
  for (const name of Object.keys(results)) {
    const t = terminals[name];
    const res = results[name];
    const app = name === 'harrowmint';
    if (t.noTabs || (!app && !t.tabs)) continue;
    if (!MEASURE.has('tabs')) continue;
    // One failed measurement leaves its rows empty, not the whole run.
    const measure = async (key, appJob, peerJob) => {
      try {
        res[key] = app ? await appSession(t, appJob) : await peerTabs(name, t, peerJob);
      } catch (e) {
        note(`${name}: ${key} failed: ${e.message}`);
      }
    };
    await measure('keysYes', appKeysBesideYes, peerKeysBesideYes);
    await measure('yes4', appYes4, peerYes4);
    loadUnder.push(loadavg()[0]);
    await measure('tabs10', appFloods, peerFloods);
    load.push(loadavg()[0]);
    note(`${name}: keys idle ${f(median(res.keysYes?.idle), 2)} / beside yes ${f(median(res.keysYes?.yes), 2)} ms; ` +
      `yes x4 RSS ${f(res.yes4?.start.rss, 0)} -> peak ${f(res.yes4?.peak.rss, 0)} -> ${f(res.yes4?.after.rss, 0)} MiB; ` +
      `10 tabs ${f(res.tabs10?.idle.pss, 0)} MiB PSS, floods ${f(res.tabs10?.seconds)} s, peak RSS ${f(res.tabs10?.peak.rss, 0)}, after ${f(res.tabs10?.after.rss, 0)} MiB`);
  }
} finally {
  await terminals.harrowmint.fixture?.remove();
  await terminals['harrowmint-before'].fixture?.remove();
  rmSync(work, { recursive: true, force: true });
}

// ---- the tables ----
const names = Object.keys(results);
const k = results.kitty;
const cell = (name, value, kittyValue, digits) => {
  const ratio = k && name !== 'kitty' && Number.isFinite(value) && Number.isFinite(kittyValue) && kittyValue !== 0
    ? ` (${(value / kittyValue).toFixed(2)}x)` : '';
  return `${f(value, digits)}${ratio}`;
};
// A row that no terminal has a figure for (not measured in this run) is left out.
const row = (label, pick, digits = 1) => {
  const values = names.map((n) => pick(results[n]));
  if (!values.some((v) => Number.isFinite(v))) return null;
  return `| ${label} | ${names.map((n, i) => cell(n, values[i], k ? pick(k) : NaN, digits)).join(' | ')} |`;
};
const plain = (label, pick) => {
  const values = names.map((n) => pick(results[n]) ?? '-');
  return values.every((v) => v === '-') ? null : `| ${label} | ${values.join(' | ')} |`;
};
const m = (v) => median(v);
const lines = [
  `Measured ${new Date().toISOString().slice(0, 16).replace('T', ' ')} UTC on ${cpus().length} cores (${cpus()[0]?.model ?? 'unknown'}), ` +
    `load average ${f(Math.min(...load))}-${f(Math.max(...load))} in the quiet rows and ${loadUnder.length ? `${f(Math.min(...loadUnder))}-${f(Math.max(...loadUnder))}` : '-'} ` +
    `in the rows with ${LOAD_PROCESSES} busy loops beside them; Xvfb 1920x1080, Mesa llvmpipe; ${ROUNDS} quiet and ${LOADED_ROUNDS} loaded rounds, ${KEYS} keys a measurement; ` +
    `the ${TEXT_MB} MiB file has ${Math.round(textBytes / 1e6)} MB; ratios are to kitty.${skipped.length ? ` Skipped (not installed): ${skipped.join(', ')}.` : ''}`,
  '',
  `| figure | ${names.join(' | ')} |`,
  `|---|${names.map(() => '---').join('|')}|`,
  plain('grid, cols x rows (`stty size`)', (r) => r.grid),
  row('exec to the prompt visible, median ms', (r) => m(r.launch), 0),
  row('key to the screen changing, median ms', (r) => m(r.keys), 2),
  row('key to the screen changing, p99 ms', (r) => quantile(r.keys, 0.99), 1),
  row(`\`cat\` of ${TEXT_MB} MiB: in the shell, median MB/s`, (r) => m(r.cat.shell)),
  row(`\`cat\`: drawn (end marker on the display), median MB/s`, (r) => m(r.cat.drawn)),
  row('`cat`: drawn end after the shell\'s end, median s', (r) => m(r.cat.lag), 2),
  row('`cat`: CPU s per MB (all processes but the shell\'s)', (r) => m(r.cat.cpu), 3),
  row('`seq 1 2000000`: in the shell, median MB/s', (r) => m(r.seq.shell)),
  row('`seq`: drawn, median MB/s', (r) => m(r.seq.drawn)),
  row('`seq`: drawn end after the shell\'s end, median s', (r) => m(r.seq.lag), 2),
  row('`seq`: CPU s per MB', (r) => m(r.seq.cpu), 3),
  row(`loaded (${LOAD_PROCESSES} busy loops): exec to the prompt visible, median ms`, (r) => m(r.loaded.launch), 0),
  row('loaded: key to the screen changing, median ms', (r) => m(r.loaded.keys), 2),
  row('loaded: key to the screen changing, p99 ms', (r) => quantile(r.loaded.keys, 0.99), 1),
  row('loaded: `cat` drawn, MB/s', (r) => m(r.loaded.cat.drawn)),
  row('loaded: `cat` drawn end after the shell\'s end, s (worst)', (r) => Math.max(...r.loaded.cat.lag), 2),
  row('loaded: `seq` drawn, MB/s', (r) => m(r.loaded.seq.drawn)),
  row('loaded: `seq` drawn end after the shell\'s end, s (worst)', (r) => (r.loaded.seq.lag.length ? Math.max(...r.loaded.seq.lag) : NaN), 2),
  row('keys idle (tabs launch), median ms', (r) => m(r.keysYes?.idle), 2),
  row('keys while another tab runs `yes`, median ms', (r) => m(r.keysYes?.yes), 2),
  plain('keys beside `yes` / idle', (r) => (r.keysYes ? `${f(m(r.keysYes.yes) / m(r.keysYes.idle), 2)}x` : '-')),
  row(`\`yes\` in 4 tabs, ${LOAD_PROCESSES} busy loops beside: RSS at the start, MiB`, (r) => r.yes4?.start.rss, 0),
  row('`yes` in 4 tabs: RSS peak, MiB', (r) => r.yes4?.peak.rss, 0),
  row('`yes` in 4 tabs: RSS 10 s after Ctrl+C in every tab, MiB', (r) => r.yes4?.after.rss, 0),
  row('10 idle tabs: PSS of all processes, MiB', (r) => r.tabs10?.idle.pss, 0),
  row('10 idle tabs: RSS of all processes, MiB', (r) => r.tabs10?.idle.rss, 0),
  row(`10 tabs each \`cat\` of ${TEXT_MB} MiB at once: all done after, s`, (r) => r.tabs10?.seconds),
  row('10 floods: RSS peak, MiB', (r) => r.tabs10?.peak.rss, 0),
  row('10 floods: RSS 10 s after the last, MiB', (r) => r.tabs10?.after.rss, 0),
  plain('10 floods: PSS peak / 10 s after, MiB', (r) => (r.tabs10 ? `${f(r.tabs10.peak.pss, 0)} / ${f(r.tabs10.after.pss, 0)}` : '-')),
  '',
  `Launch runs (ms): ${names.map((n) => `${n} ${results[n].launch.map((v) => v.toFixed(0)).join(', ')}`).join('; ')}.`,
  ...(LOADED_ROUNDS > 0 ? ['', `Loaded launch runs (ms): ${names.map((n) => `${n} ${results[n].loaded.launch.map((v) => v.toFixed(0)).join(', ')}`).join('; ')}.`] : []),
].filter((l) => l !== null);
const h = results.harrowmint;
if (h?.yes4) {
  const y = h.yes4;
  lines.push(
    '',
    'The app\'s own process and its web processes apart (RSS, MiB):',
    '',
    '| figure | app | web processes |',
    '|---|---|---|',
    `| \`yes\` in 4 tabs beside the load: start | ${f(y.start.appRss, 0)} | ${f(y.start.webRss, 0)} |`,
    `| peak (growth) | ${f(y.peak.appRss, 0)} (+${f(y.peak.appRss - y.start.appRss, 0)}) | ${f(y.peak.webRss, 0)} (+${f(y.peak.webRss - y.start.webRss, 0)}) |`,
    `| 10 s after Ctrl+C in every tab (of the start) | ${f(y.after.appRss, 0)} (${f((y.after.appRss / y.start.appRss) * 100, 0)} %) | ${f(y.after.webRss, 0)} (${f((y.after.webRss / y.start.webRss) * 100, 0)} %) |`,
    `| every shell answered after Ctrl+C | ${y.back ? 'yes' : 'no'} | |`,
  );
}
console.log(`\n${lines.join('\n')}`);

if (process.argv.includes('--write')) {
  const file = join(root, 'docs', 'performance.md');
  const begin = '<!-- peers:begin -->';
  const end = '<!-- peers:end -->';
  const block = `${begin}\n${lines.join('\n')}\n${end}`;
  let text = readFileSync(file, 'utf8');
  if (text.includes(begin)) text = text.replace(new RegExp(`${begin}[\\s\\S]*?${end}`), block);
  else text += `\n## Beside other terminals (bench/peers)\n\n${block}\n`;
  writeFileSync(file, text);
}
