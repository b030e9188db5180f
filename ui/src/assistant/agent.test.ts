import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../reporting/usage', () => ({ track: vi.fn() }));

import { setConfigStoreIO, resetConfigStore, useConfigStore } from '../stores/configStore';
import { useNotificationStore } from '../reporting/notifications';
import { activateAction, confirmReview, setActionWriter, useActionReviewStore } from './actionSender';
import { installAgentMode, lastLines, resetAgentStore, setAgentDeps, useAgentStore } from './agent';
import { resetAssistantPanelStore, useAssistantPanelStore } from './assistantPanelStore';
import { askAssistant, resetConversationState, setConversationDeps, stopAssistantRequest, type StreamEvent } from './conversation';
import { EMPTY_SNAPSHOT, mirrorTerminalContext } from './mirror';
import { TAB_GONE_MESSAGE, type TerminalContextSnapshot, type WriteCommandPayload } from './windowBridge';

/** The main window's tab as the agent reads it: output count, last output time, the text. */
class FakeTab {
  text = '';
  total = 0;
  lastOutputAt = 0;
  gone = false;
  print(out: string): void {
    this.text += out;
    this.total += out.length;
    this.lastOutputAt = Date.now();
  }
  snapshot(tabId: string, sinceChars?: number): TerminalContextSnapshot {
    if (this.gone || tabId !== 'tab-1') return { ...EMPTY_SNAPSHOT, tabId: null };
    return {
      ...EMPTY_SNAPSHOT,
      activeTabId: 'tab-1',
      tabId: 'tab-1',
      ptyId: 4,
      tabTitle: 'one',
      shell: 'bash',
      lastOutputAt: this.lastOutputAt,
      outputTotalChars: this.total,
      recentOutput: this.text,
      capturedAt: Date.now(),
      ...(sinceChars === undefined ? {} : { outputSinceChars: this.text.slice(sinceChars) }),
    };
  }
}

/** A model that answers every request at once with `reply(n)` (n counts from 1). */
function autoModel(reply: (n: number) => string) {
  const prompts: string[] = [];
  const handlers = new Map<string, (e: StreamEvent) => void>();
  setConversationDeps({
    listen: async (event, handler) => {
      handlers.set(event, handler);
      return () => handlers.delete(event);
    },
    startStream: async (id, request) => {
      prompts.push(request.userPrompt);
      handlers.get(`assistant-stream:${id}`)!({ requestId: id, eventType: 'delta', delta: reply(prompts.length), model: 'm', error: null });
    },
  });
  return prompts;
}

const command = (text: string, sendEnter = false) =>
  `<answer>next</answer><commands>${JSON.stringify([{ label: 'c', kind: 'command', command: text, sendEnter }, { label: 'd', kind: 'command', command: 'echo two' }])}</commands>`;
const agent = () => useAgentStore.getState();
const panel = () => useAssistantPanelStore.getState();
let tab: FakeTab;
let writes: WriteCommandPayload[];
let uninstall: () => void;
/** What the fake shell prints for each write, 50 ms later (null: nothing). */
let shellOutput: (command: string) => string | null;

function configure(assistant: Record<string, unknown>) {
  useConfigStore.getState().updateConfig({ assistant }, { persist: false, broadcast: false });
}

beforeEach(() => {
  vi.useFakeTimers({ now: 1_700_000_000_000 });
  resetConfigStore();
  setConfigStoreIO({ saveConfig: async () => {}, listWindows: async () => [], emitTo: async () => {} });
  configure({ apiKey: 'k', endpoint: 'http://127.0.0.1:9/v1/chat/completions', model: 'm', agentModeEnabled: true, agentModeMaxSteps: 6 });
  resetAssistantPanelStore();
  resetConversationState();
  resetAgentStore();
  useNotificationStore.getState().clear();
  useActionReviewStore.setState({ reviewing: null, fullPermissionsDialogOpen: false });
  tab = new FakeTab();
  tab.print('seq 1000\r\n' + Array.from({ length: 1000 }, (_, i) => `${i + 1}\r\n`).join(''));
  setAgentDeps({ readTab: async (tabId, request) => tab.snapshot(tabId, request.sinceChars) });
  writes = [];
  shellOutput = (c) => `${c.replace(/^echo /, '')}\r\n`;
  setActionWriter(async (payload) => {
    writes.push(payload);
    const out = shellOutput(payload.command);
    if (out !== null) setTimeout(() => tab.print(out), 50);
  });
  mirrorTerminalContext(tab.snapshot('tab-1'));
  uninstall = installAgentMode();
});

afterEach(() => {
  uninstall();
  setConversationDeps(null);
  setAgentDeps(null);
  setActionWriter(null);
  vi.useRealTimers();
});

describe('agent mode', () => {
  it('runs one action per step in full permissions mode and stops at the step limit', async () => {
    configure({ fullPermissionsMode: true });
    const prompts = autoModel((n) => command(`echo STEP-${n}`));
    await askAssistant('count up', 'chat');
    expect(agent().status).toBe('Full permissions mode is running agent step 1 of 6.');
    // Only the first action is kept, and it runs with Enter although the model said otherwise.
    expect(panel().messages[1]!.commands).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(writes.map((w) => [w.command, w.sendEnter, w.tabId])).toEqual(
      [1, 2, 3, 4, 5, 6].map((n) => [`echo STEP-${n}`, true, 'tab-1']),
    );
    expect(prompts).toHaveLength(6);
    expect(agent()).toMatchObject({ task: null, status: 'Agent step limit reached at 6 approved steps.' });
    // A follow-up has no user message and carries only what the last action printed.
    expect(panel().messages.filter((m) => m.role === 'user')).toHaveLength(1);
    const second = prompts[1]!;
    expect(second).toMatch(/<latest_action_delta priority="highest">[\s\S]*STEP-1[\s\S]*<\/latest_action_delta>/);
    const delta = /<latest_action_delta[^>]*>([\s\S]*?)<\/latest_action_delta>/.exec(second)![1]!;
    expect(delta).not.toMatch(/\b1000\b/);
    expect(second).toContain('<completed_approved_steps>1</completed_approved_steps>');
  });

  it('waits at the review of each step without full permissions, and goes on once approved', async () => {
    const prompts = autoModel((n) => (n === 1 ? command('echo STEP-1') : '<answer>done</answer><commands>[]</commands>'));
    await askAssistant('count', 'chat');
    expect(agent().status).toBe('Review agent step 1 of 6.');
    await vi.advanceTimersByTimeAsync(30_000);
    expect(writes).toHaveLength(0);
    expect(prompts).toHaveLength(1);
    const reply = panel().messages[1]!;
    await activateAction(reply.commands![0]!, { tabId: reply.targetTabId!, ptyId: reply.targetPtyId! });
    expect(useActionReviewStore.getState().reviewing).not.toBeNull();
    await confirmReview('run');
    expect(agent().status).toBe('Waiting for terminal output to settle before the next step.');
    await vi.advanceTimersByTimeAsync(3_000);
    expect(prompts).toHaveLength(2);
    expect(agent()).toMatchObject({ task: null, status: 'Agent task completed.' });
  });

  it.each([
    ['clearing the conversation', () => stopAssistantRequest({ clearConversation: true }), 1],
    ['a new task', () => void askAssistant('something else', 'chat'), 2],
  ])('%s during the settle wait sends no follow-up', async (_name, interrupt, expectedPrompts) => {
    configure({ fullPermissionsMode: true });
    const prompts = autoModel((n) => (n === 1 ? command('echo STEP-1') : '<answer>other</answer><commands>[]</commands>'));
    await askAssistant('count', 'chat');
    await vi.advanceTimersByTimeAsync(1_000);
    expect(writes).toHaveLength(1);
    expect(agent().status).toBe('Waiting for terminal output to settle before the next step.');
    interrupt();
    await vi.advanceTimersByTimeAsync(30_000);
    expect(prompts).toHaveLength(expectedPrompts);
    expect(prompts.slice(1).every((p) => !p.includes('Continue the current agent task.'))).toBe(true);
    expect(writes).toHaveLength(1);
  });

  it.each([
    ['prints nothing', () => null, 'Command sent. Review the terminal before asking AI Help for the next step.'],
    ['keeps printing', () => 'tick\r\n', 'The terminal is still active. Review its output before asking AI Help for the next step.'],
  ])('a command that %s pauses the task after 25 s', async (_name, output, status) => {
    configure({ fullPermissionsMode: true });
    shellOutput = output;
    const ticker = output() ? setInterval(() => tab.print('tick\r\n'), 1_000) : null;
    const prompts = autoModel(() => command('watch'));
    await askAssistant('watch', 'chat');
    await vi.advanceTimersByTimeAsync(30_000);
    if (ticker) clearInterval(ticker);
    expect(prompts).toHaveLength(1);
    expect(agent().status).toBe(status);
    expect(agent().task).toMatchObject({ executedSteps: 1, lastSettleOutcome: 'timeout', lastActionPreview: 'watch' });
  });

  it('with terminal context off the follow-up carries only the agent state', async () => {
    configure({ fullPermissionsMode: true, agentModeMaxSteps: 2 });
    panel().setIncludeTerminalContext(false);
    const prompts = autoModel(() => command('echo STEP'));
    await askAssistant('go', 'chat');
    await vi.advanceTimersByTimeAsync(5_000);
    expect(prompts).toHaveLength(2);
    expect(prompts[1]).not.toContain('<terminal_context>');
    expect(prompts[1]).not.toContain('latest_action_delta');
    expect(prompts[1]).toContain('<last_approved_action>echo STEP</last_approved_action>');
  });

  it('ends the task with the refusal once its tab is gone', async () => {
    configure({ fullPermissionsMode: true });
    const prompts = autoModel(() => command('echo STEP'));
    await askAssistant('go', 'chat');
    await vi.advanceTimersByTimeAsync(1_000);
    tab.gone = true;
    await vi.advanceTimersByTimeAsync(5_000);
    expect(prompts).toHaveLength(1);
    expect(agent()).toMatchObject({ task: null, status: TAB_GONE_MESSAGE });
  });

  it('a question in another mode ends the task and clears its status', async () => {
    autoModel(() => command('echo x'));
    await askAssistant('go', 'chat');
    expect(agent().task).not.toBeNull();
    await askAssistant('explain', 'explain-output');
    expect(agent()).toMatchObject({ task: null, status: null });
  });

  it.each([
    ['a\nb\nc\n', 2, 'b\nc\n'],
    ['a\nb\nc', 2, 'b\nc'],
    ['a\nb\n', 2, 'a\nb\n'],
    ['', 5, ''],
  ])('keeps the last lines of %j', (text, max, expected) => {
    expect(lastLines(text, max)).toBe(expected);
  });
});
