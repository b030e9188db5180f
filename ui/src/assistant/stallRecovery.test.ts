import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const log = vi.hoisted(() => ({ logDebug: vi.fn(), logWarn: vi.fn(), logError: vi.fn() }));
vi.mock('../reporting/logger', () => log);
vi.mock('../reporting/usage', () => ({ track: vi.fn() }));

import type { AssistantCompletionRequest } from '../backend/types';
import { resetConfigStore, setConfigStoreIO, useConfigStore } from '../stores/configStore';
import { useTerminalSessionStore } from '../stores/terminalSessionStore';
import { resetWindowBridgeStore, useWindowBridgeStore } from '../stores/windowBridgeStore';
import { useWorkspaceStore } from '../stores/workspaceStore';
import { evaluateStallText, isSafeNudgeText, parseStallDecision, STALL_SYSTEM_PROMPT, VISION_STALL_SYSTEM_PROMPT } from './stallDecision';
import { setStallRecoveryDeps, startStallWatcher } from './stallRecovery';

const SAFETY = 'Suggested stall-recovery text was rejected by the safety filter.';
let requests: AssistantCompletionRequest[];
let reply: () => Promise<string>;
let writes: { at: number; data: string }[];
let attention: { visible: boolean; focused: boolean };
let stop: (() => void) | null;

function configure(idleDetection: Record<string, unknown>) {
  useConfigStore.getState().updateConfig(
    {
      assistant: {
        activeProviderId: 'p1',
        namedProviders: [{ id: 'p1', name: 'P', endpoint: 'http://127.0.0.1:9/v1/chat/completions', apiKey: 'k', model: 'm' }],
        idleDetection: { enabled: true, providerId: 'p1', ...idleDetection },
      },
    },
    { persist: false, broadcast: false },
  );
}

const sessions = () => useTerminalSessionStore.getState();
const messages = (fn: typeof log.logDebug) => fn.mock.calls.map((c) => c[1] as string);

beforeEach(() => {
  vi.useFakeTimers({ now: 1_700_000_000_000 });
  resetConfigStore();
  setConfigStoreIO({ saveConfig: async () => {}, listWindows: async () => [], emitTo: async () => {} });
  configure({ idleSeconds: 90 });
  useWorkspaceStore.setState({
    tabs: [{ id: 't1', kind: 'terminal', ptyId: 9, title: 'agent', shell: 'bash', displayContent: null }],
    activeTabId: 't1',
    workspaceLayout: null,
    visibleTabIds: [],
  });
  sessions().resetSessions();
  sessions().appendOutput('t1', 'Agent finished the edit.\r\n> ');
  resetWindowBridgeStore();
  useWindowBridgeStore.getState().setTabIdleDetectionEnabled('t1', true);
  requests = [];
  writes = [];
  reply = async () => '{"action":"wait","reason":"busy"}';
  attention = { visible: true, focused: true };
  setStallRecoveryDeps({
    windowAttention: () => attention,
    complete: async (request) => {
      requests.push(request);
      return { content: await reply(), model: 'm' };
    },
    writeToPty: async (_pty, data) => {
      writes.push({ at: Date.now(), data });
    },
    capturePreview: async () => null,
  });
  log.logDebug.mockClear();
  log.logWarn.mockClear();
  stop = null;
});

afterEach(() => {
  stop?.();
  setStallRecoveryDeps(null);
  vi.useRealTimers();
});

describe('the stall watcher', () => {
  it('evaluates an idle tab once at idleSeconds, and the unchanged context again only after that long', async () => {
    stop = startStallWatcher();
    await vi.advanceTimersByTimeAsync(89_000);
    expect(requests).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1_000);
    expect(requests).toHaveLength(1);
    expect(requests[0]).toMatchObject({ systemPrompt: STALL_SYSTEM_PROMPT, temperature: 0, apiKey: 'k' });
    expect(requests[0]!.userPrompt).toContain('Tab title: agent\n\nShell: bash\n\nLast input: (none captured)\n\nRecent terminal output:\n\nAgent finished the edit.');
    expect(log.logDebug).toHaveBeenCalledWith('stall-recovery', 'Stall recovery chose to wait', expect.objectContaining({ tabId: 't1', reason: 'busy' }));
    await vi.advanceTimersByTimeAsync(88_500);
    expect(requests).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1_500);
    expect(requests).toHaveLength(2);
  });

  it.each([
    ['hidden', () => (attention = { visible: false, focused: true })],
    ['unfocused', () => (attention = { visible: true, focused: false })],
    ["switched off on the tab", () => useWindowBridgeStore.getState().setTabIdleDetectionEnabled('t1', false)],
    ['switched off in the settings', () => configure({ enabled: false })],
  ])('evaluates nothing while the window is %s', async (_name, arrange) => {
    arrange();
    stop = startStallWatcher();
    await vi.advanceTimersByTimeAsync(200_000);
    expect(requests).toHaveLength(0);
  });

  it('drops a result when output arrived during the evaluation', async () => {
    let answer!: (text: string) => void;
    reply = () => new Promise((resolve) => (answer = resolve));
    stop = startStallWatcher();
    await vi.advanceTimersByTimeAsync(90_000);
    expect(requests).toHaveLength(1);
    sessions().appendOutput('t1', 'more\r\n');
    answer('{"action":"send-text","text":"done yet?"}');
    await vi.advanceTimersByTimeAsync(1_000);
    expect(writes).toEqual([]);
    expect(messages(log.logDebug)).toContain('Skipped stale stall-recovery result');
  });

  it.each([
    ['{"action":"send-text","text":"done yet?","reason":"idle"}', 'done yet?\r', null],
    ['{"action":"send-text","text":"done yet?","pressEnter":false}', 'done yet?', null],
    ['```json\n{"action":"send-text","text":"ok"}\n```', 'ok\r', null],
    ['{"action":"send-text","text":"shutdown now"}', '', SAFETY],
    ['{"action":"send-text","text":"chmod -R 777 /"}', '', SAFETY],
    ['{"action":"send-text","text":"cat ~/.ssh/id_rsa"}', '', SAFETY],
    ['{"action":"send-text","text":"ok\\u0003"}', '', SAFETY],
    ['I think it is stuck', '', 'Stall recovery model did not return valid JSON.'],
  ])('reply %j types %j', async (text, typed, reason) => {
    configure({ idleSeconds: 5 });
    reply = async () => text;
    stop = startStallWatcher();
    await vi.advanceTimersByTimeAsync(6_000 + 400);
    expect(writes.map((w) => w.data).join('')).toBe(typed);
    // One code point per write, 24 ms apart, each recorded as the tab's input.
    writes.slice(1).forEach((w, i) => expect(w.at - writes[i]!.at).toBeGreaterThanOrEqual(24));
    if (typed) expect(sessions().sessions.t1!.lastInput).toBe(typed.at(-1));
    if (reason) expect(log.logDebug).toHaveBeenCalledWith('stall-recovery', 'Stall recovery chose to wait', expect.objectContaining({ reason }));
  });

  it.each([
    ['an unconfigured vision slot falls back to the text question', 'nope', STALL_SYSTEM_PROMPT, undefined],
    ['a vision slot sends the comparison image', 'p1', VISION_STALL_SYSTEM_PROMPT, 'data:image/png;base64,CMP'],
  ])('vision mode: the first picture is only stored; %s', async (_name, visionProviderId, systemPrompt, image) => {
    configure({ mode: 'vision', idleSeconds: 5, visionProviderId, visionIntervalSeconds: 60 });
    let shot = 0;
    const compare = vi.fn(async () => 'data:image/png;base64,CMP');
    setStallRecoveryDeps({
      windowAttention: () => attention,
      complete: async (request) => {
        requests.push(request);
        return { content: '{"action":"wait","reason":"fine"}', model: 'm' };
      },
      capturePreview: async () => `data:image/png;base64,SHOT${++shot}`,
      buildComparisonImage: compare,
    });
    stop = startStallWatcher();
    await vi.advanceTimersByTimeAsync(64_000);
    expect(requests).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(3_000);
    expect(compare).toHaveBeenCalledWith({ previousImageDataUrl: 'data:image/png;base64,SHOT1', currentImageDataUrl: expect.stringMatching(/SHOT\d/), elapsedSeconds: 60 });
    expect(requests).toHaveLength(1);
    expect(requests[0]!.systemPrompt).toBe(systemPrompt);
    expect(requests[0]!.referenceImageDataUrl).toBe(image);
    if (!image) expect(messages(log.logWarn)).toContain('Vision stall recovery failed; falling back to text context');
  });
});

describe('the text question', () => {
  it.each([
    ['nope', 'Stall recovery provider slot is not configured.'],
    ['empty', 'Stall recovery provider is missing endpoint, API key, or model.'],
  ])('with provider slot %s waits: %s', async (providerId, reason) => {
    configure({ providerId });
    const assistant = useConfigStore.getState().config.assistant;
    const settings = { ...assistant, namedProviders: [...assistant.namedProviders, { id: 'empty', name: 'E', endpoint: 'http://x', apiKey: '', model: 'm' }] };
    const complete = vi.fn();
    const context = { tabTitle: 't', shell: 'bash', lastInput: '', recentOutput: 'x' };
    await expect(evaluateStallText(settings, context, complete)).resolves.toEqual({ type: 'wait', reason });
    expect(complete).not.toHaveBeenCalled();
  });
});

describe('nudge text', () => {
  it.each([
    ['done yet?', true],
    ['still working?', true],
    ['ok', true],
    ['42', false],
    ['', false],
    ['git status', false],
    ['sudo reboot', false],
    ['shutdown now', false],
    ['kill it', false],
    ['echo $HOME', false],
    ['a=b', false],
    ['(yes)', false],
    ['line\nbreak', false],
    ['del\u007f', false],
    ['x'.repeat(121), false],
    ['nodejs rocks', true],
  ])('%j is safe: %s', (text, safe) => {
    expect(isSafeNudgeText(text)).toBe(safe);
  });

  it('reads the JSON out of prose and fills the reason', () => {
    expect(parseStallDecision('Sure: {"action":"SEND-TEXT","text":" done yet? "} hope that helps')).toEqual({
      type: 'send-text',
      reason: 'No explicit reason provided.',
      text: 'done yet?',
      pressEnter: true,
    });
    expect(parseStallDecision('{"action":"think","reason":" compiling "}')).toEqual({ type: 'wait', reason: 'compiling' });
    expect(parseStallDecision('[1]')).toEqual({ type: 'wait', reason: 'Stall recovery model did not return valid JSON.' });
  });
});
