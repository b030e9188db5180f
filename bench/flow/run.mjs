// Output throughput from the PTY to the screen, in the real app under a virtual display:
//   bench/flow/run.sh [build] [--write]
// Two workloads typed into bash in the first pane: `cat` of a 20 MB text file (mixed line
// lengths, mostly ASCII with some 2-4 byte characters) and `seq 1 2000000`, each timed
// from the command's write until xterm.js has parsed the marker printed after it (its
// write callback). Baseline in the same run and page: the very chunks the pane received,
// written straight into the same xterm.js (the in-page ceiling). The terminal's thread is
// polled meanwhile for when it had read everything and how often the window held it.
// Three rounds each, medians. --write puts the figures into docs/performance.md.
import { readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { loadavg, cpus } from 'node:os';
import { waitFor, tempDir, removeDir } from '../../ui/e2e/harness.mjs';
import { hook, launchSeeded, waitForTestHook } from '../../ui/e2e/fixtures/seededProfile.mjs';

const ROUNDS = Number(process.env.ROUNDS || 3);
const root = resolve(new URL('.', import.meta.url).pathname, '../..');

function textFile(path, bytes) {
  let seed = 42;
  const rand = () => ((seed = (seed * 1103515245 + 12345) >>> 0) / 2 ** 32);
  const words = ['alpha', 'beta', 'gamma', 'delta', 'terminal', 'output', 'flow', '0123456789', 'café', 'naïve', '€uro', 'ok😀'];
  const lines = [];
  let size = 0;
  while (size < bytes) {
    const want = 10 + Math.floor(rand() * 140);
    let line = '';
    while (line.length < want) line += words[Math.floor(rand() * (rand() < 0.95 ? 8 : words.length))] + ' ';
    lines.push(line);
    size += Buffer.byteLength(line) + 1;
  }
  const text = lines.join('\n') + '\n';
  writeFileSync(path, text);
  return Buffer.byteLength(text);
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const load = loadavg()[0];
const dir = tempDir('hm-bench-flow-');
const file = join(dir, 'text.txt');
const fileBytes = textFile(file, 20 * 1000 * 1000);
const workloads = [
  { name: `cat of a ${(fileBytes / 1e6).toFixed(1)} MB text file`, command: `cat ${file}` },
  { name: 'seq 1 2000000', command: 'seq 1 2000000' },
];

const app = await launchSeeded({ profiles: { default: { window: { defaultShell: '/bin/bash' } } } });
const results = [];
try {
  const s = app.session;
  await waitForTestHook(s);
  await waitFor(() => hook(s, 'terminalPane').then((p) => p?.binding === 'attached'), { what: 'the pane' });
  await new Promise((r) => setTimeout(r, 1000));
  for (const w of workloads) {
    const rounds = [];
    for (let round = 0; round < ROUNDS; round += 1) {
      const marker = `FLOW-END-${round}`;
      rounds.push(await s.run(async (command, markerExpr, marker) => {
        const t = window.__HARROWMINT_TEST__;
        const b = window.__HARROWMINT__;
        const tabId = t.activeTabId();
        const ptyId = t.terminalPane(tabId).ptyId;
        const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
        const flow = () => b.invoke('test_pty_output_flow', { id: ptyId });
        await b.invoke('write_to_pty', { id: ptyId, data: 'clear\r' });
        await sleep(500);
        const before = await flow();
        const chunks = [];
        let tail = '';
        let done;
        const finished = new Promise((r) => { done = r; });
        const stop = t.terminalObserveWrites(tabId, (text) => {
          chunks.push(text);
          tail = (tail + text).slice(-64);
          if (tail.includes(marker)) done(performance.now());
        });
        let readDoneMs;
        const t0 = performance.now();
        await b.invoke('write_to_pty', { id: ptyId, data: `${command}; echo ${markerExpr}\r` });
        let polling = true;
        const samples = [];
        const poll = (async () => {
          while (polling) {
            samples.push([performance.now() - t0, (await flow()).bytesRead]);
            await sleep(50);
          }
        })();
        const t1 = await finished;
        polling = false;
        await poll;
        stop();
        const after = await flow();
        // Read everything: the first sample within the marker and prompt of the end.
        readDoneMs = samples.find(([, n]) => n >= after.bytesRead - 256)?.[0] ?? null;
        const units = chunks.reduce((n, c) => n + c.length, 0);
        await b.invoke('write_to_pty', { id: ptyId, data: 'clear\r' });
        await sleep(500);
        // The ceiling: the same chunks straight into the same xterm.js.
        const c0 = performance.now();
        await t.terminalWriteDirect(tabId, chunks);
        const c1 = performance.now();
        return {
          pathMs: t1 - t0, ceilingMs: c1 - c0, units, chunks: chunks.length,
          bytesRead: after.bytesRead - before.bytesRead, holds: after.holds - before.holds, readDoneMs,
        };
      }, w.command, `FLOW-END-$((${round}))`, marker));
    }
    const bytes = median(rounds.map((r) => r.bytesRead));
    const pathMs = median(rounds.map((r) => r.pathMs));
    const ceilingMs = median(rounds.map((r) => r.ceilingMs));
    results.push({
      ...w, rounds, bytes,
      pathMBs: bytes / 1e6 / (pathMs / 1000),
      ceilingMBs: bytes / 1e6 / (ceilingMs / 1000),
      ratio: ceilingMs / pathMs,
      chunkKB: median(rounds.map((r) => r.units / r.chunks / 1024)),
      holds: median(rounds.map((r) => r.holds)),
      readDoneShare: median(rounds.map((r) => (r.readDoneMs ?? r.pathMs) / r.pathMs)),
    });
  }
} finally {
  await app.stop();
  removeDir(dir);
}

const date = new Date().toISOString().slice(0, 10);
const rows = results.map((r) => `| ${r.name} | ${r.pathMBs.toFixed(1)} MB/s | ${r.ceilingMBs.toFixed(1)} MB/s | ${r.ratio.toFixed(2)} | ${r.chunkKB.toFixed(1)} KiB | ${r.holds} | ${(r.readDoneShare * 100).toFixed(0)} % |`);
const section = `<!-- flow:start -->
## PTY output to the screen (bench/flow)

\`bench/flow/run.sh [build] [--write]\`, measured ${date} under Xvfb (load average ${load.toFixed(1)} on ${cpus().length} cores).
Typed into bash in the first pane; timed from the command's write until xterm.js has parsed the marker printed
after it. Baseline in the same run and page: the same chunks written straight into the same xterm.js (the
in-page ceiling). MB are the bytes the terminal's thread read from the PTY (line ends are CR LF). Medians of
${ROUNDS} rounds. "held": times the acknowledgement window stopped the terminal's thread; "read done": when the
thread had read everything, as a share of the whole time.

| workload | PTY to screen | in-page ceiling | ratio | mean chunk | held | read done |
|---|---|---|---|---|---|---|
${rows.join('\n')}
<!-- flow:end -->`;

console.log(JSON.stringify(results, null, 2));
console.log(section);
if (process.argv.includes('--write')) {
  const path = resolve(root, 'docs/performance.md');
  const doc = readFileSync(path, 'utf8');
  const re = /<!-- flow:start -->[\s\S]*<!-- flow:end -->/;
  writeFileSync(path, re.test(doc) ? doc.replace(re, section) : `${doc.trimEnd()}\n\n${section}\n`);
}
