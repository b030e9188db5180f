// AI Help against a provider that floods it: one streamed reply of N MB of 40-character deltas,
// written by the stand-in as fast as the app reads. For each size, in a fresh app: the time from
// the question to the reply's end in the AI Help page (or the cap), the slowest answer of the AI
// Help page to a WebDriver script while it streamed, the text it kept and its error, and the peak
// resident memory of the app, the main window's web process and AI Help's web process; and the longest
// the AI Help page's thread went without running a 10 ms timer (its longest freeze) while it streamed.
// `--load N` runs N busy processes beside it (a busy machine), ended with the run; `--debug-panel` shows
// the "AI Debug" panel, which shows the raw reply too.
//   bench/ai_help/flood.sh [build] [--cap-s 240] [--load N] [--debug-panel] [MB ...]   (default sizes: 1 5 400)
import { spawn } from 'node:child_process';
import { loadavg, cpus } from 'node:os';
import { switchToWindow, waitFor } from '../../ui/e2e/harness.mjs';
import { appPid, processStatus, processTree } from '../../ui/e2e/fixtures/processes.mjs';
import { hook, launchSeeded, waitForTestHook } from '../../ui/e2e/fixtures/seededProfile.mjs';
import { delta, startStandin } from '../../ui/e2e/fixtures/aiStandin.mjs';

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';
const PIECE = 'lorem ipsum dolor sit amet consectetur ';  // 40 characters
const args = process.argv.slice(2);
let capS = 240;
let load = 0;
let debugPanel = false;
const sizes = [];
for (let i = 0; i < args.length; i++) {
  if (args[i] === '--cap-s') capS = Number(args[++i]);
  else if (args[i] === '--load') load = Number(args[++i]);
  else if (args[i] === '--debug-panel') debugPanel = true;
  else sizes.push(Number(args[i]));
}
if (sizes.length === 0) sizes.push(1, 5, 400);

const webPids = (pid) => processTree(pid).filter((p) => /^WebKitWebProc/.test(p.name)).map((p) => p.pid);
const rssMib = (pid) => (processStatus(pid)?.rssKb ?? 0) / 1024;

async function measure(standin, mb) {
  const endpoint = standin.url('/v1/chat/completions');
  const app = await launchSeeded({ profiles: { default: { window: { defaultShell: '/bin/bash' }, features: { assistantDebugPanel: debugPanel },
    assistant: { endpoint, apiKey: 'sk-bench', model: 'bench', provider: 'custom' } } } });
  const s = app.session;
  const pid = await waitFor(() => appPid(app.home), { what: 'the app process' });
  let stopped = false;
  try {
    await waitForTestHook(s);
    const mainWeb = webPids(pid);
    await hook(s, 'openAssistantWindow');
    await switchToWindow(s, 'assistant');
    await waitForTestHook(s);
    await waitFor(() => s.execute('return !!document.querySelector(".assistant-target")?.textContent.includes("·");'), { what: 'the mirror' });
    const aiWeb = webPids(pid).filter((p) => !mainWeb.includes(p));

    const pieces = Math.round((mb * 1e6) / PIECE.length);
    await standin.call({ op: 'plan', path: '/v1/chat/completions', plan: { status: 200, headers: [['Content-Type', 'text/event-stream']],
      chunks: [{ data: delta('<answer>') }, { data: delta(PIECE), repeat: pieces }, { data: delta('</answer><commands>[]</commands>') },
        { data: 'data: [DONE]\n\n' }] } });

    const groups = { app: [pid], main: mainWeb, assistant: aiWeb };
    const sum = (pids) => pids.reduce((t, p) => t + rssMib(p), 0);
    const start = Object.fromEntries(Object.entries(groups).map(([k, v]) => [k, sum(v)]));
    const peak = { ...start };
    const sampler = setInterval(() => {
      for (const [k, v] of Object.entries(groups)) peak[k] = Math.max(peak[k], sum(v));
    }, 100);

    // The page's thread runs a 10 ms timer; how late it came is how long the thread was held.
    await s.execute(`const g = window.__benchGap = { maxMs: 0, over200: 0, last: performance.now() };
      g.timer = setInterval(() => { const now = performance.now(); const late = now - g.last - 10;
        if (late > g.maxMs) g.maxMs = late; if (late > 200) g.over200 += 1; g.last = now; }, 10);`);
    const field = await s.cmd('POST', '/element', { using: 'css selector', value: 'textarea[name=question]' });
    await s.cmd('POST', `/element/${field[ELEMENT]}/value`, { text: 'flood' });
    const ask = await s.cmd('POST', '/element', { using: 'xpath', value: '//button[normalize-space()="Ask AI Help"]' });
    const t0 = Date.now();
    await s.cmd('POST', `/element/${ask[ELEMENT]}/click`, {});
    let slowest = 0;
    let state = null;
    // One script at a time; one the page has not answered by the cap counts as answered then.
    let pending = null;
    let asked = 0;
    while (Date.now() - t0 < capS * 1000) {
      if (!pending) {
        asked = Date.now();
        pending = s.execute(`const p = window.__HARROWMINT_TEST__.assistantPanel();
          const m = p.messages.at(-1);
          return { isLoading: p.isLoading, error: p.error, chars: m && m.role === 'assistant' ? m.text.length : 0 };`)
          .then((v) => ({ v }), (e) => ({ e }));
      }
      const answer = await Promise.race([pending, new Promise((r) => setTimeout(() => r(null), 250))]);
      slowest = Math.max(slowest, Date.now() - asked);
      if (!answer) continue;
      pending = null;
      if (answer.e) continue;  // the driver gave up waiting (a page that did not answer for minutes)
      state = answer.v;
      if (!state.isLoading) break;
      await new Promise((r) => setTimeout(r, 250));
    }
    const seconds = (Date.now() - t0) / 1000;
    clearInterval(sampler);
    const gap = state !== null && !state.isLoading
      ? await s.execute('const g = window.__benchGap; clearInterval(g.timer); return { maxMs: Math.round(g.maxMs), over200: g.over200 };')
      : null;
    for (const [k, v] of Object.entries(groups)) peak[k] = Math.max(peak[k], sum(v));
    const finished = state !== null && !state.isLoading;
    const { requests } = await standin.call({ op: 'requests' });
    const streamed = requests.filter((r) => r.path === '/v1/chat/completions').at(-1);
    const result = { mb, seconds: Number(seconds.toFixed(1)), finished, slowestScriptMs: slowest,
      longestGapMs: gap?.maxMs ?? null, gapsOver200ms: gap?.over200 ?? null, keptChars: state?.chars ?? 0,
      error: state?.error ?? null, providerClosedAfterS: streamed?.closedAtMs ? Number(((streamed.closedAtMs - t0) / 1000).toFixed(1)) : null,
      startMib: Object.fromEntries(Object.entries(start).map(([k, v]) => [k, Math.round(v)])),
      peakMib: Object.fromEntries(Object.entries(peak).map(([k, v]) => [k, Math.round(v)])) };
    if (!finished) {
      // A page that cannot answer may not let WebDriver close the session either.
      process.kill(pid, 'SIGKILL');
      stopped = true;
    }
    return result;
  } finally {
    if (stopped) await app.stop().catch(() => undefined);
    else await app.stop();
    await standin.call({ op: 'reset' });
  }
}

const busy = Array.from({ length: load }, () => spawn(process.execPath, ['-e', 'for (;;) {}'], { stdio: 'ignore' }));
const standin = await startStandin();
try {
  console.log(JSON.stringify({ loadavg: Number(loadavg()[0].toFixed(1)), cores: cpus().length, capS, busyProcesses: load, debugPanel }));
  for (const mb of sizes) {
    console.log(JSON.stringify({ ...(await measure(standin, mb)), loadavg: Number(loadavg()[0].toFixed(1)) }));
  }
} finally {
  standin.stop();
  for (const child of busy) child.kill('SIGKILL');
}
