// AI Help in the real app against a provider stand-in that misbehaves: a reply that never ends
// stops at the stream's bound with its text kept while the app's and the web processes' memory
// stays put; the review of a risky action starts on Cancel, so Enter never runs it; and closing
// the window in the middle of a reply closes the provider's connection, also when the page does
// not answer at all.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { activateWindow, switchToWindow, waitFor, ELEMENT } from '../harness.mjs';
import { hook, launchSeeded, waitForTestHook } from '../fixtures/seededProfile.mjs';
import { delta, startStandin } from '../fixtures/aiStandin.mjs';
import { appPid, processStatus, processTree } from '../fixtures/processes.mjs';

const CHAT = '/v1/chat/completions';
const PIECE = 'lorem ipsum dolor sit amet consectetur ';  // 40 characters

let app;
let standin;
let s;
let mainHandle;
let firstTab;
let pids;
let assistantHandle;

const sse = (chunks, extra = {}) => ({ status: 200, headers: [['Content-Type', 'text/event-stream']], chunks, ...extra });
const webPids = (pid) => processTree(pid).filter((p) => /^WebKitWebProc/.test(p.name)).map((p) => p.pid);
const rssMib = (pid) => (processStatus(pid)?.rssKb ?? 0) / 1024;
const chatRequests = async () => (await standin.call({ op: 'requests' })).requests.filter((r) => r.path === CHAT);

async function element(xpath) {
  return (await s.cmd('POST', '/element', { using: 'xpath', value: xpath }))[ELEMENT];
}
// Right after a flooded reply WebDriver now and then answers that an element is not interactable
// (the page is still busy with the reply; the focus it gives a field before typing did not hold):
// such an action did nothing, and is done once the element takes it.
async function whenInteractable(what, action) {
  await waitFor(async () => {
    try {
      await action();
      return true;
    } catch (e) {
      if (e.value?.error === 'element not interactable') return false;
      throw e;
    }
  }, { what });
}
const click = (xpath) => whenInteractable(`${xpath} to take the click`, async () => s.cmd('POST', `/element/${await element(xpath)}/click`, {}));

async function openAssistant() {
  await s.cmd('POST', '/window', { handle: mainHandle });
  await hook(s, 'openAssistantWindow');
  assistantHandle = await switchToWindow(s, 'assistant');
  await waitForTestHook(s);
  await waitFor(() => s.execute('return document.querySelector(".assistant-target")?.textContent === "term1 · /bin/bash";'),
    { what: 'the mirrored tab' });
}

async function ask(question) {
  activateWindow('AI Help');
  await whenInteractable('the question field to take the question',
    async () => s.cmd('POST', `/element/${await element('//textarea[@name="question"]')}/value`, { text: question }));
  assert.equal(await s.execute('return document.querySelector("textarea[name=question]").value;'), question);
  await click('//button[normalize-space()="Ask AI Help"]');
}

// The panel without the texts of its messages (a flooded reply is megabytes long).
const panelState = () => s.execute(`const p = window.__HARROWMINT_TEST__.assistantPanel();
  return { isLoading: p.isLoading, error: p.error,
    messages: p.messages.map((m) => ({ role: m.role, length: m.text.length, head: m.text.slice(0, 80), isStreaming: m.isStreaming, requestError: m.requestError })) };`);

before(async () => {
  standin = await startStandin();
  const endpoint = standin.url(CHAT);
  app = await launchSeeded({ profiles: { default: {
    window: { defaultShell: '/bin/bash' },
    assistant: { endpoint, apiKey: 'sk-e2e', model: 'standin-model', provider: 'custom' },
  } } });
  s = app.session;
  await waitForTestHook(s);
  mainHandle = await s.cmd('GET', '/window');
  firstTab = await waitFor(() => hook(s, 'activeTabId'), { what: 'the first tab' });
  const pid = await waitFor(() => appPid(app.home), { what: 'the app process' });
  const mainWeb = webPids(pid);
  await openAssistant();
  pids = { app: [pid], mainWeb, assistantWeb: webPids(pid).filter((p) => !mainWeb.includes(p)) };
  assert.equal(pids.assistantWeb.length, 1);
});

after(async () => {
  await app?.stop();
  standin?.stop();
});

test('a reply of 20 MiB in small pieces ends at the bound with its text kept, and memory stays put', async () => {
  const pieces = Math.ceil((20 << 20) / delta(PIECE).length);
  await standin.call({ op: 'plan', path: CHAT, plan: sse([{ data: delta('<answer>') }, { data: delta(PIECE), repeat: pieces },
    { data: delta('</answer><commands>[]</commands>') }, { data: 'data: [DONE]\n\n' }]) });
  const sum = (list) => list.reduce((t, p) => t + rssMib(p), 0);
  const start = Object.fromEntries(Object.entries(pids).map(([k, v]) => [k, sum(v)]));
  const peak = { ...start };
  const sample = () => { for (const [k, v] of Object.entries(pids)) peak[k] = Math.max(peak[k], sum(v)); };
  const sampler = setInterval(sample, 100);
  try {
    await ask('flood me');
    const ended = await waitFor(async () => {
      const p = await panelState();
      return p.isLoading ? null : p;
    }, { what: 'the flooded reply to end' });
    sample();
    const bound = 'Failed while reading streamed AI response: the reply body is larger than 16 MiB';
    assert.equal(ended.error, bound);
    const [question, reply] = ended.messages;
    assert.equal(question.requestError, bound);
    // What arrived before the bound stays as the answer.
    assert.equal(reply.role, 'assistant');
    assert.equal(reply.isStreaming, false);
    assert.ok(reply.head.startsWith(PIECE.trim()), reply.head);
    assert.ok(reply.length > 4 << 20, `${reply.length} characters kept`);
    assert.ok(reply.length < 16 << 20, `${reply.length} characters kept`);
    await waitFor(async () => (await chatRequests()).at(-1).closedAtMs, { what: 'the provider connection to close' });
    // The failure's notice leaves the question field and "Ask AI Help" free, and the window's page does not scroll.
    const layout = await waitFor(() => s.execute(`const n = [...document.querySelectorAll('.hm-notification')]
        .find((e) => e.textContent.includes('larger than 16 MiB'));
      if (!n) return null;
      const frame = document.querySelector('.hm-window');
      const overlaps = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
      const notice = n.getBoundingClientRect();
      const ask = [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Ask AI Help').getBoundingClientRect();
      const field = document.querySelector('textarea[name=question]').getBoundingClientRect();
      return { covers: overlaps(notice, ask) || overlaps(notice, field), askBottom: ask.bottom, height: innerHeight,
        scrolls: frame.scrollHeight > frame.clientHeight };`), { what: 'the notice of the bound' });
    assert.deepEqual({ covers: layout.covers, scrolls: layout.scrolls, askShown: layout.askBottom <= layout.height },
      { covers: false, scrolls: false, askShown: true }, JSON.stringify(layout));
  } finally {
    clearInterval(sampler);
  }
  for (const key of Object.keys(pids)) {
    assert.ok(peak[key] - start[key] < 200, `${key}: ${Math.round(start[key])} MiB at the start, ${Math.round(peak[key])} MiB at the peak`);
  }
});

test("a risky action's review starts on Cancel: Enter closes it and runs nothing", async () => {
  const action = (command) => JSON.stringify([{ label: 'Go', kind: 'command', command, sendEnter: true }]);
  await standin.call({ op: 'plan', path: CHAT, replies: [
    sse([{ data: delta(`<answer>Risky</answer><commands>${action('echo HM-$((40+3)); rm -fr "$HOME/hm-e2e-nothing"')}</commands>`) },
      { data: 'data: [DONE]\n\n' }]),
    sse([{ data: delta(`<answer>Plain</answer><commands>${action('echo HM-$((40+4))')}</commands>`) }, { data: 'data: [DONE]\n\n' }]),
  ] });
  const reviewButton = (answer) => `//article[.//div[@class="assistant-message-text" and text()="${answer}"]]//button[normalize-space()="Review & Run"]`;
  const focused = () => s.execute('const d = document.querySelector("[role=dialog]"); return d ? [document.activeElement?.textContent ?? null, d.querySelector(".assistant-command-risk")?.textContent] : null;');

  await ask('something risky');
  await waitFor(() => element(reviewButton('Risky')).catch(() => null), { what: 'the risky action' });
  await click(reviewButton('Risky'));
  assert.deepEqual(await waitFor(focused, { what: 'the review dialog' }), ['Cancel', 'danger']);
  activateWindow('AI Help');
  execFileSync('xdotool', ['key', 'Return']);
  await waitFor(async () => (await focused()) === null, { what: 'the dialog to close' });

  // The same action run on purpose prints once: Enter had sent nothing.
  await click(reviewButton('Risky'));
  await waitFor(focused, { what: 'the review dialog again' });
  await click('//div[@role="dialog"]//button[normalize-space()="Run now"]');
  const output = async () => {
    await s.cmd('POST', '/window', { handle: mainHandle });
    try { return await hook(s, 'sessionText', firstTab); } finally { await s.cmd('POST', '/window', { handle: assistantHandle }); }
  };
  await waitFor(async () => /^HM-43\r?$/m.test(await output()), { what: 'HM-43 from the shell' });
  assert.equal((await output()).match(/^HM-43\r?$/gm).length, 1);

  // A safe action's review still starts on "Run now".
  await ask('something plain');
  await waitFor(() => element(reviewButton('Plain')).catch(() => null), { what: 'the plain action' });
  await click(reviewButton('Plain'));
  assert.deepEqual(await waitFor(focused, { what: 'the plain review' }), ['Run now', 'safe']);
  await click('//div[@role="dialog"]//button[normalize-space()="Cancel"]');
});

// A reply that is held open after its first piece, until the test is over; answers its request's index.
async function heldReply(tag) {
  await standin.call({ op: 'plan', path: CHAT, plan: sse([{ data: delta(`<answer>${tag} so far`) }], { holdOpen: true }) });
  await ask(`hold ${tag}`);
  await waitFor(async () => (await panelState()).messages.some((m) => m.head === `${tag} so far`), { what: `the start of ${tag}` });
  const requests = await chatRequests();
  assert.equal(requests.at(-1).closedAtMs, null);
  return requests.length - 1;
}

const connectionClosed = (index) =>
  waitFor(async () => (await chatRequests())[index].closedAtMs, { what: 'the provider connection to close' });

test('closing AI Help in the middle of a reply closes the provider connection', async () => {
  // By its own Close button.
  const first = await heldReply('first');
  await click('//button[normalize-space()="Close"]');
  await connectionClosed(first);
  await s.cmd('POST', '/window', { handle: mainHandle });
  const open = () => s.run(() => window.__HARROWMINT__.invoke('plugin:window|list', {}));
  await waitFor(async () => !(await open()).includes('assistant'), { what: 'the window to go' });

  // As the window manager closes it, with a page that does not answer at all (its web process
  // stopped): the host stops the stream itself.
  const before = webPids(pids.app[0]);
  await openAssistant();
  const [page] = webPids(pids.app[0]).filter((p) => !before.includes(p));
  const second = await heldReply('second');
  await s.cmd('POST', '/window', { handle: mainHandle });
  process.kill(page, 'SIGSTOP');
  try {
    await s.run(() => window.__HARROWMINT__.invoke('plugin:window|request_close', { label: 'assistant' }));
    await connectionClosed(second);
    await waitFor(async () => !(await open()).includes('assistant'), { what: 'the stopped window to go' });
  } finally {
    try { process.kill(page, 'SIGCONT'); } catch { /* gone with its window */ }
  }
});
