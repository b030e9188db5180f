// AI Help in the real app against a provider stand-in that misbehaves: a reply that never ends
// stops at the stream's bound with its text kept while the app's and the web processes' memory
// stays put; the review of a risky action starts on Cancel, so Enter never runs it; and closing
// the window in the middle of a reply closes the provider's connection, also when the page does
// not answer at all.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { isDeepStrictEqual } from 'node:util';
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

// What a test leaves behind in the conversation (megabytes of reply) is not the next one's to scroll through.
async function clearConversation() {
  await click('//button[normalize-space()="Clear conversation"]');
  await waitFor(async () => (await panelState()).messages.length === 0, { what: 'the conversation cleared' });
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

test("a provider error with a 210 KB page keeps its whole text in boxes that scroll: the question, Retry and Ask stay in view", async () => {
  const page = `<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head><body>\n${
    '<p>upstream connect error or disconnect/reset before headers. reset reason: overflow</p>\n'.repeat(2400)}</body></html>\n`;
  await standin.call({ op: 'plan', path: CHAT, replies: [
    { status: 502, headers: [['Content-Type', 'text/html']], body: page },
    sse([{ data: delta('<answer>Back again</answer><commands>[]</commands>') }, { data: 'data: [DONE]\n\n' }]),
  ] });
  await ask('a gateway that fails');
  const message = `AI provider returned 502 Bad Gateway: ${page}`;
  const failed = await waitFor(async () => {
    const p = await panelState();
    return p.isLoading ? null : p;
  }, { what: 'the request to fail' });
  assert.equal(failed.error === message, true, `${failed.error?.length} characters of error`);
  assert.equal(failed.messages.at(-1).role, 'user');

  // What a user sees: each box with the error holds all of it and scrolls; the question, its Retry,
  // the question field and "Ask AI Help" are on the screen, nothing over them.
  const layout = () => s.execute(`const q = (sel) => [...document.querySelectorAll(sel)].at(-1);
    const clear = (el) => { if (!el) return false; const r = el.getBoundingClientRect();
      const x = r.left + Math.min(r.width / 2, 20), y = r.top + Math.min(r.height / 2, 10);
      return r.height > 0 && r.top >= 0 && r.bottom <= innerHeight && el.contains(document.elementFromPoint(x, y)); };
    const box = (el) => el ? { chars: el.textContent.length, scrolls: el.scrollHeight > el.clientHeight && getComputedStyle(el).overflowY === 'auto',
      fits: el.getBoundingClientRect().bottom <= innerHeight } : null;
    const notice = [...document.querySelectorAll('.hm-notification')].find((n) => n.textContent.includes('502 Bad Gateway'));
    const ask = [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Ask AI Help');
    return { footer: box(document.querySelector('.assistant-footer .assistant-error')),
      onMessage: box(q('.assistant-message-user .assistant-message-error p')),
      notice: box(notice?.querySelector('span')),
      question: clear(q('.assistant-message-user .assistant-message-text')),
      retry: clear(q('.assistant-message-user .assistant-message-error button')),
      field: clear(document.querySelector('textarea[name=question]')), ask: clear(ask),
      pageScrolls: document.querySelector('.hm-window').scrollHeight > document.querySelector('.hm-window').clientHeight };`);
  const whole = { chars: message.length, scrolls: true, fits: true };
  // The red notice, shown with the failure, closes by itself after some seconds: while it is there
  // (it is, when the first look is taken) it is bounded the same way.
  const want = { footer: whole, onMessage: whole, question: true, retry: true, field: true, ask: true, pageScrolls: false };
  let last = await layout();
  assert.deepEqual(last.notice, whole);
  await waitFor(async () => {
    const { notice, ...rest } = (last = await layout());
    return (notice === null || isDeepStrictEqual(notice, whole)) && isDeepStrictEqual(rest, want);
  }, { what: 'the error to settle in view' }).catch(() => assert.deepEqual(last, { ...want, notice: last.notice && whole }));

  // Retry is a real click on the screen, and the question goes again.
  await click('(//article[contains(@class, "assistant-message-user")]//div[@class="assistant-message-error"]/button[normalize-space()="Retry"])[last()]');
  const retried = await waitFor(async () => {
    const p = await panelState();
    return p.isLoading ? null : p;
  }, { what: 'the retried request' });
  assert.deepEqual([retried.error, retried.messages.at(-1).head, retried.messages.at(-2).requestError], [null, 'Back again', null]);
  await clearConversation();
});

test('while a 5 MB reply streams with AI Debug shown, keys typed on the keyboard reach the question field', async () => {
  // 3 MB of small pieces as fast as the app reads, then 2 MB more at a steady pace over 8 s (time
  // for the keys of a busy machine to arrive while it still streams), then the end.
  const batch = delta(PIECE).repeat(250);  // 10,000 characters of reply in 250 events
  const fast = Math.ceil(3e6 / (250 * PIECE.length));
  const paced = Math.ceil(2e6 / (250 * PIECE.length));
  const answerLength = (fast + paced) * 250 * PIECE.length - 1;  // trimmed
  await standin.call({ op: 'plan', path: CHAT, plan: sse([{ data: delta('<answer>') }, { data: batch, repeat: fast },
    { data: batch, repeat: paced, everyMs: 40 }, { data: delta('</answer><commands>[]</commands>') }, { data: 'data: [DONE]\n\n' }]) });
  await click('//button[normalize-space()="AI Debug"]');
  await waitFor(() => s.execute('return !!document.querySelector(".assistant-debug-panel");'), { what: 'the debug panel' });
  try {
    // The question goes from the field with Ctrl+Enter, so the keyboard's focus stays there; every
    // change of the field is written down with the state of the reply at that moment.
    await s.cmd('POST', `/element/${await element('//textarea[@name="question"]')}/click`, {});
    await s.execute(`const field = document.querySelector('textarea[name=question]');
      window.__fieldChanges = [];
      field.addEventListener('input', () => { const m = window.__HARROWMINT_TEST__.assistantPanel().messages.at(-1);
        window.__fieldChanges.push({ value: field.value, streaming: m?.role === 'assistant' && m.isStreaming, shown: m?.text.length ?? 0 }); });`);
    activateWindow('AI Help');
    execFileSync('xdotool', ['type', '--delay', '20', 'stream five megabytes']);
    execFileSync('xdotool', ['key', 'ctrl+Return']);
    await waitFor(async () => (await panelState()).messages.at(-1)?.length > 3e6, { interval: 20, what: 'three megabytes shown' });
    execFileSync('xdotool', ['type', '--delay', '20', 'next question']);
    const ended = await waitFor(async () => {
      const p = await panelState();
      return p.isLoading ? null : p;
    }, { what: 'the reply to end' });
    assert.deepEqual([ended.error, ended.messages.at(-1).length, ended.messages.at(-1).isStreaming], [null, answerLength, false]);
    const changes = await s.execute('return window.__fieldChanges;');
    // Every key of the second question was taken while the reply was still streaming.
    const typed = changes.filter((c) => 'next question'.startsWith(c.value) && c.value !== '');
    assert.deepEqual(typed.map((c) => [c.value, c.streaming]), [...'next question'].map((_, i) => ['next question'.slice(0, i + 1), true]),
      JSON.stringify(typed));
    assert.equal(await s.execute('return document.querySelector("textarea[name=question]").value;'), 'next question');
    execFileSync('xdotool', ['key', 'ctrl+a', 'BackSpace']);
    await waitFor(() => s.execute('return document.querySelector("textarea[name=question]").value === "";'), { what: 'the field emptied' });
  } finally {
    await click('//button[normalize-space()="AI Debug"]');
  }
  await clearConversation();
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

test('quitting by closing the main window closes the provider connection before the main page has answered', async () => {
  await openAssistant();
  const held = await heldReply('fourth');
  // The main window's page does not answer at all (its web process stopped), so its close
  // handshake lasts as long as the host waits: the stream must not wait with it.
  const mainWindow = () => {
    try {
      return execFileSync('xdotool', ['search', '--onlyvisible', '--name', '^Harrowmint$'], { encoding: 'utf8' }).trim() !== '';
    } catch {
      return false;  // xdotool found none
    }
  };
  assert.equal(mainWindow(), true);
  for (const pid of pids.mainWeb) process.kill(pid, 'SIGSTOP');
  try {
    await s.run(() => window.__HARROWMINT__.invoke('plugin:window|request_close', { label: 'main' }));
    await connectionClosed(held);
    let alive = true;
    try { process.kill(pids.app[0], 0); } catch { alive = false; }
    assert.deepEqual({ mainWindowShown: mainWindow(), appRunning: alive }, { mainWindowShown: true, appRunning: true });
  } finally {
    for (const pid of pids.mainWeb) {
      try { process.kill(pid, 'SIGCONT'); } catch { /* gone with its window */ }
    }
  }
  // And the app does quit.
  await waitFor(() => {
    try { process.kill(pids.app[0], 0); return false; } catch { return true; }
  }, { what: 'the app to exit' });
});
