import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const backend = vi.hoisted(() => ({
  createPtyId: vi.fn(),
  closePty: vi.fn(),
  writeToPty: vi.fn(),
  resolveControlWindowRequest: vi.fn(),
  syncControlState: vi.fn(),
}));
vi.mock('../backend', async (importOriginal) => ({ ...(await importOriginal<object>()), ...backend }));
vi.mock('../reporting/usage', () => ({ track: vi.fn() }));

import type { ControlSyncPayload, ShellStartState } from '../backend';
import { setLogForwarder } from '../reporting/logger';
import { spawnedPtys, waitForShells } from '../backend/spawnedPtySet';
import { useWorkspaceStore } from '../stores/workspaceStore';
import {
  CONTROL_BRIDGE_EVENT,
  handleControlBridgeRequest,
  installControlBridgeHandler,
  readControlBridgeRequest,
  type ControlBridgeDeps,
  type ControlBridgeRequest,
} from './controlBridgeHandler';
import { titlesMatch } from '../stores/layoutTree';

const ws = () => useWorkspaceStore.getState();
const MISSING = '/no/such/folder';
const missingText = `Working folder '${MISSING}' is not an existing absolute folder.`;

interface Answer {
  requestId: string;
  ok: boolean;
  payload: unknown;
  error: string | null;
}

let answers: Answer[];
let syncs: ControlSyncPayload[];
let layoutSyncs: string[];
let paneMode: 'start' | 'never';
let nextPty: number;
let unsubscribePane: () => void;
let deps: ControlBridgeDeps;
// What the watch of each new shell answers, by PTY id; running when not set.
let shellStates: Map<number, ShellStartState>;
let watches: Array<{ ptyId: number; timeoutMs: number }>;

// Stands in for the terminal panes: each new terminal tab's shell starts (or fails, for a
// folder that does not exist) a little later, as a mounted pane's spawn would.
function installPanes() {
  const seen = new Set<string>();
  return useWorkspaceStore.subscribe((state) => {
    for (const tab of state.tabs) {
      if (tab.kind !== 'terminal' || seen.has(tab.id)) continue;
      seen.add(tab.id);
      if (paneMode === 'never') continue;
      setTimeout(() => {
        if (tab.cwd === MISSING) spawnedPtys.recordFailure(tab.ptyId, missingText);
        else spawnedPtys.add(tab.ptyId);
      }, 1);
    }
  });
}

let counter = 0;
function request(kind: string, payload: Record<string, unknown>): ControlBridgeRequest {
  counter += 1;
  return { requestId: `req${counter}`, kind, payload };
}

async function run(kind: string, payload: Record<string, unknown>): Promise<Answer> {
  const req = request(kind, payload);
  await handleControlBridgeRequest(req, deps);
  const mine = answers.filter((a) => a.requestId === req.requestId);
  expect(mine).toHaveLength(1);
  return mine[0];
}

async function failure(kind: string, payload: Record<string, unknown>): Promise<string | null> {
  const answer = await run(kind, payload);
  expect(answer.ok).toBe(false);
  expect(answer.payload).toBeNull();
  return answer.error;
}

const titles = () => ws().tabs.map((t) => t.title);

beforeEach(() => {
  setLogForwarder(null);
  ws().resetTabs();
  spawnedPtys.clear();
  answers = [];
  syncs = [];
  layoutSyncs = [];
  paneMode = 'start';
  nextPty = 0;
  shellStates = new Map();
  watches = [];
  backend.createPtyId.mockImplementation(() => Promise.resolve(nextPty++));
  backend.closePty.mockResolvedValue(undefined);
  unsubscribePane = installPanes();
  deps = {
    workspace: () => ws(),
    resolve: vi.fn((requestId: string, ok: boolean, payload: unknown, error: string | null) => {
      answers.push({ requestId, ok, payload, error });
      return Promise.resolve();
    }),
    syncControlState: vi.fn((payload: ControlSyncPayload) => {
      syncs.push(payload);
      return Promise.resolve();
    }),
    waitForShells: (ids, timeoutMs) => waitForShells(spawnedPtys, ids, timeoutMs),
    waitForShellStart: (ptyId, timeoutMs) => {
      watches.push({ ptyId, timeoutMs });
      return Promise.resolve(shellStates.get(ptyId) ?? { state: 'running' });
    },
    sendLayoutSync: (reason) => layoutSyncs.push(reason),
    settleTimeoutMs: 5_000,
  };
});

afterEach(() => {
  unsubscribePane();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('create-tab', () => {
  it('answers the new tab once the native side has it and its shell runs, with shell and cwd passed on', async () => {
    await ws().addTab('/bin/sh');
    const answer = await run('control:create-tab', { name: '  build ', shell: '/bin/bash', cwd: '/srv/work' });
    const tab = ws().tabs.find((t) => t.title === 'build');
    expect(tab).toMatchObject({ shell: '/bin/bash', cwd: '/srv/work' });
    expect(answer).toEqual({
      requestId: expect.any(String),
      ok: true,
      payload: { tabId: tab!.id, ptyId: tab!.ptyId, title: 'build', shell: '/bin/bash' },
      error: null,
    });
    expect(spawnedPtys.has(tab!.ptyId)).toBe(true);
    expect(layoutSyncs).toEqual(['control bridge created named tab']);
    // The sync that was awaited holds the new tab as the active one.
    expect(syncs.at(-1)).toEqual({
      tabs: ws().tabs.map((t) => ({ tabId: t.id, ptyId: t.ptyId, title: t.title, shell: t.shell })),
      activeTabId: tab!.id,
    });
  });

  it('null shell and cwd are passed as absent', async () => {
    await run('control:create-tab', { name: 'plain', shell: null, cwd: null });
    expect(ws().tabs[0].shell).toBe('default');
    expect('cwd' in ws().tabs[0]).toBe(false);
  });

  it('waits for the native sync and for the shell before answering', async () => {
    let finishSync!: () => void;
    deps.syncControlState = () => new Promise<void>((resolve) => (finishSync = resolve));
    paneMode = 'never';
    const pending = handleControlBridgeRequest(request('control:create-tab', { name: 'slow' }), deps);
    await vi.waitFor(() => expect(finishSync).toBeTypeOf('function'));
    await new Promise((r) => setTimeout(r, 20));
    expect(answers).toHaveLength(0);
    finishSync();
    await new Promise((r) => setTimeout(r, 20));
    expect(answers).toHaveLength(0); // the shell has not started yet
    spawnedPtys.add(ws().tabs[0].ptyId);
    await pending;
    expect(answers).toHaveLength(1);
    expect(answers[0].ok).toBe(true);
  });

  it('a shell that fails to start fails the request with its text and leaves no tab', async () => {
    await ws().addTab();
    const before = ws().tabs.map((t) => t.id);
    expect(await failure('control:create-tab', { name: 'lost', cwd: MISSING })).toBe(
      `The shell of tab 'lost' could not start: ${missingText}`,
    );
    expect(ws().tabs.map((t) => t.id)).toEqual(before);
    expect(ws().closedTabs).toHaveLength(0); // no undo entry for a tab that never ran
    expect(backend.closePty).toHaveBeenCalledWith(1); // at once, so its control record goes too
    expect(ws().activeTabId).toBe(before[0]);
  });

  const exited = (exitCode: number | null, output = '', signal: number | null = null): ShellStartState => ({ state: 'exited', exitCode, signal, output });
  it.each([
    ['not found (127)', exited(127, '\x1b[0msh: 1: /nonexistent/shell: not found\r\n'),
      "The shell of tab 'bad' could not start: it exited with status 127. sh: 1: /nonexistent/shell: not found"],
    ['not executable (126), nothing printed', exited(126), "The shell of tab 'bad' could not start: it exited with status 126."],
    ['another status (1)', exited(1, 'bye\r\n'), null],
    ['a signal', exited(null, '', 15), null],
  ])('a shell that ends at once, %s: refused with what it printed and its tab gone, else answered', async (_name, state, error) => {
    await ws().addTab();
    const before = ws().tabs.map((t) => t.id);
    shellStates.set(1, state);
    const answer = await run('control:create-tab', { name: 'bad', shell: '/nonexistent/shell' });
    expect(watches).toEqual([{ ptyId: 1, timeoutMs: expect.any(Number) }]);
    expect(watches[0].timeoutMs).toBeLessThanOrEqual(2_000);
    expect(watches[0].timeoutMs).toBeGreaterThan(1_000);
    if (error === null) {
      expect(answer.ok).toBe(true);
      expect(titles()).toContain('bad');
      return;
    }
    expect(answer).toMatchObject({ ok: false, error });
    expect(ws().tabs.map((t) => t.id)).toEqual(before);
    expect(ws().closedTabs).toHaveLength(0);
    expect(backend.closePty).toHaveBeenCalledWith(1);
  });

  it('open-layout whose shell cannot run is refused and none of its tabs stay; a failed watch is no verdict', async () => {
    for (const pty of [0, 1]) shellStates.set(pty, exited(127, 'sh: 1: nope: not found'));
    expect(await failure('control:open-layout', { names: ['a', 'b'], layout: 'vertical', shell: 'nope' })).toBe(
      "The shell of tab 'a' could not start: it exited with status 127. sh: 1: nope: not found",
    );
    expect(titles()).toEqual([]);
    deps.waitForShellStart = () => Promise.reject(new Error('PTY not found'));
    expect((await run('control:create-tab', { name: 'c' })).ok).toBe(true);
  });

  it('a shell that does not start within five seconds fails the request, naming the tab', async () => {
    vi.useFakeTimers();
    paneMode = 'never';
    const pending = handleControlBridgeRequest(request('control:create-tab', { name: 'stuck' }), deps);
    await vi.advanceTimersByTimeAsync(4_999);
    expect(answers).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    await pending;
    expect(answers[0]).toMatchObject({ ok: false, error: "The shell of tab 'stuck' did not start within 5 seconds." });
  });

  it('a failed sync or a failed id fails the request with the reason', async () => {
    deps.syncControlState = () => Promise.reject('poisoned lock: another task failed inside');
    expect(await failure('control:create-tab', { name: 'a' })).toBe(
      'Failed to sync control API tab state: poisoned lock: another task failed inside',
    );
    backend.createPtyId.mockRejectedValueOnce('PTY ids are exhausted');
    expect(await failure('control:create-tab', { name: 'b' })).toBe('PTY ids are exhausted');
    expect(titles()).toEqual(['a']);
  });
});

describe('refusals', () => {
  beforeEach(async () => {
    await ws().addNamedTab('Build');
    ws().openDisplayTab({
      key: 'news',
      title: 'logs',
      focusOnOpen: false,
      content: { key: 'news', sourceUrl: '', controlUrl: null, format: 'text', body: '', fetchedAt: '', launchUrl: null },
    });
  });

  const dup = (name: string) => `A tab named '${name}' already exists. Use unique names so CLI selectors stay reliable.`;
  const cases: [string, string, Record<string, unknown>, string][] = [
    ['blank create', 'control:create-tab', { name: ' \t ' }, 'Tab name is required.'],
    ['create without a name', 'control:create-tab', {}, 'Tab name is required.'],
    ["a display tab's title", 'control:create-tab', { name: 'Logs' }, dup('Logs')],
    ['a title in another case', 'control:create-tab', { name: ' BUILD ' }, dup('BUILD')],
    ['blank rename', 'control:rename-tab', { tabId: 'x', name: '' }, 'Tab name is required.'],
    ['rename of no tab', 'control:rename-tab', { tabId: 'nope', name: 'x' }, 'Target tab was not found.'],
    ['rename with an empty id', 'control:rename-tab', { tabId: '', name: 'x' }, 'Target tab was not found.'],
    ['one usable name', 'control:open-layout', { names: ['a', '  '], layout: 'grid' }, 'open-layout requires at least two non-empty tab names.'],
    ['no names', 'control:open-layout', { layout: 'grid' }, 'open-layout requires at least two non-empty tab names.'],
    ['duplicates within the request', 'control:open-layout', { names: ['a', '', 'A'], layout: 'grid' }, 'open-layout requires unique tab names so selectors stay reliable.'],
    ['the first name that exists', 'control:open-layout', { names: ['new', 'LOGS', 'build'], layout: 'vertical' }, dup('LOGS')],
    ['an unknown layout', 'control:open-layout', { names: ['p', 'q'], layout: 'diagonal' }, 'Unsupported open-layout kind: diagonal'],
    ['an unsupported kind', 'control:close-tab', { tabId: 'x' }, 'Unsupported control bridge request: control:close-tab'],
  ];
  it.each(cases)('%s', async (_label, kind, payload, text) => {
    const before = ws().tabs;
    expect(await failure(kind, payload)).toBe(text);
    expect(ws().tabs).toBe(before); // nothing changed
    expect(layoutSyncs).toEqual([]);
  });

  it('names match without the UI locale (a Turkish locale would not fold I to i)', async () => {
    const original = String.prototype.toLocaleLowerCase;
    vi.spyOn(String.prototype, 'toLocaleLowerCase').mockImplementation(function (this: string) {
      return original.call(this, 'tr');
    });
    expect('BUILD'.toLocaleLowerCase()).toBe('buıld');
    expect(titlesMatch('BUILD', 'build')).toBe(true);
    expect(await failure('control:create-tab', { name: 'build' })).toBe(dup('build'));
    await expect(ws().addNamedTab('BUILD')).rejects.toThrow(dup('BUILD'));
  });
});

describe('rename-tab', () => {
  it('renames to its own title in any case, refuses another tab title, and answers after the sync', async () => {
    const a = await ws().addNamedTab('alpha');
    await ws().addNamedTab('beta');
    const answer = await run('control:rename-tab', { tabId: a, name: ' ALPHA ' });
    expect(answer.ok).toBe(true);
    expect(answer.payload).toMatchObject({ tabId: a, title: 'ALPHA' });
    expect(syncs.at(-1)!.tabs.find((t) => t.tabId === a)!.title).toBe('ALPHA');
    expect(layoutSyncs).toEqual(['control bridge renamed tab']);
    expect(await failure('control:rename-tab', { tabId: a, name: 'Beta' })).toBe(
      "A tab named 'Beta' already exists. Use unique names so CLI selectors stay reliable.",
    );
    expect(titles()).toEqual(['ALPHA', 'beta']);
  });
});

describe('open-layout', () => {
  it('opens the names in order in a grid of two columns, the first active, after their shells run', async () => {
    await ws().addNamedTab('existing');
    const answer = await run('control:open-layout', { names: [' one', 'two ', '', 'three'], layout: 'grid', shell: null, cwd: null });
    expect(answer.ok).toBe(true);
    const ids = ['one', 'two', 'three'].map((title) => ws().tabs.find((t) => t.title === title)!.id);
    expect(titles()).toEqual(['existing', 'one', 'two', 'three']);
    expect(answer.payload).toEqual({
      layout: 'grid',
      columns: 2,
      activeTabId: ids[0],
      visibleTabIds: ids,
      tabs: ids.map((id) => {
        const t = ws().tabs.find((tab) => tab.id === id)!;
        return { tabId: id, ptyId: t.ptyId, title: t.title, shell: 'default' };
      }),
    });
    for (const id of ids) expect(spawnedPtys.has(ws().tabs.find((t) => t.id === id)!.ptyId)).toBe(true);
    expect(layoutSyncs).toEqual(['control bridge opened named layout']);
    expect(syncs.at(-1)!.activeTabId).toBe(ids[0]);
    // Created strictly one after another: terminal PTY ids follow the names.
    expect(answer.payload).toMatchObject({ tabs: [{ ptyId: 1 }, { ptyId: 2 }, { ptyId: 3 }] });
  });

  it('keeps the given columns and layout; tabs whose shells fail go and the request fails', async () => {
    const answer = await run('control:open-layout', { names: ['l', 'r'], layout: 'vertical', columns: 3 });
    expect(answer.payload).toMatchObject({ layout: 'vertical', columns: 3 });
    expect(await failure('control:open-layout', { names: ['x1', 'x2'], layout: 'horizontal', cwd: MISSING })).toBe(
      `The shell of tab 'x1' could not start: ${missingText}`,
    );
    expect(titles()).toEqual(['l', 'r']);
  });

  it('a failure while creating leaves the tabs made so far', async () => {
    backend.createPtyId.mockResolvedValueOnce(10).mockRejectedValueOnce(new Error('No more terminals.'));
    expect(await failure('control:open-layout', { names: ['first', 'second'], layout: 'grid' })).toBe('No more terminals.');
    expect(titles()).toEqual(['first']);
  });
});

describe('answering', () => {
  it('answers once more with the refusal when the native side refuses the answer', async () => {
    const refusal = "Unknown control bridge request 'late'.";
    const calls: Answer[] = [];
    deps.resolve = (requestId, ok, payload, error) => {
      calls.push({ requestId, ok, payload, error });
      return calls.length === 1 ? Promise.reject(refusal) : Promise.resolve();
    };
    await handleControlBridgeRequest({ requestId: 'late', kind: 'control:create-tab', payload: { name: 'n' } }, deps);
    expect(calls.map((c) => [c.ok, c.error])).toEqual([
      [true, null],
      [false, refusal],
    ]);

    // When the second answer fails too, the handler's promise rejects (the window logs it).
    deps.resolve = () => Promise.reject('Main window response channel closed.');
    await expect(
      handleControlBridgeRequest({ requestId: 'gone', kind: 'control:create-tab', payload: { name: 'm' } }, deps),
    ).rejects.toBe('Main window response channel closed.');
  });

  it('a failure is answered once, without a second try', async () => {
    const calls: unknown[] = [];
    deps.resolve = (...args) => {
      calls.push(args);
      return Promise.resolve();
    };
    await handleControlBridgeRequest({ requestId: 'r', kind: 'control:nope', payload: {} }, deps);
    expect(calls).toEqual([['r', false, null, 'Unsupported control bridge request: control:nope']]);
  });

  it('listens in the window and handles each request on its own: a slow one holds back no other', async () => {
    const handlers = new Map<string, (payload: unknown) => void>();
    window.__HARROWMINT__ = {
      label: 'main',
      invoke: () => Promise.resolve(null),
      listen: (event, handler) => {
        handlers.set(event, handler);
        return 1;
      },
      unlisten: (event) => {
        handlers.delete(event);
      },
    };
    try {
      const stop = await installControlBridgeHandler(deps);
      const deliver = handlers.get(CONTROL_BRIDGE_EVENT)!;
      paneMode = 'never';
      deliver({ requestId: 'slow', kind: 'control:create-tab', payload: { name: 'waits' } });
      deliver({ kind: 'control:create-tab', payload: { name: 'no id' } }); // nothing to answer
      await vi.waitFor(() => expect(ws().tabs).toHaveLength(1));
      deliver({ requestId: 'quick', kind: 'control:rename-tab', payload: { tabId: ws().tabs[0].id, name: 'renamed' } });
      await vi.waitFor(() => expect(answers.map((a) => a.requestId)).toEqual(['quick']));
      spawnedPtys.add(ws().tabs[0].ptyId);
      await vi.waitFor(() => expect(answers.map((a) => a.requestId)).toEqual(['quick', 'slow']));
      expect(answers[1].payload).toMatchObject({ title: 'renamed' });
      stop();
      expect(handlers.has(CONTROL_BRIDGE_EVENT)).toBe(false);
    } finally {
      delete window.__HARROWMINT__;
    }
  });

  it('reads requests defensively', () => {
    expect(readControlBridgeRequest(null)).toBeNull();
    expect(readControlBridgeRequest({ kind: 'control:create-tab' })).toBeNull();
    expect(readControlBridgeRequest({ requestId: 'a', kind: 'k', payload: [1] })).toEqual({ requestId: 'a', kind: 'k', payload: {} });
    expect(readControlBridgeRequest({ requestId: 'a', kind: 7, payload: { x: 1 } })).toEqual({
      requestId: 'a',
      kind: '7',
      payload: { x: 1 },
    });
  });
});
