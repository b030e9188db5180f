// AI Help going while a reply streams: for each way it goes, in a fresh app, the time from the
// user's act to the provider's connection closing (the stand-in's clock, on the same machine), and
// to the app's exit where the way quits it. The ways: AI Help's Close button, the window manager
// closing AI Help, the window manager closing the main window (which quits), SIGTERM (the path of
// the menu's Exit and of every other quit). `--slow-main` holds the main window's page busy for
// 5 s from just before the act, as a loaded machine can: its close handshake then lasts as long
// as the host waits for it.
//   bench/ai_help/close.sh [build] [--rounds 3] [--slow-main]
import { cpus, loadavg } from 'node:os';
import { ELEMENT, switchToWindow, waitFor } from '../../ui/e2e/harness.mjs';
import { appPid } from '../../ui/e2e/fixtures/processes.mjs';
import { hook, launchSeeded, waitForTestHook } from '../../ui/e2e/fixtures/seededProfile.mjs';
import { delta, startStandin } from '../../ui/e2e/fixtures/aiStandin.mjs';

const CHAT = '/v1/chat/completions';
const args = process.argv.slice(2);
let rounds = 3;
let slowMain = false;
for (let i = 0; i < args.length; i++) {
  if (args[i] === '--rounds') rounds = Number(args[++i]);
  else if (args[i] === '--slow-main') slowMain = true;
}

const alive = (pid) => {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
};

const WAYS = {
  'AI Help Close button': async (s) => {
    const close = await s.cmd('POST', '/element', { using: 'xpath', value: '//button[normalize-space()="Close"]' });
    await s.cmd('POST', `/element/${close[ELEMENT]}/click`, {});
  },
  'window manager closes AI Help': (s) => s.run(() => window.__HARROWMINT__.invoke('plugin:window|request_close', { label: 'assistant' })),
  'window manager closes the main window': (s) => s.run(() => window.__HARROWMINT__.invoke('plugin:window|request_close', { label: 'main' })),
  SIGTERM: (_s, pid) => process.kill(pid, 'SIGTERM'),
};

async function measure(standin, way) {
  const app = await launchSeeded({ profiles: { default: { window: { defaultShell: '/bin/bash' },
    assistant: { endpoint: standin.url(CHAT), apiKey: 'sk-bench', model: 'bench', provider: 'custom' } } } });
  const s = app.session;
  try {
    const pid = await waitFor(() => appPid(app.home), { what: 'the app process' });
    await waitForTestHook(s);
    const main = await s.cmd('GET', '/window');
    await hook(s, 'openAssistantWindow');
    const assistant = await switchToWindow(s, 'assistant');
    await waitForTestHook(s);
    await waitFor(() => s.execute('return !!document.querySelector(".assistant-target")?.textContent.includes("·");'), { what: 'the mirror' });
    await standin.call({ op: 'plan', path: CHAT, plan: { status: 200, headers: [['Content-Type', 'text/event-stream']],
      chunks: [{ data: delta('<answer>held') }], holdOpen: true } });
    const field = await s.cmd('POST', '/element', { using: 'css selector', value: 'textarea[name=question]' });
    await s.cmd('POST', `/element/${field[ELEMENT]}/value`, { text: 'hold' });
    const ask = await s.cmd('POST', '/element', { using: 'xpath', value: '//button[normalize-space()="Ask AI Help"]' });
    await s.cmd('POST', `/element/${ask[ELEMENT]}/click`, {});
    await waitFor(() => s.execute('return window.__HARROWMINT_TEST__.assistantPanel().messages.at(-1)?.text === "held";'), { what: 'the reply' });
    if (slowMain) {
      await s.cmd('POST', '/window', { handle: main });
      await s.execute('window.__HARROWMINT_TEST__.stallPage(5000, 100);');
      await s.cmd('POST', '/window', { handle: assistant });
      await new Promise((r) => setTimeout(r, 300));
    }
    const t0 = Date.now();
    await WAYS[way](s, pid);
    const closed = await waitFor(async () => {
      const { requests } = await standin.call({ op: 'requests' });
      return requests.filter((r) => r.path === CHAT).at(-1).closedAtMs;
    }, { timeout: 30000, interval: 5, what: 'the provider connection to close' });
    let exitedMs = null;
    if (way !== 'AI Help Close button' && way !== 'window manager closes AI Help') {
      await waitFor(() => !alive(pid), { timeout: 30000, interval: 5, what: 'the app to exit' });
      exitedMs = Date.now() - t0;
    }
    return { closedMs: closed - t0, exitedMs };
  } finally {
    await app.stop().catch(() => undefined);
    await standin.call({ op: 'reset' });
  }
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const standin = await startStandin();
try {
  console.log(JSON.stringify({ loadavg: Number(loadavg()[0].toFixed(1)), cores: cpus().length, rounds, slowMain }));
  for (const way of Object.keys(WAYS)) {
    const runs = [];
    for (let i = 0; i < rounds; i++) runs.push(await measure(standin, way));
    const closed = runs.map((r) => r.closedMs);
    const exited = runs.map((r) => r.exitedMs).filter((x) => x !== null);
    console.log(JSON.stringify({ way, closedMedianMs: median(closed), closedMaxMs: Math.max(...closed),
      exitedMedianMs: exited.length ? median(exited) : null, loadavg: Number(loadavg()[0].toFixed(1)) }));
  }
} finally {
  standin.stop();
}
