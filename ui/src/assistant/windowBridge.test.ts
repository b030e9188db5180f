import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const backend = vi.hoisted(() => ({ createPtyId: vi.fn(), closePty: vi.fn(), writeToPty: vi.fn() }));
vi.mock('../backend', async (importOriginal) => ({ ...(await importOriginal<object>()), ...backend }));
vi.mock('../reporting/usage', () => ({ track: vi.fn() }));

import { useTerminalSessionStore } from '../stores/terminalSessionStore';
import { resetWindowBridgeStore, useWindowBridgeStore } from '../stores/windowBridgeStore';
import { useWorkspaceStore } from '../stores/workspaceStore';
import {
  TAB_GONE_MESSAGE,
  listenWindowBridgeRequests,
  mainWindowBridgeHandler,
  sendWindowBridgeRequest,
  type BridgeTransport,
} from './windowBridge';

/** Two windows on one in-memory event bus, each with its own listeners. */
function bus() {
  const listeners = new Map<string, Map<string, Set<(p: unknown) => void>>>();
  const of = (label: string, event: string) => {
    if (!listeners.has(label)) listeners.set(label, new Map());
    const byEvent = listeners.get(label)!;
    if (!byEvent.has(event)) byEvent.set(event, new Set());
    return byEvent.get(event)!;
  };
  const window = (label: string): BridgeTransport => ({
    windowLabel: () => label,
    listen: async <T,>(event: string, handler: (p: T) => void) => {
      const set = of(label, event);
      const h = handler as (p: unknown) => void;
      set.add(h);
      return () => set.delete(h);
    },
    emitTo: async (target, event, payload) => {
      for (const h of [...of(target, event)]) setTimeout(() => h(payload), 0);
    },
  });
  const count = () => [...listeners.values()].flatMap((m) => [...m.values()]).reduce((n, s) => n + s.size, 0);
  return { window, count };
}

const ws = () => useWorkspaceStore.getState();

beforeEach(() => {
  backend.createPtyId.mockImplementation(async () => 7);
  backend.writeToPty.mockResolvedValue(undefined);
  backend.closePty.mockResolvedValue(undefined);
  ws().resetTabs();
  useTerminalSessionStore.getState().resetSessions();
  resetWindowBridgeStore();
});
afterEach(() => vi.useRealTimers());

describe('requests between windows', () => {
  it('fails after 15 s when nobody answers, leaving no listener', async () => {
    vi.useFakeTimers();
    const b = bus();
    const pending = sendWindowBridgeRequest('assistant:get-terminal-context', { maxLines: 400 }, undefined, b.window('assistant'));
    const failed = expect(pending).rejects.toThrow('Timed out waiting for assistant:get-terminal-context from main.');
    await vi.advanceTimersByTimeAsync(14_999);
    expect(b.count()).toBe(1);
    await vi.advanceTimersByTimeAsync(1);
    await failed;
    expect(b.count()).toBe(0);
  });

  it('answers, refuses unknown kinds and passes a handler failure on', async () => {
    const b = bus();
    const stop = await listenWindowBridgeRequests(async (request) => {
      if (request.kind === 'boom') throw new Error('handler broke');
      if (request.kind === 'empty') throw new Error('');
      return mainWindowBridgeHandler(request);
    }, b.window('main'));
    const ask = (kind: string, payload: unknown = {}) => sendWindowBridgeRequest(kind, payload, 1000, b.window('assistant'));
    await expect(ask('nope')).rejects.toThrow('Unsupported bridge request: nope');
    await expect(ask('boom')).rejects.toThrow('handler broke');
    await expect(ask('empty')).rejects.toThrow('Bridge request failed for empty.');
    await expect(ask('assistant:set-idle-detection', { tabId: 't1', enabled: true })).resolves.toEqual({ ok: true });
    expect(useWindowBridgeStore.getState().tabSettings).toEqual({ t1: { idleDetectionEnabled: true } });
    stop();
    expect(b.count()).toBe(0);
  });
});

describe('the main window handler', () => {
  it('builds the snapshot of a terminal tab and of a display tab', async () => {
    const tabId = await ws().addTab('bash');
    useTerminalSessionStore.getState().appendOutput(tabId, 'one\ntwo\nthree\n');
    const snap = (await mainWindowBridgeHandler({ requestId: 'r', sourceWindowLabel: 'assistant', kind: 'assistant:get-terminal-context', payload: { maxLines: 2 } })) as Record<string, unknown>;
    expect(snap).toMatchObject({ activeTabId: tabId, ptyId: 7, shell: 'bash', idleDetectionEnabled: false });
    expect(snap.recentOutput).toContain('three');
    expect(snap.recentOutput).not.toContain('one');
    ws().openDisplayTab({ key: 'k', title: 'Notice', focusOnOpen: true, content: { key: 'k', sourceUrl: '', controlUrl: null, format: 'text', body: '', fetchedAt: '', launchUrl: null } });
    const display = (await mainWindowBridgeHandler({ requestId: 'r', sourceWindowLabel: 'a', kind: 'assistant:get-terminal-context', payload: { maxLines: 5 } })) as Record<string, unknown>;
    expect(display).toMatchObject({ ptyId: null, tabTitle: 'Notice', recentOutput: '' });
  });

  it('describes a named tab with its output count and the output after a count, and reports it gone', async () => {
    const ask = (payload: Record<string, unknown>) =>
      mainWindowBridgeHandler({ requestId: 'r', sourceWindowLabel: 'assistant', kind: 'assistant:get-terminal-context', payload }) as Promise<Record<string, unknown>>;
    backend.createPtyId.mockResolvedValueOnce(21).mockResolvedValueOnce(22);
    const first = await ws().addTab('bash');
    useTerminalSessionStore.getState().appendOutput(first, '1\n2\n3\n');
    const marker = (await ask({ tabId: first, maxLines: 0 })).outputTotalChars as number;
    useTerminalSessionStore.getState().appendOutput(first, '\x1b[1mSTEP-2\x1b[0m\r\n');
    const second = await ws().addTab('bash');
    ws().setActiveTab(second);
    const snap = await ask({ tabId: first, sinceChars: marker, maxLines: 5 });
    expect(snap).toMatchObject({ activeTabId: second, tabId: first, ptyId: 21, outputTotalChars: marker + 16, outputSinceChars: 'STEP-2\n' });
    expect(await ask({ maxLines: 5 })).toMatchObject({ tabId: second, ptyId: 22, outputTotalChars: 0 });
    expect((await ask({ maxLines: 5 })).outputSinceChars).toBeUndefined();
    ws().removeTab(first);
    expect(await ask({ tabId: first, sinceChars: 0 })).toMatchObject({ tabId: null, ptyId: null, outputSinceChars: '' });
  });

  it('writes a command to the tab it was about, and refuses once that tab is gone', async () => {
    const write = (payload: Record<string, unknown>) =>
      mainWindowBridgeHandler({ requestId: 'r', sourceWindowLabel: 'assistant', kind: 'assistant:write-command', payload });
    await expect(write({ command: 'ls', sendEnter: true })).rejects.toThrow('Open or focus a terminal tab first.');
    backend.createPtyId.mockResolvedValueOnce(11).mockResolvedValueOnce(12);
    const first = await ws().addTab('bash');
    const second = await ws().addTab('bash');
    ws().setActiveTab(second);
    await write({ command: 'echo hi', sendEnter: true, tabId: first, ptyId: 11 });
    expect(backend.writeToPty).toHaveBeenLastCalledWith(11, 'echo hi\r', { recordInput: true });
    await write({ command: 'pwd', sendEnter: false });
    expect(backend.writeToPty).toHaveBeenLastCalledWith(12, 'pwd', { recordInput: true });
    await expect(write({ command: 'x', sendEnter: true, tabId: first, ptyId: 99 })).rejects.toThrow(TAB_GONE_MESSAGE);
    ws().removeTab(first);
    backend.writeToPty.mockClear();
    await expect(write({ command: 'x', sendEnter: true, tabId: first, ptyId: 11 })).rejects.toThrow(TAB_GONE_MESSAGE);
    expect(backend.writeToPty).not.toHaveBeenCalled();
  });
});

