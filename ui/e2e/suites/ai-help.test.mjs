// AI Help in the real app against the local provider stand-in: a question about real shell
// output goes out as one streamed request with the exact system prompt, the reply streams into
// the conversation, an approved action runs in the tab the reply was about (also after the main
// window switched tabs), is refused once that tab is closed, and the settings panel's endpoint
// loads the model list once and lands in the active provider of config.json; a key typed key by
// key loads it once too, also while the page is held again and again as on a busy machine.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { activateWindow, waitFor, ELEMENT } from '../harness.mjs';
import { hook, launchSeeded, waitForTestHook } from '../fixtures/seededProfile.mjs';
import { delta, startStandin } from '../fixtures/aiStandin.mjs';

const goldenSystemPrompt = readFileSync(
  resolve(new URL('.', import.meta.url).pathname, '../../src/assistant/golden/system-plain.txt'), 'utf8');
const CHAT = '/v1/chat/completions';
const ALT_MODELS = '/alt/v1/models';

let app;
let standin;
let main;
let mainHandle;
let assistantHandle;
let firstTab;

const sse = (...texts) => ({
  status: 200,
  headers: [['Content-Type', 'text/event-stream']],
  chunks: [...texts.map((t) => (typeof t === 'string' ? { data: delta(t) } : { ...t, data: delta(t.text) })), { data: 'data: [DONE]\n\n' }],
});
const runAction = JSON.stringify([{ label: 'Compute', kind: 'command', command: 'echo HM-$((6*7))', sendEnter: true, description: 'Prints the answer' }]);

async function switchTo(handle) {
  await main.cmd('POST', '/window', { handle });
}

async function findAssistantHandle() {
  return waitFor(async () => {
    for (const handle of await main.cmd('GET', '/window/handles')) {
      await switchTo(handle);
      if (await main.execute('return window.__HARROWMINT__ ? window.__HARROWMINT__.label : null;') === 'assistant') return handle;
    }
    return null;
  }, { timeout: 15000, what: 'the AI Help window' });
}

async function element(xpath) {
  const found = await main.cmd('POST', '/element', { using: 'xpath', value: xpath });
  return found[ELEMENT];
}
const click = async (xpath) => main.cmd('POST', `/element/${await element(xpath)}/click`, {});
const type = async (xpath, text) => main.cmd('POST', `/element/${await element(xpath)}/value`, { text });
const panel = () => hook(main, 'assistantPanel');
const requestsTo = async (path) => (await standin.call({ op: 'requests' })).requests.filter((r) => r.path === path);

async function inMain(fn) {
  await switchTo(mainHandle);
  try { return await fn(); } finally { await switchTo(assistantHandle); }
}
const mainOutput = (tabId) => inMain(() => hook(main, 'sessionText', tabId));

async function ask(question) {
  activateWindow('AI Help');
  await type('//textarea[@name="question"]', question);
  await click('//button[normalize-space()="Ask AI Help"]');
}

before(async () => {
  standin = await startStandin();
  const endpoint = standin.url(CHAT);
  app = await launchSeeded({ profiles: { default: {
    window: { defaultShell: '/bin/bash' },
    assistant: {
      endpoint, apiKey: 'sk-e2e', model: 'standin-model', provider: 'custom', activeProviderId: 'p1',
      namedProviders: [{ id: 'p1', name: 'Stand-in', endpoint, apiKey: 'sk-e2e', model: 'standin-model' }],
    },
  } } });
  main = app.session;
  await waitForTestHook(main);
  mainHandle = await main.cmd('GET', '/window');
  firstTab = await waitFor(() => hook(main, 'activeTabId'), { what: 'the first tab' });
  await hook(main, 'writeToTab', firstTab, "printf 'MARK-%s\\n' 42\r");
  await waitFor(async () => (await hook(main, 'sessionText', firstTab)).includes('MARK-42\r\n') || (await hook(main, 'sessionText', firstTab)).includes('MARK-42\n'),
    { what: 'MARK-42 in the first tab' });
  await hook(main, 'openAssistantWindow');
  assistantHandle = await findAssistantHandle();
  await waitForTestHook(main);
  await waitFor(() => main.execute('return document.querySelector(".assistant-target")?.textContent === "term1 · /bin/bash";'),
    { what: 'the mirrored tab in the header' });
});

after(async () => {
  await app?.stop();
  standin?.stop();
});

test('a question streams in, and its action runs in the real shell after review', async () => {
  await standin.call({ op: 'plan', path: CHAT, replies: [
    sse('<answer>Hel', { gate: 'rest', text: `lo there</answer><commands>${runAction}</commands>` }),
    { ...sse('<answer>The shell printed {{1}}.</answer><commands>[]</commands>'), fill: '(HM-\\d+)' },
  ] });
  await ask('what is <this> & that?');
  await standin.call({ op: 'await', path: CHAT, count: 1, timeoutMs: 10000 });
  const [first] = await requestsTo(CHAT);
  const { messages } = JSON.parse(first.body);
  assert.equal(messages[0].content, goldenSystemPrompt);
  assert.match(messages[1].content, /<task>what is &lt;this&gt; &amp; that\?<\/task>/);
  assert.match(messages[1].content, /MARK-42/);

  // Held after "<answer>Hel": the message shows Hel and never the tag.
  const streaming = await waitFor(async () => {
    const m = (await panel()).messages[1];
    return m && m.text === 'Hel' ? m : null;
  }, { what: 'the partial answer' });
  assert.equal(streaming.isStreaming, true);
  const shown = await main.execute('return document.querySelector(".assistant-message-assistant .assistant-message-text").textContent;');
  assert.equal(shown, 'Hel');

  await standin.call({ op: 'release', gate: 'rest' });
  await waitFor(() => main.execute('return !!document.querySelector(".assistant-action-button[data-caption=reviewAndRun]");'),
    { what: 'the action card' });
  assert.equal((await panel()).messages[1].text, 'Hello there');
  await click('//button[normalize-space()="Review & Run"]');
  await click('//div[@role="dialog"]//button[normalize-space()="Run now"]');
  await waitFor(async () => /^HM-42\r?$/m.test(await mainOutput(firstTab)), { what: 'HM-42 from the shell' });

  // Once the mirror has it, the next question carries the new output; the answer quotes it.
  await waitFor(async () => /HM-42/.test(await hook(main, 'sessionText', firstTab)), { what: 'HM-42 in the mirror' });
  await ask('what did it print?');
  await standin.call({ op: 'await', path: CHAT, count: 2, timeoutMs: 10000 });
  assert.match((await requestsTo(CHAT))[1].body, /HM-42/);
  await waitFor(async () => (await panel()).messages.some((m) => m.text === 'The shell printed HM-42.'), { what: 'the quoting answer' });
});

test('an action goes to the tab its reply was about, and is refused once that tab is closed', async () => {
  const second = await inMain(() => hook(main, 'terminalOpenTab', '/bin/bash'));
  await waitFor(() => main.execute('return document.querySelector(".assistant-target")?.textContent.startsWith("term2");'),
    { what: 'the second tab mirrored' });
  const before = (await mainOutput(firstTab)).match(/^HM-42\r?$/gm).length;
  await click('(//button[normalize-space()="Review & Run"])[1]');
  await click('//div[@role="dialog"]//button[normalize-space()="Run now"]');
  await waitFor(async () => ((await mainOutput(firstTab)).match(/^HM-42\r?$/gm) ?? []).length > before, { what: 'HM-42 again in the first tab' });
  assert.doesNotMatch(await mainOutput(second), /HM-42/);

  await inMain(() => hook(main, 'removeTab', firstTab));
  await click('(//button[normalize-space()="Review & Run"])[1]');
  await click('//div[@role="dialog"]//button[normalize-space()="Run now"]');
  await waitFor(async () => (await panel()).notifications.some((n) => n.color === 'red' &&
    n.message === 'The terminal tab this AI Help reply was about is no longer open.'), { what: 'the refusal' });
  await new Promise((r) => setTimeout(r, 300));
  assert.doesNotMatch(await mainOutput(second), /HM-42/);
});

test('an endpoint typed into the settings panel loads the model list once and is saved in the active provider', async () => {
  await standin.call({ op: 'plan', path: ALT_MODELS, plan: { status: 200, headers: [['Content-Type', 'application/json']],
    body: JSON.stringify({ data: [{ id: 'alt-model' }] }) } });
  await click('//button[contains(@class,"assistant-settings-toggle")]');
  activateWindow('AI Help');
  // The key first: on a busy machine the pause between two fields can pass the discovery's wait, and
  // a key typed after the address would then rightly ask the new address once more.
  await type('//input[@name="apiKey"]', '-typed');
  // The new address arrives in one input event, as a paste does: typed key by key, a pause on a busy
  // machine would let a prefix of it start a discovery of its own.
  await main.execute(`const field = document.querySelector('input[name="endpoint"]');
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(field, arguments[0]);
    field.dispatchEvent(new Event('input', { bubbles: true }));`, [standin.url('/alt/v1/chat/completions')]);
  await waitFor(() => main.execute('return document.querySelector("[data-status=models]")?.textContent.startsWith("Loaded 1 model ids from");'),
    { what: 'the models status' });
  await new Promise((r) => setTimeout(r, 800));
  assert.equal((await requestsTo(ALT_MODELS)).length, 1);
  const saved = await waitFor(() => {
    const config = JSON.parse(readFileSync(join(app.home, '.harrowmint/profiles/default/config.json'), 'utf8'));
    const slot = config.assistant.namedProviders.find((p) => p.id === 'p1');
    return slot.apiKey === 'sk-e2e-typed' ? { config, slot } : null;
  }, { what: 'the typed key in config.json' });
  assert.equal(saved.slot.endpoint, standin.url('/alt/v1/chat/completions'));
  assert.equal(saved.config.assistant.apiKey, 'sk-e2e-typed');
});

// A key typed key by key into the settings panel, at 150 ms a key: the model list is asked once,
// with the whole key, on a quiet page and on a page held 450 ms of every 500 (keys typed meanwhile
// wait behind the timers that came due).
for (const slow of [null, { stallMs: 450, everyMs: 500 }]) {
  test(`a key typed key by key loads the model list once, with the whole key${slow ? ', on a slow page' : ''}`, async () => {
    const seen = (await requestsTo(ALT_MODELS)).length;
    activateWindow('AI Help');
    await click('//input[@name="apiKey"]');
    execFileSync('xdotool', ['key', 'ctrl+a', 'BackSpace']);
    await waitFor(() => main.execute('return document.querySelector("input[name=apiKey]").value === "";'), { what: 'the key cleared' });
    await waitFor(() => main.execute('return document.querySelector("[data-status=models]")?.textContent.startsWith("Add an endpoint and API key");'),
      { what: 'the status asking for a key' });
    if (slow) await main.execute(`window.__HARROWMINT_TEST__.slowPage(${slow.stallMs}, ${slow.everyMs});`);
    try {
      execFileSync('xdotool', ['type', '--delay', '150', 'sk-typed-key']);
      await waitFor(() => main.execute('return document.querySelector("input[name=apiKey]").value === "sk-typed-key";'), { what: 'the typed key' });
      await waitFor(() => main.execute('return document.querySelector("[data-status=models]")?.textContent.startsWith("Loaded 1 model ids from");'),
        { what: 'the models status' });
    } finally {
      if (slow) await main.execute('window.__HARROWMINT_TEST__.slowPage(0);');
    }
    await new Promise((r) => setTimeout(r, 800));
    const keys = (await requestsTo(ALT_MODELS)).slice(seen)
      .map((r) => r.rawHeaders.find(([name]) => name.toLowerCase() === 'authorization')?.[1]);
    assert.deepEqual(keys, ['Bearer sk-typed-key']);
  });
}
