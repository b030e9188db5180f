// The app beside other terminals on one X display, as a user sees them:
//   bench/peers/run.sh [build] [--write]   (ROUNDS, KEYS, ONLY=harrowmint,kitty,…, APP_FEATURES in the environment)
// Every terminal runs bash with a prompt that starts with two cells of magenta background
// (SGR 48;5;201) in its own HOME, cursor blink off, in the same minutes (the rounds
// interleave the terminals). Per round and terminal:
//   launch: exec until the prompt's magenta shows on the X display (bench_screen_probe);
//   keys:   an XTest key "x" until the screen beside the prompt changes (then BackSpace);
//   cat, seq: `cat` of an 18 MB text file and `seq 1 2000000`, timed inside the shell.
// Once per terminal: the proportional set size (PSS, /proc/*/smaps_rollup) of all its
// processes (shells included) with 10 fresh idle tabs (windows where a terminal has no tabs),
// the lowest reading over 10 s.
// The app alone: 10 tabs each running `cat` of the 18 MB file at once (peak and after), and
// keys typed while another tab runs `yes`. Ratios are the app's figure over kitty's.
// --write puts the tables into docs/performance.md (between the peers markers).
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
const ROUNDS = Number(process.env.ROUNDS || 3);
const KEYS = Number(process.env.KEYS || 30);
const ONLY = (process.env.ONLY || 'harrowmint,kitty,alacritty,xterm').split(',');
const TEXT_MB = 18;
const SEQ_BYTES = 14888897; // bytes `seq 1 2000000` prints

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
  const s = values.filter((v) => Number.isFinite(v)).sort((a, b) => a - b);
  if (s.length === 0) return NaN;
  const m = Math.floor(s.length / 2);
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};
const quantile = (values, q) => {
  const s = values.filter((v) => Number.isFinite(v)).sort((a, b) => a - b);
  return s.length ? s[Math.min(s.length - 1, Math.floor(q * s.length))] : NaN;
};

// ---- the shell every terminal runs ----
function writeText(file) {
  const words = ['alpha', 'build', 'cache', 'delta', 'event', 'frame', 'glyph', 'host', 'input', 'json', 'kernel', 'layout'];
  const lines = [];
  let size = 0;
  for (let i = 0; size < TEXT_MB * 1024 * 1024; i++) {
    let line = `${String(i).padStart(7, '0')} `;
    for (let w = 0; line.length < 72; w++) line += `${words[(i * 7 + w * 5) % words.length]} `;
    lines.push(line);
    size += line.length + 1;
  }
  writeFileSync(file, `${lines.join('\n')}\n`);
}
const textFile = join(work, 'text');
writeText(textFile);
const textBytes = readFileSync(textFile).length;

function bashrc(outDir) {
  return [
    'HISTFILE=/dev/null',
    "PS1='\\[\\e[48;5;201m\\]  \\[\\e[0m\\] '",
    'PROMPT_COMMAND=',
    `bc() { local t0=$EPOCHREALTIME; cat ${textFile}; local t1=$EPOCHREALTIME; echo "$t0 $t1" > ${outDir}/out.$1; }`,
    `bs() { local t0=$EPOCHREALTIME; seq 1 2000000; local t1=$EPOCHREALTIME; echo "$t0 $t1" > ${outDir}/out.$1; }`,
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
const terminals = {
  harrowmint: {
    available: () => existsSync(appBinary()),
    // A returning user: one WebDriver launch first answers the first-run questions in this HOME.
    async prepare() {
      // APP_FEATURES (JSON) is merged into the profile's features, to compare settings.
      const features = JSON.parse(process.env.APP_FEATURES || '{}');
      const fixture = seededHome({ profiles: { default: { window: { defaultShell: '/bin/bash' }, theme: { terminal: { cursorBlink: false } }, features } } });
      this.fixture = fixture;
      writeShellFiles(fixture.home);
      const app = await launch({ home: fixture.home });
      try {
        await waitForTestHook(app.session);
        await waitFor(async () => (await hook(app.session, 'workspace')).tabs.length === 1, { what: 'the first tab' });
        await sleep(1500);
      } finally {
        await app.stop();
      }
      this.home = fixture.home;
    },
    argv: () => [appBinary()],
    env(home) {
      return { HOME: home, XDG_CONFIG_HOME: join(home, '.config'), XDG_CACHE_HOME: join(home, '.cache'), XDG_DATA_HOME: join(home, '.local/share') };
    },
  },
  kitty: {
    available: () => has('kitty'),
    argv: (home) => ['kitty', '--config', 'NONE', '-o', 'shell_integration=disabled', '-o', 'cursor_blink_interval=0',
      '-o', 'remember_window_size=no', '-o', 'initial_window_width=1200', '-o', 'initial_window_height=800',
      '-o', `font_family=${font}`, '-o', 'font_size=11', '-o', 'update_check_interval=0', ...shell(home)],
    newTab: () => xdo('key', 'ctrl+shift+t'),
  },
  alacritty: {
    available: () => has('alacritty'),
    argv(home) {
      const cfg = join(home, 'alacritty.yml');
      writeFileSync(cfg, `window:\n  dimensions:\n    columns: 130\n    lines: 40\nfont:\n  size: 11\n  normal:\n    family: ${font}\ncursor:\n  blinking: Never\n`);
      return ['alacritty', '--config-file', cfg, '-e', ...shell(home)];
    },
    // No tabs: windows of the same process, opened over its socket.
    newTab(pid, home) {
      const dir = process.env.XDG_RUNTIME_DIR || '/tmp';
      const sock = readdirSync(dir).find((n) => n.startsWith('Alacritty-') && n.endsWith(`-${pid}.sock`));
      execFileSync('alacritty', ['msg', '--socket', join(dir, sock), 'create-window', '--working-directory', home]);
    },
  },
  xterm: {
    available: () => has('xterm'),
    argv: (home) => ['xterm', '-fa', font, '-fs', '11', '-geometry', '130x40', '-e', ...shell(home)],
    // No tabs and no windows of one process: separate programs.
    newTab: 'separate',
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
const xdo = (...args) => execFileSync('xdotool', args);

function probe(...args) {
  try {
    return JSON.parse(execFileSync(PROBE, args.map(String), { encoding: 'utf8', maxBuffer: 1 << 20 }).trim().split('\n').pop());
  } catch (e) {
    const out = String(e.stdout || '').trim();
    if (out) return JSON.parse(out.split('\n').pop());
    throw e;
  }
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

// ---- in the shell ----
async function typeLine(text) {
  xdo('type', '--delay', '2', text);
  xdo('key', 'Return');
}
async function timedInShell(home, fn, tag) {
  const out = join(home, `out.${tag}`);
  rmSync(out, { force: true });
  await typeLine(`${fn} ${tag}`);
  let text = '';
  await waitFor(() => existsSync(out) && (text = readFileSync(out, 'utf8')).trim().split(' ').length === 2, { timeout: 180000, interval: 50, what: `${fn} to finish` });
  const [t0, t1] = text.trim().split(' ').map(Number);
  return t1 - t0;
}

// ---- memory ----
function pssKb(pid) {
  try {
    return Number(/^Pss:\s+(\d+)/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'))?.[1] ?? 0);
  } catch {
    return 0;
  }
}
function pssMiB(pids) {
  const seen = new Set();
  let kb = 0;
  for (const root of pids) for (const p of processTree(root)) if (!seen.has(p.pid)) { seen.add(p.pid); kb += pssKb(p.pid); }
  return kb / 1024;
}
// The floor of 20 readings over 10 s: a garbage collector's saw-tooth left out.
async function settledPss(read) {
  let low = Infinity;
  for (let i = 0; i < 20; i++) {
    await sleep(500);
    low = Math.min(low, read());
  }
  return low;
}
function webPssMiB(appPidValue) {
  return processTree(appPidValue).filter(isWebProcess).reduce((sum, p) => sum + pssKb(p.pid), 0) / 1024;
}

// ---- one round of one terminal ----
async function round(name, t, r, results) {
  const home = t.home;
  await screenClear();
  const env = { ...process.env, SHELL: '/bin/bash', ...(t.env ? t.env(home) : { HOME: home }) };
  const started = probe(...['launch', 60000, 'env', '-C', home, ...Object.entries(env).map(([k, v]) => `${k}=${v}`), ...t.argv(home)]);
  if (started.error) throw new Error(`${name}: ${started.error}`);
  const res = results[name];
  res.launch.push(started.ms);
  try {
    await sleep(1500);
    const at = probe('find', 5000);
    const [x0, y0, , y1] = at.box;
    const keys = probe('keys', KEYS, x0, y0, Math.min(x0 + 400, 1919), y1);
    res.keys.push(...keys.ms);
    res.misses += keys.misses;
    res.cat.push(textBytes / 1e6 / (await timedInShell(home, 'bc', `c${r}`)));
    if (!t.noSeq) res.seq.push(SEQ_BYTES / 1e6 / (await timedInShell(home, 'bs', `s${r}`)));
  } finally {
    await stopGroup(started.pid);
  }
}

// ---- 10 idle tabs of a peer ----
async function peerTabs(name, t) {
  await screenClear();
  const env = { ...process.env, SHELL: '/bin/bash', HOME: t.home };
  const pids = [];
  const start = () => {
    const s = probe(...['launch', 60000, 'env', '-C', t.home, ...Object.entries(env).map(([k, v]) => `${k}=${v}`), ...t.argv(t.home)]);
    if (s.error) throw new Error(`${name}: ${s.error}`);
    pids.push(s.pid);
    return s.pid;
  };
  try {
    const first = start();
    for (let i = 1; i < 10; i++) {
      if (t.newTab === 'separate') start();
      else { t.newTab(first, t.home); await sleep(400); }
    }
    const shells = () => pids.flatMap((p) => processTree(p)).filter((p) => p.name === 'bash').length;
    await waitFor(() => shells() === 10, { timeout: 30000, what: `${name}: ten shells` });
    return await settledPss(() => pssMiB(pids));
  } finally {
    for (const pid of pids) await stopGroup(pid);
  }
}

// ---- the app's tabs, flood and keys beside `yes` (a WebDriver launch, tabs through the test hook) ----
async function appTabs(t) {
  await screenClear();
  const app = await launch({ home: t.home });
  const s = app.session;
  const out = {};
  try {
    await waitForTestHook(s);
    const attached = (n) => tabsAttached(s, n);
    await waitFor(() => attached(1), { what: 'the first pane' });
    const pid = appPid(t.home);
    // Ten idle tabs, fresh as the peers' are.
    for (let i = 1; i < 10; i++) await hook(s, 'addTab');
    const tabs = await waitFor(() => attached(10), { timeout: 60000, what: 'ten panes' });
    out.pss = await settledPss(() => pssMiB([pid]));
    out.webIdle = await settledPss(() => webPssMiB(pid));
    // Keys in the first tab, idle and while the second runs `yes`.
    await hook(s, 'focusTab', tabs[0].id);
    activateWindow('Harrowmint');
    await sleep(1500);
    const at = probe('find', 10000);
    const keyRect = [at.box[0], at.box[1], Math.min(at.box[0] + 400, 1919), at.box[3]];
    out.keysIdle = probe('keys', KEYS, ...keyRect).ms;
    await hook(s, 'writeToTab', tabs[1].id, 'yes\r');
    await sleep(1500);
    out.keysYes = probe('keys', KEYS, ...keyRect).ms;
    await hook(s, 'writeToTab', tabs[1].id, '\x03');
    await hook(s, 'writeToTab', tabs[1].id, 'clear\r');
    await sleep(3000);
    out.webBeforeFlood = webPssMiB(pid);
    // Ten floods at once.
    for (const [i, tab] of tabs.entries()) await hook(s, 'writeToTab', tab.id, `cat ${textFile}; touch ${t.home}/flood.${i}\r`);
    const flooded = Date.now();
    let peak = 0;
    while (!tabs.every((_, i) => existsSync(join(t.home, `flood.${i}`)))) {
      peak = Math.max(peak, webPssMiB(pid));
      if (Date.now() - flooded > 600000) throw new Error('the floods did not finish in 10 minutes');
      await sleep(200);
    }
    out.floodSeconds = (Date.now() - flooded) / 1000;
    const done = Date.now();
    out.after = [];
    while (Date.now() - done < 10000) {
      const v = webPssMiB(pid);
      peak = Math.max(peak, v);
      out.after.push([(Date.now() - done) / 1000, v]);
      await sleep(250);
    }
    out.floodPeak = peak;
    out.after10 = out.after[out.after.length - 1][1];
    out.backAt = out.after.find(([, v]) => v <= out.webBeforeFlood * 1.2)?.[0] ?? null;
  } finally {
    await app.stop();
  }
  return out;
}

// ---- the run ----
const results = {};
const skipped = [];
const load = [loadavg()[0]];
try {
  for (const [name, t] of Object.entries(terminals)) {
    if (!ONLY.includes(name)) continue;
    if (!t.available()) { skipped.push(name); console.log(`${name}: not installed, skipped`); continue; }
    results[name] = { launch: [], keys: [], misses: 0, cat: [], seq: [] };
    if (t.prepare) await t.prepare();
    else t.home = makeHome(name);
  }
  for (let r = 0; r < ROUNDS; r++) {
    for (const name of Object.keys(results)) {
      await round(name, terminals[name], r, results);
      console.log(`round ${r + 1} ${name}: launch ${results[name].launch.at(-1).toFixed(0)} ms, keys median ${median(results[name].keys).toFixed(2)} ms, cat ${results[name].cat.at(-1).toFixed(1)} MB/s, seq ${f(results[name].seq.at(-1))} MB/s`);
      load.push(loadavg()[0]);
    }
  }
  for (const name of Object.keys(results)) {
    if (name === 'harrowmint') Object.assign(results[name], await appTabs(terminals[name]));
    else results[name].pss = await peerTabs(name, terminals[name]);
    console.log(`${name}: 10 tabs ${results[name].pss.toFixed(1)} MiB PSS`);
    load.push(loadavg()[0]);
  }
} finally {
  await terminals.harrowmint.fixture?.remove();
  rmSync(work, { recursive: true, force: true });
}

// ---- the tables ----
const names = Object.keys(results);
const ratio = (name, key, fn) => {
  const k = results.kitty;
  if (!k || name === 'kitty') return '';
  const a = fn(results[name][key]);
  const b = fn(k[key]);
  return Number.isFinite(a) && Number.isFinite(b) ? ` (${(a / b).toFixed(2)}x)` : '';
};
const h = results.harrowmint;
const lines = [
  `Measured ${new Date().toISOString().slice(0, 16).replace('T', ' ')} UTC on ${cpus().length} cores (${cpus()[0]?.model ?? 'unknown'}), load average ${Math.min(...load).toFixed(1)}-${Math.max(...load).toFixed(1)}, Xvfb 1920x1080, Mesa llvmpipe; ${ROUNDS} rounds, ${KEYS} keys a round.${skipped.length ? ` Skipped (not installed): ${skipped.join(', ')}.` : ''}`,
  '',
  `| figure | ${names.join(' | ')} |`,
  `|---|${names.map(() => '---').join('|')}|`,
  `| exec to the prompt visible, median ms | ${names.map((n) => `${f(median(results[n].launch), 0)}${ratio(n, 'launch', median)}`).join(' | ')} |`,
  `| key to the screen changing, median ms | ${names.map((n) => `${f(median(results[n].keys), 2)}${ratio(n, 'keys', median)}`).join(' | ')} |`,
  `| key to the screen changing, p99 ms | ${names.map((n) => f(quantile(results[n].keys, 0.99), 1)).join(' | ')} |`,
  `| \`cat\` of ${TEXT_MB} MiB in the shell, median MB/s | ${names.map((n) => `${f(median(results[n].cat))}${ratio(n, 'cat', median)}`).join(' | ')} |`,
  `| \`seq 1 2000000\`, median MB/s | ${names.map((n) => `${f(median(results[n].seq))}${ratio(n, 'seq', median)}`).join(' | ')} |`,
  `| 10 idle tabs, PSS of all processes, MiB | ${names.map((n) => `${f(results[n].pss, 0)}${results.kitty && n !== 'kitty' && results.kitty.pss ? ` (${(results[n].pss / results.kitty.pss).toFixed(2)}x)` : ''}`).join(' | ')} |`,
  '',
  `Launch runs (ms): ${names.map((n) => `${n} ${results[n].launch.map((v) => v.toFixed(0)).join(', ')}`).join('; ')}.`,
];
if (h?.keysIdle) {
  lines.push(
    '',
    'The app alone (a WebDriver launch; tabs through the test hook):',
    '',
    '| figure | value |',
    '|---|---|',
    `| key to the screen changing, idle, median / p99 ms | ${f(median(h.keysIdle), 2)} / ${f(quantile(h.keysIdle, 0.99), 1)} |`,
    `| the same while another tab runs \`yes\`, median / p99 ms | ${f(median(h.keysYes), 2)} / ${f(quantile(h.keysYes, 0.99), 1)} (${(median(h.keysYes) / median(h.keysIdle)).toFixed(2)}x idle) |`,
    `| web processes' PSS with 10 idle tabs, MiB: fresh / before the floods | ${f(h.webIdle, 0)} / ${f(h.webBeforeFlood, 0)} |`,
    `| 10 tabs each running \`cat\` of ${TEXT_MB} MiB at once: all done after, s | ${f(h.floodSeconds)} |`,
    `| web processes' PSS peak, MiB | ${f(h.floodPeak, 0)} |`,
    `| web processes' PSS 10 s after the last \`cat\`, MiB | ${f(h.after10, 0)} (${h.backAt === null ? 'not' : `${h.backAt.toFixed(1)} s until`} within 20 % of before the floods) |`,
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
