// Key to echo on the screen, in the real app under a virtual display:
//   bench/key_echo/run.sh [build] [--write]
// A key event dispatched on the terminal's input element of the pane, through the pane's
// input path, write_to_pty, bash's echo, the output event and xterm.js's parser, until the
// echoed "x" has been written into xterm.js. The page's clock is clamped to 1 ms, so each
// key is timed natively: a mark posted just before the key and one posted from the write
// callback; both pay the same one-way bridge delay, which cancels in their span.
// Baseline in the same run: the same key echoed by bash at the PTY, timed natively
// (bench_key_echo_native). --write puts the figures into docs/performance.md.
import { readFileSync, writeFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { execFileSync } from 'node:child_process';
import { loadavg, cpus } from 'node:os';
import { waitFor, tempDir, removeDir } from '../../ui/e2e/harness.mjs';
import { hook, launchSeeded, waitForTestHook } from '../../ui/e2e/fixtures/seededProfile.mjs';
import { timeKeyEchoes } from '../../ui/e2e/fixtures/keyEcho.mjs';

const KEYS = 400;
const root = resolve(new URL('.', import.meta.url).pathname, '../..');
const nativeBin = process.env.KEY_ECHO_NATIVE || resolve(root, 'build/bench/key_echo/bench_key_echo_native');

function native() {
  const home = tempDir('hm-bench-echo-');
  try {
    return JSON.parse(execFileSync(nativeBin, [String(KEYS)], { env: { ...process.env, HOME: home }, encoding: 'utf8' }));
  } finally {
    removeDir(home);
  }
}

const load = loadavg()[0];
const baselineBefore = native();
const app = await launchSeeded({ profiles: { default: { window: { defaultShell: '/bin/bash' } } } });
let page;
try {
  const s = app.session;
  await waitForTestHook(s);
  await waitFor(() => hook(s, 'terminalPane').then((p) => p?.binding === 'attached'), { what: 'the pane' });
  await new Promise((r) => setTimeout(r, 1000));
  const tabId = await s.run(async () => window.__HARROWMINT_TEST__.activeTabId());
  const typed = await s.run(timeKeyEchoes, tabId, KEYS, 2, 40);
  const pageMs = [...typed.pageMs].sort((a, c) => a - c);
  const screen = (await hook(s, 'terminalPane', tabId)).screenText;
  page = { spans: typed.spans, sent: typed.sent, pageMedianMs: pageMs[Math.floor(pageMs.length / 2)], line: screen.split('\n').find((l) => l.includes('xxx')) ?? '' };
} finally {
  await app.stop();
}
const baselineAfter = native();
const baseline = baselineBefore.medianUs <= baselineAfter.medianUs ? baselineBefore : baselineAfter;

const us = (v) => `${(v / 1000).toFixed(2)} ms`;
const date = new Date().toISOString().slice(0, 10);
const section = `<!-- key-echo:start -->
## Key to echo on the screen (bench/key_echo)

\`bench/key_echo/run.sh [build] [--write]\`, measured ${date} under Xvfb (load average ${load.toFixed(1)} on ${cpus().length} cores).
${KEYS} keys "x" typed into bash at its prompt (Ctrl+U every 40 keys, not timed), one after another.
Page: a key event on the pane's input element until the echo is written into xterm.js (write
callback), timed natively by two marks whose equal bridge delay cancels. Baseline in the same run:
the same key echoed by bash at the PTY through the terminal's thread, timed natively (the better
of one run before and one after the page).

| figure | page: key event to echo in xterm.js | baseline: key to echo event at the PTY | page minus PTY |
|---|---|---|---|
| median | ${us(page.spans.medianUs)} | ${us(baseline.medianUs)} | ${us(page.spans.medianUs - baseline.medianUs)} |
| p99 | ${us(page.spans.p99Us)} | ${us(baseline.p99Us)} | ${us(page.spans.p99Us - baseline.p99Us)} |

The page's own clock (whole, fuzzed milliseconds; a rough cross-check only) reads a median of ${page.pageMedianMs.toFixed(0)} ms.
<!-- key-echo:end -->`;

console.log(JSON.stringify({ page, baselineBefore, baselineAfter }, null, 2));
console.log(section);
if (process.argv.includes('--write')) {
  const path = resolve(root, 'docs/performance.md');
  const doc = readFileSync(path, 'utf8');
  const re = /<!-- key-echo:start -->[\s\S]*<!-- key-echo:end -->/;
  writeFileSync(path, re.test(doc) ? doc.replace(re, section) : `${doc.trimEnd()}\n\n${section}\n`);
}
