// Agent mode and stall recovery in the real app against the local provider stand-in: an agent
// task in full permissions mode runs two steps in bash and asks each next step with only what
// the last action printed; stall recovery, switched on from the tab's menu, nudges an idle tab
// by typing slowly, and asks nothing while another window has the focus.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { activateWindow, waitFor, ELEMENT } from '../harness.mjs';
import { hook, launchSeeded, waitForTestHook } from '../fixtures/seededProfile.mjs';
import { delta, startStandin } from '../fixtures/aiStandin.mjs';

const CHAT = '/v1/chat/completions';
const STALL = '/stall/v1/chat/completions';

let app;
let standin;
let session;
let mainHandle;
let assistantHandle;
let tabId;

const sse = (text) => ({
  status: 200,
  headers: [['Content-Type', 'text/event-stream']],
  chunks: [{ data: delta(text) }, { data: 'data: [DONE]\n\n' }],
});
const step = (command) => sse(`<answer>next</answer><commands>${JSON.stringify([{ label: 's', kind: 'command', command, sendEnter: true }])}</commands>`);
const oneShot = (content) => ({
  status: 200,
  headers: [['Content-Type', 'application/json']],
  body: JSON.stringify({ choices: [{ message: { role: 'assistant', content } }], model: 'standin-model' }),
});
const requestsTo = async (path) => (await standin.call({ op: 'requests' })).requests.filter((r) => r.path === path);
const switchTo = (handle) => session.cmd('POST', '/window', { handle });
const output = () => hook(session, 'sessionText', tabId);

async function element(using, value) {
  const found = await waitFor(async () => {
    const list = await session.cmd('POST', '/elements', { using, value });
    return list.length > 0 ? list[0] : null;
  }, { what: value });
  return found[ELEMENT];
}
const click = async (using, value) => session.cmd('POST', `/element/${await element(using, value)}/click`, {});

before(async () => {
  standin = await startStandin();
  const endpoint = standin.url(CHAT);
  app = await launchSeeded({ profiles: { default: {
    window: { defaultShell: '/bin/bash' },
    assistant: {
      endpoint, apiKey: 'sk-e2e', model: 'standin-model', provider: 'custom', activeProviderId: 'p1',
      namedProviders: [
        { id: 'p1', name: 'Stand-in', endpoint, apiKey: 'sk-e2e', model: 'standin-model' },
        { id: 'p2', name: 'Stall stand-in', endpoint: standin.url(STALL), apiKey: 'sk-stall', model: 'stall-model' },
      ],
      agentModeEnabled: true, agentModeMaxSteps: 3, fullPermissionsMode: true, fullPermissionsWarningAcknowledged: true,
      idleDetection: { enabled: true, mode: 'text', providerId: 'p2', idleSeconds: 5 },
    },
  } } });
  session = app.session;
  await waitForTestHook(session);
  mainHandle = await session.cmd('GET', '/window');
  tabId = await waitFor(() => hook(session, 'activeTabId'), { what: 'the first tab' });
});

after(async () => {
  await app?.stop();
  standin?.stop();
});

test('an agent task runs its steps and asks each next one with only the last action\'s output', async () => {
  await hook(session, 'writeToTab', tabId, 'seq 1000\r');
  await waitFor(async () => /^1000\r?$/m.test(await output()), { what: 'seq 1000 printed' });
  await standin.call({ op: 'plan', path: CHAT, replies: [
    step('echo STEP-$((1+1))'), step('echo STEP-$((2+2))'), sse('<answer>All done.</answer><commands>[]</commands>'),
  ] });
  await hook(session, 'openAssistantWindow');
  assistantHandle = await waitFor(async () => {
    for (const handle of await session.cmd('GET', '/window/handles')) {
      await switchTo(handle);
      if (await session.execute('return window.__HARROWMINT__ ? window.__HARROWMINT__.label : null;') === 'assistant') return handle;
    }
    return null;
  }, { timeout: 15000, what: 'the AI Help window' });
  await waitForTestHook(session);
  await waitFor(() => session.execute('return !!document.querySelector(".assistant-target")?.textContent.startsWith("term1");'),
    { what: 'the mirrored tab' });
  activateWindow('AI Help');
  await session.cmd('POST', `/element/${await element('xpath', '//textarea[@name="question"]')}/value`, { text: 'print two steps' });
  await click('xpath', '//button[normalize-space()="Ask AI Help"]');

  await waitFor(() => session.execute('return document.querySelector(".assistant-agent-status")?.textContent === "Agent task completed.";'),
    { timeout: 30000, what: 'the task completed' });
  const chats = await requestsTo(CHAT);
  assert.equal(chats.length, 3);
  const prompt = (i) => JSON.parse(chats[i].body).messages.at(-1).content;
  const deltaOf = (i) => /<latest_action_delta[^>]*>([\s\S]*?)<\/latest_action_delta>/.exec(prompt(i))?.[1] ?? '';
  assert.match(deltaOf(1), /^STEP-2$/m);
  assert.doesNotMatch(deltaOf(1), /^(?:999|1000)$/m, 'nothing of the output before the task');
  assert.match(deltaOf(2), /^STEP-4$/m);
  assert.doesNotMatch(deltaOf(2), /STEP-2/);
  assert.match(prompt(2), /<completed_approved_steps>2<\/completed_approved_steps>/);
  await switchTo(mainHandle);
  const text = await output();
  assert.match(text, /^STEP-2\r?$/m);
  assert.match(text, /^STEP-4\r?$/m);
});

test('stall recovery nudges an idle tab slowly, and asks nothing while another window has the focus', async () => {
  await switchTo(mainHandle);
  await standin.call({ op: 'plan', path: STALL, replies: [
    oneShot('{"action":"send-text","text":"done yet?","pressEnter":true,"reason":"idle"}'),
    oneShot('{"action":"wait","reason":"fine"}'),
  ] });
  // The loop's last output names the time the shell wrote it; then every byte the tab reads
  // comes back as a line with the time it arrived.
  await hook(session, 'writeToTab', tabId, "clear; printf 'QUIET %s\\n' \"$EPOCHREALTIME\"; while IFS= read -rsn1 -d '' c; do printf 'B %s %q\\n' \"$EPOCHREALTIME\" \"$c\"; done\r");
  activateWindow('^Harrowmint$');
  await click('css selector', `button[aria-label="Open actions for term1"]`);
  await click('xpath', "//*[@role='menuitem' and normalize-space()='Enable stall recovery']");
  // When the tab went quiet: the shell's own time of its last output (the earliest the page can
  // have seen it), and the moment this test saw the output stop changing (the latest).
  const quietAt = Number((await waitFor(async () => /QUIET (\d+\.\d+)/.exec(await output()), { what: 'the loop waiting for input' }))[1]) * 1000;
  let seen = await output();
  let changedAt = Date.now();
  await waitFor(async () => {
    const now = await output();
    if (now !== seen) {
      seen = now;
      changedAt = Date.now();
    }
    return Date.now() - changedAt >= 500;
  }, { what: 'the output to stop changing' });
  await standin.call({ op: 'await', path: STALL, count: 1, timeoutMs: 20000 });
  const [first] = await requestsTo(STALL);
  assert.ok(first.startedAtMs - quietAt >= 4000, `asked ${first.startedAtMs - quietAt} ms after the tab went quiet`);
  assert.ok(first.startedAtMs - changedAt < 12000, `asked ${first.startedAtMs - changedAt} ms after the test saw the tab go quiet`);
  assert.match(JSON.parse(first.body).messages[1].content, /Check whether this coding-agent terminal session looks stalled\./);

  const bytes = await waitFor(async () => {
    const lines = [...(await output()).matchAll(/B (\d+\.\d+) (.+?)\r?$/gm)];
    return lines.length >= 10 ? lines : null;
  }, { timeout: 10000, what: 'the nudge read byte by byte' }).catch(async (e) => {
    const log = readFileSync(join(app.home, '.harrowmint/logs/debug.log'), 'utf8').split('\n').filter((l) => l.includes('stall-recovery'));
    throw new Error(`${e.message}\n${log.join('\n')}`);
  });
  // The focus moves away at once: the new output would be due in 5 s, but nothing is asked.
  activateWindow('AI Help');
  const read = bytes.map((m) => ({ at: Number(m[1]) * 1000, byte: m[2] }));
  assert.equal(read.length, 10);
  assert.match(read[9].byte, /^\$'\\[rn]'$/, `the last byte is Enter: ${read[9].byte}`);
  // Written one byte per 24 ms: the bytes arrive at least 20 ms apart on average, and Enter in a
  // read of its own (one gap alone may shrink when the shell is scheduled late on a loaded machine).
  const spacing = (read[9].at - read[0].at) / 9;
  assert.ok(spacing >= 20, `bytes ${spacing} ms apart on average`);
  assert.ok(read[9].at - read[8].at >= 5, `Enter came ${read[9].at - read[8].at} ms after the text`);
  await new Promise((r) => setTimeout(r, 9000));
  assert.equal((await requestsTo(STALL)).length, 1);
});
