// Where a key's echo goes, with real X input and the screen read back:
//   bench/key_echo/stages.sh [build]
// The app (a WebDriver launch, bash with a magenta prompt) gets XTest "x" keys from
// bench_screen_probe, which times each until the screen beside the prompt changes and gives
// the wall clock of each press. The page stamps, on the same wall clock, the keydown, the
// echo's arrival (a listener of the terminal's output event), its write into xterm.js and the
// animation frames after it. Prints the median of each stage (KEYS keys, default 60), and the
// stages of the slowest keys (the slowest 2%, at least three).
import { execFileSync, spawn } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { launch, waitFor } from '../../ui/e2e/harness.mjs';
import { hook, seededHome, waitForTestHook } from '../../ui/e2e/fixtures/seededProfile.mjs';

const PROBE = process.env.SCREEN_PROBE;
const KEYS = Number(process.env.KEYS || 60);
const median = (values) => {
  const s = values.filter((v) => Number.isFinite(v)).sort((a, b) => a - b);
  if (!s.length) return NaN;
  const m = Math.floor(s.length / 2);
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};
const probe = (...args) => JSON.parse(execFileSync(PROBE, args.map(String), { encoding: 'utf8' }).trim().split('\n').pop());

if (execFileSync('sh', ['-c', 'command -v openbox || true'], { encoding: 'utf8' }).trim()) {
  const wm = spawn('openbox', ['--sm-disable'], { stdio: 'ignore' });
  wm.unref();
  process.once('exit', () => wm.kill());
}

const fixture = seededHome({ profiles: { default: { window: { defaultShell: '/bin/bash' }, theme: { terminal: { cursorBlink: false } } } } });
writeFileSync(join(fixture.home, '.bashrc'), "HISTFILE=/dev/null\nPS1='\\[\\e[48;5;201m\\]  \\[\\e[0m\\] '\nPROMPT_COMMAND=\n");
writeFileSync(join(fixture.home, '.bash_profile'), '. ~/.bashrc\n');
const app = await launch({ home: fixture.home });
try {
  const s = app.session;
  await waitForTestHook(s);
  await waitFor(() => hook(s, 'terminalPane').then((p) => p?.binding === 'attached'), { what: 'the pane' });
  await sleep(1500);
  await s.run(() => {
    const t = window.__HARROWMINT_TEST__;
    const tabId = t.activeTabId();
    const ptyId = t.terminalPane(tabId).ptyId;
    const now = () => performance.timeOrigin + performance.now();
    const stamps = { keydown: [], arrived: [], written: [], frames: [] };
    window.__stages = stamps;
    window.addEventListener('keydown', (e) => { if (e.key === 'x') stamps.keydown.push(now()); }, true);
    window.__HARROWMINT__.listen(`pty-output-${ptyId}`, (text) => {
      if (typeof text === 'string' && text.includes('x')) stamps.arrived.push(now());
    });
    t.terminalObserveWrites(tabId, (text) => { if (text.includes('x')) stamps.written.push(now()); });
    const raf = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (fn) => raf((ts) => { stamps.frames.push(now()); fn(ts); });
    document.querySelector(`.hm-terminal-pane[data-tab-id="${tabId}"] .xterm-helper-textarea`)?.focus();
  });
  execFileSync('xdotool', ['search', '--name', '^Harrowmint$', 'windowactivate', '--sync']);
  await sleep(500);
  const at = probe('find', 5000);
  if (at.error) throw new Error(at.error);
  const [x0, y0, , y1] = at.box;
  const keys = probe('keys', KEYS, x0, y0, Math.min(x0 + 400, 1919), y1);
  const stamps = await s.run(() => window.__stages);
  const rows = [];
  let ms = 0;
  for (let i = 0; i < keys.at.length; i++) {
    const press = keys.at[i];
    const next = keys.at[i + 1] ?? Infinity;
    const within = (list) => list.find((v) => v >= press - 1 && v < next);
    const keydown = within(stamps.keydown);
    const arrived = within(stamps.arrived);
    const written = within(stamps.written);
    const frame = written !== undefined ? stamps.frames.find((v) => v >= written) : undefined;
    const shown = keys.ms[ms++];
    rows.push({ keydown: keydown - press, arrived: arrived - keydown, written: written - arrived, frame: frame - written, shown: press + shown - frame, total: shown });
  }
  const line = (k) => `${k.padEnd(8)} ${median(rows.map((r) => r[k])).toFixed(2)} ms`;
  console.log(`${keys.ms.length} keys, ${keys.misses} missed; medians of each stage:`);
  console.log(['press -> keydown in the page', 'keydown -> echo arrived', 'arrived -> written into xterm.js', 'written -> next animation frame', 'frame -> the screen changed', 'press -> the screen changed']
    .map((label, i) => `  ${label}: ${line(['keydown', 'arrived', 'written', 'frame', 'shown', 'total'][i])}`).join('\n'));
  // The slowest keys (the tail a p99 reads), each with its stages, and when they came.
  const slow = rows.map((r, i) => ({ ...r, at: keys.at[i] - keys.at[0] })).filter((r) => Number.isFinite(r.total))
    .sort((a, b) => b.total - a.total).slice(0, Math.max(3, Math.ceil(rows.length / 50)));
  const f = (v) => (Number.isFinite(v) ? v.toFixed(1) : '-');
  console.log('slowest keys (ms: keydown, arrived, written, frame, shown = total; at ms after the first key):');
  for (const r of slow) console.log(`  ${f(r.keydown)}, ${f(r.arrived)}, ${f(r.written)}, ${f(r.frame)}, ${f(r.shown)} = ${f(r.total)} at ${f(r.at)}`);
} finally {
  await app.stop();
  await fixture.remove();
}
