import { beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../reporting/usage', () => ({ track: vi.fn() }));

import { setConfigStoreIO, resetConfigStore, useConfigStore } from '../stores/configStore';
import { useNotificationStore } from '../reporting/notifications';
import { activateAction, confirmReview, setActionWriter, useActionReviewStore } from './actionSender';
import { resetAssistantPanelStore, useAssistantPanelStore } from './assistantPanelStore';
import { askAssistant, resetConversationState, retryMessage, setConversationDeps, stopAssistantRequest, type StreamEvent } from './conversation';
import { EMPTY_SNAPSHOT, mirrorTerminalContext } from './mirror';
import type { WriteCommandPayload } from './windowBridge';

/** A stream the test drives by hand: deltas, then an end or a failure. */
function fakeStream() {
  const handlers = new Map<string, (e: StreamEvent) => void>();
  const ends = new Map<string, { resolve: () => void; reject: (e: unknown) => void }>();
  const requests: { id: string; userPrompt: string }[] = [];
  let frames: (() => void)[] = [];
  let clock = 0;
  setConversationDeps({
    now: () => clock,
    nextFrame: (fn) => frames.push(fn),
    cancelFrame: () => {
      frames = [];
    },
    listen: async (event, handler) => {
      handlers.set(event.slice('assistant-stream:'.length), handler);
      return () => handlers.delete(event.slice('assistant-stream:'.length));
    },
    startStream: (id, request) =>
      new Promise<void>((resolve, reject) => {
        requests.push({ id, userPrompt: request.userPrompt });
        ends.set(id, { resolve, reject });
      }),
    cancelStream: async (id) => {
      ends.get(id)?.reject('AI Help request stopped.');
      return true;
    },
  });
  const last = () => requests[requests.length - 1]!.id;
  return {
    requests,
    listeners: () => handlers.size,
    delta: (text: string) => handlers.get(last())!({ requestId: last(), eventType: 'delta', delta: text, model: 'm-1', error: null }),
    /** Runs what waits for the next frame, `afterMs` on the page's clock; answers how many callbacks that was. */
    frame: (afterMs = 0) => {
      clock += afterMs;
      const due = frames;
      frames = [];
      due.forEach((fn) => fn());
      return due.length;
    },
    end: () => ends.get(last())!.resolve(),
    fail: (text: string) => ends.get(last())!.reject(text),
  };
}

const panel = () => useAssistantPanelStore.getState();
const flush = () => new Promise((r) => setTimeout(r, 0));
let writes: WriteCommandPayload[];

beforeEach(() => {
  resetConfigStore();
  setConfigStoreIO({ saveConfig: async () => {}, listWindows: async () => [], emitTo: async () => {} });
  useConfigStore.getState().updateConfig({ assistant: { apiKey: 'k', endpoint: 'http://127.0.0.1:9/v1/chat/completions', model: 'm' } }, { persist: false, broadcast: false });
  resetAssistantPanelStore();
  resetConversationState();
  useNotificationStore.getState().clear();
  useActionReviewStore.setState({ reviewing: null, fullPermissionsDialogOpen: false });
  writes = [];
  setActionWriter(async (payload) => {
    writes.push(payload);
  });
  mirrorTerminalContext({ ...EMPTY_SNAPSHOT, activeTabId: 'tab-1', ptyId: 4, tabTitle: 'one', shell: 'bash', recentOutput: 'MARK-42', capturedAt: Date.now() });
});

describe('asking', () => {
  it('refuses without a target, with an empty text and while a reply streams', async () => {
    const stream = fakeStream();
    mirrorTerminalContext(EMPTY_SNAPSHOT);
    await askAssistant('hi', 'chat');
    expect(panel().error).toBe('Open or focus a terminal tab first so AI Help has a target.');
    mirrorTerminalContext({ ...EMPTY_SNAPSHOT, activeTabId: 't', ptyId: 1 });
    await askAssistant('   ', 'chat');
    const first = askAssistant('one', 'chat');
    await flush();
    await askAssistant('two', 'chat');
    expect(stream.requests).toHaveLength(1);
    stream.end();
    await first;
  });

  it('shows the answer while it streams, then the parsed actions for the tab it was about', async () => {
    const stream = fakeStream();
    const done = askAssistant('what is <this>?', 'chat');
    await flush();
    expect(stream.requests[0]!.userPrompt).toContain('what is &lt;this&gt;?');
    expect(stream.requests[0]!.userPrompt).toContain('MARK-42');
    stream.delta('<answer>Hel');
    expect(stream.frame()).toBe(1);
    expect(panel().messages[1]).toMatchObject({ text: 'Hel', isStreaming: true });
    stream.delta('lo</answer><commands>[{"label":"E","command":"echo hi","sendEnter":false}]</commands>');
    stream.frame();
    expect(panel().messages[1]!.text).toBe('Hello');
    stream.end();
    await done;
    const reply = panel().messages[1]!;
    expect(reply).toMatchObject({ text: 'Hello', isStreaming: false, targetTabId: 'tab-1', targetPtyId: 4 });
    expect(panel().debugSnapshot).toMatchObject({ responseModel: 'm-1', renderedResponse: 'Hello', error: null });
    expect(stream.listeners()).toBe(0);
    // Another tab is active by now: the action still goes to the first one.
    mirrorTerminalContext({ ...EMPTY_SNAPSHOT, activeTabId: 'tab-2', ptyId: 5 });
    await activateAction(reply.commands![0]!, { tabId: reply.targetTabId!, ptyId: reply.targetPtyId! });
    expect(writes).toEqual([{ command: 'echo hi', sendEnter: false, tabId: 'tab-1', ptyId: 4 }]);
  });

  it('pieces change the message at most once a frame, and the end shows the whole reply at once', async () => {
    const stream = fakeStream();
    const done = askAssistant('q', 'chat');
    await flush();
    let changes = 0;
    const unsubscribe = useAssistantPanelStore.subscribe((s, before) => {
      if (s.messages !== before.messages) changes += 1;
    });
    stream.delta('<answer>');
    for (let i = 0; i < 1000; i += 1) stream.delta(`w${i} `);
    expect(changes).toBe(0);
    expect(stream.frame()).toBe(1);
    expect(changes).toBe(1);
    expect(panel().messages[1]!.text).toBe(Array.from({ length: 1000 }, (_, i) => `w${i}`).join(' '));
    expect(panel().debugSnapshot?.rawResponse).toMatch(/^<answer>w0 w1 .* w999 $/);
    stream.delta('last</answer>');
    stream.end();
    await done;
    unsubscribe();
    // The end cancels the frame that was asked for: nothing repaints the finished message as streaming.
    expect(stream.frame()).toBe(0);
    expect(panel().messages[1]).toMatchObject({ text: expect.stringMatching(/w999 last$/), isStreaming: false });
  });

  it('an update that took long is followed by as long without one', async () => {
    const stream = fakeStream();
    const done = askAssistant('q', 'chat');
    await flush();
    const shown = () => panel().messages[1]!.text;
    stream.delta('<answer>a');
    stream.frame(16);
    expect(shown()).toBe('a');
    // That update and its drawing took 120 ms up to the next frame: the pieces that came meanwhile
    // wait 120 ms more.
    stream.delta('b');
    stream.frame(120);
    for (let i = 0; i < 7; i += 1) {
      stream.delta('c');
      stream.frame(16);
    }
    expect(shown()).toBe('a');
    stream.frame(16);
    expect(shown()).toBe('abccccccc');
    // Cheap updates again: one a frame, the next after its cost is known.
    stream.frame(16);
    stream.delta('d');
    stream.frame(16);
    expect(shown()).toBe('abcccccccd');
    stream.end();
    await done;
  });

  it('Stop keeps the partial text without an error; before any text the message goes', async () => {
    const stream = fakeStream();
    const done = askAssistant('q', 'chat');
    await flush();
    stream.delta('<answer>partial ans');
    stopAssistantRequest({ clearConversation: false });
    await done;
    expect(panel().messages.map((m) => [m.role, m.text, m.requestError ?? null])).toEqual([
      ['user', 'q', null],
      ['assistant', 'partial ans', null],
    ]);
    expect(panel()).toMatchObject({ isLoading: false, error: null });
    const second = askAssistant('q2', 'chat');
    await flush();
    stopAssistantRequest();
    await second;
    expect(panel().messages).toHaveLength(3);
  });

  it('clearing the conversation during a request cancels it and empties the list', async () => {
    const stream = fakeStream();
    const done = askAssistant('q', 'chat');
    await flush();
    stream.delta('<answer>so far');
    stopAssistantRequest({ clearConversation: true });
    await done;
    expect(panel()).toMatchObject({ messages: [], isLoading: false, error: null, debugSnapshot: null });
    expect(stream.listeners()).toBe(0);
  });

  it('a failure marks the question; Retry sends it again without a new user message', async () => {
    const stream = fakeStream();
    const done = askAssistant('q', 'suggest-commands');
    await flush();
    stream.fail('AI provider returned 500: boom');
    await done;
    expect(panel().messages).toHaveLength(1);
    expect(panel().messages[0]!.requestError).toBe('AI provider returned 500: boom');
    expect(panel().error).toBe('AI provider returned 500: boom');
    expect(useNotificationStore.getState().notifications.map((n) => [n.color, n.message])).toEqual([['red', 'AI provider returned 500: boom']]);
    const again = retryMessage(panel().messages[0]!.id);
    await flush();
    expect(stream.requests).toHaveLength(2);
    expect(stream.requests[1]!.userPrompt).toContain('<mode>suggest-commands</mode>');
    stream.delta('fine');
    stream.end();
    await again;
    expect(panel().messages.map((m) => [m.role, m.text, m.requestError ?? null])).toEqual([
      ['user', 'q', null],
      ['assistant', 'fine', null],
    ]);
  });

  it('a settings gap is the panel error and nothing is sent', async () => {
    const stream = fakeStream();
    useConfigStore.getState().updateConfig({ assistant: { apiKey: '' } }, { persist: false, broadcast: false });
    await askAssistant('q', 'chat');
    expect(panel().error).toBe('Add an API key in AI Help settings first.');
    expect(stream.requests).toHaveLength(0);
    expect(panel().isLoading).toBe(false);
  });
});

describe('sending actions', () => {
  const target = { tabId: 'tab-1', ptyId: 4 };
  it('"Type only" from the review types the command without a carriage return', async () => {
    await activateAction({ label: 'R', kind: 'command', command: 'rm -rf build', sendEnter: true }, target);
    expect(useActionReviewStore.getState().reviewing?.action.command).toBe('rm -rf build');
    expect(writes).toEqual([]);
    await confirmReview('type-only');
    expect(writes).toEqual([{ command: 'rm -rf build', sendEnter: false, tabId: 'tab-1', ptyId: 4 }]);
    expect(useNotificationStore.getState().notifications.at(-1)!.message).toBe('Command typed into the terminal.');
  });

  it('runs at once in full permissions mode; a control goes as its bytes; a refusal is shown', async () => {
    useConfigStore.getState().updateConfig({ assistant: { fullPermissionsMode: true } }, { persist: false, broadcast: false });
    await activateAction({ label: 'R', kind: 'command', command: 'rm -rf build', sendEnter: true }, target);
    await activateAction({ label: 'C', kind: 'control', control: 'ctrl+c' }, target);
    expect(writes).toEqual([
      { command: 'rm -rf build', sendEnter: true, tabId: 'tab-1', ptyId: 4 },
      { command: '\x03', sendEnter: false, tabId: 'tab-1', ptyId: 4 },
    ]);
    setActionWriter(async () => {
      throw new Error('The terminal tab this AI Help reply was about is no longer open.');
    });
    await activateAction({ label: 'L', kind: 'command', command: 'ls', sendEnter: true }, target);
    expect(useNotificationStore.getState().notifications.at(-1)).toMatchObject({
      color: 'red',
      message: 'The terminal tab this AI Help reply was about is no longer open.',
    });
    await activateAction({ label: 'X', kind: 'command', command: 'echo \u000f', sendEnter: false }, target);
    expect(useNotificationStore.getState().notifications.at(-1)!.message).toBe('That AI Help action did not include runnable terminal input.');
  });
});
