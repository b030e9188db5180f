// How long a streamed piece of an AI Help reply takes from leaving the provider stand-in to
// its text shown in the AI Help window, beside the raw stream event's arrival in the same page
// (the baseline: the native stream and the page bridge, without parsing and React).
//   bench/ai_help/run.sh [build] [--write]
// Each piece waits behind a gate of the stand-in; the time the gate opens is taken just
// before the release is written, and the page notes (Date.now, whole milliseconds) when its
// own listener of the stream event fires and when the message's text node changes.
import { readFileSync, writeFileSync } from 'node:fs';
import { loadavg, cpus } from 'node:os';
import { resolve } from 'node:path';
import { switchToWindow, waitFor } from '../../ui/e2e/harness.mjs';
import { hook, launchSeeded, waitForTestHook } from '../../ui/e2e/fixtures/seededProfile.mjs';
import { delta, startStandin } from '../../ui/e2e/fixtures/aiStandin.mjs';

const PIECES = 40;
const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';
const standin = await startStandin();
const endpoint = standin.url('/v1/chat/completions');
const app = await launchSeeded({ profiles: { default: { window: { defaultShell: '/bin/bash' },
  assistant: { endpoint, apiKey: 'sk-bench', model: 'bench', provider: 'custom' } } } });
const s = app.session;
try {
  await waitForTestHook(s);
  await hook(s, 'openAssistantWindow');
  await switchToWindow(s, 'assistant');
  await waitForTestHook(s);
  await waitFor(() => s.execute('return !!document.querySelector(".assistant-target")?.textContent.includes("·");'), { what: 'the mirror' });

  const chunks = [{ data: delta('<answer>go') }];
  for (let i = 0; i < PIECES; i++) chunks.push({ gate: `g${i}`, data: delta(` w${i}`) });
  chunks.push({ data: delta('</answer><commands>[]</commands>') }, { data: 'data: [DONE]\n\n' });
  await standin.call({ op: 'plan', path: '/v1/chat/completions', plan: { status: 200, headers: [['Content-Type', 'text/event-stream']], chunks } });

  const field = await s.cmd('POST', '/element', { using: 'css selector', value: 'textarea[name=question]' });
  await s.cmd('POST', `/element/${field[ELEMENT]}/value`, { text: 'bench' });
  const ask = await s.cmd('POST', '/element', { using: 'xpath', value: '//button[normalize-space()="Ask AI Help"]' });
  await s.cmd('POST', `/element/${ask[ELEMENT]}/click`, {});
  const requestId = await waitFor(async () => (await hook(s, 'assistantPanel')).requestId, { what: 'the request id' });
  await waitFor(() => s.execute('return document.querySelector(".assistant-message-assistant .assistant-message-text")?.textContent === "go";'), { what: 'the first piece' });
  await s.run((id) => {
    const marks = { event: [], shown: [] };
    window.__bench = marks;
    window.__HARROWMINT__.listen(`assistant-stream:${id}`, (e) => {
      if (e.eventType === 'delta') marks.event.push([e.delta, Date.now()]);
    });
    const text = document.querySelector('.assistant-message-assistant .assistant-message-text');
    new MutationObserver(() => marks.shown.push([text.textContent, Date.now()])).observe(text, { childList: true, characterData: true, subtree: true });
  }, requestId);

  const released = [];
  for (let i = 0; i < PIECES; i++) {
    released.push(Date.now());
    await standin.call({ op: 'release', gate: `g${i}` });
    await waitFor(() => s.execute(`return window.__bench.shown.some(([t]) => t.endsWith(" w${i}"));`), { interval: 5, what: `piece ${i}` });
  }
  const marks = await s.execute('return window.__bench;');
  const eventDelay = [];
  const shownDelay = [];
  for (let i = 0; i < PIECES; i++) {
    const ev = marks.event.find(([d]) => d === ` w${i}`);
    const sh = marks.shown.find(([t]) => t.endsWith(` w${i}`));
    eventDelay.push(ev[1] - released[i]);
    shownDelay.push(sh[1] - released[i]);
  }
  const median = (xs) => { const a = [...xs].sort((x, y) => x - y); return a[Math.floor(a.length / 2)]; };
  const p90 = (xs) => { const a = [...xs].sort((x, y) => x - y); return a[Math.floor(a.length * 0.9)]; };
  const figures = { event: { median: median(eventDelay), p90: p90(eventDelay) }, shown: { median: median(shownDelay), p90: p90(shownDelay) } };
  console.log(JSON.stringify(figures));

  if (process.argv.includes('--write')) {
    const section = `<!-- ai-help-stream:start -->
\`bench/ai_help/run.sh [build] [--write]\`, measured ${new Date().toISOString().slice(0, 10)} under Xvfb (load average ${loadavg()[0].toFixed(1)} on ${cpus().length} cores).
${PIECES} pieces of one streamed reply, each held by the stand-in until released. From the release to (a) the raw
stream event reaching a listener of the AI Help page (baseline: native stream and page bridge) and (b) the piece's
text shown in the conversation (reply parsing, store, React commit, which wait for the page's next animation
frame: the message changes at most once a frame, just before it is painted). Page clock: whole milliseconds.

| figure | raw stream event in the page | text shown | shown minus event |
|---|---|---|---|
| median | ${figures.event.median} ms | ${figures.shown.median} ms | ${figures.shown.median - figures.event.median} ms |
| p90 | ${figures.event.p90} ms | ${figures.shown.p90} ms | ${figures.shown.p90 - figures.event.p90} ms |
<!-- ai-help-stream:end -->`;
    const path = resolve(new URL('.', import.meta.url).pathname, '../../docs/performance.md');
    const doc = readFileSync(path, 'utf8');
    const re = /<!-- ai-help-stream:start -->[\s\S]*<!-- ai-help-stream:end -->/;
    writeFileSync(path, re.test(doc) ? doc.replace(re, section) : `${doc.trimEnd()}\n\n## AI Help streaming (bench/ai_help)\n\n${section}\n`);
  }
} finally {
  await app.stop();
  standin.stop();
}
