import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const backend = vi.hoisted(() => ({
  createPtyId: vi.fn(),
  closePty: vi.fn(async () => undefined),
  writeToPty: vi.fn(),
  acknowledgePtyOutput: vi.fn(async () => undefined),
}));
vi.mock('../backend', () => backend);
vi.mock('../reporting/usage', () => ({ track: vi.fn() }));

import { useTerminalSessionStore } from '../stores/terminalSessionStore';
import { useWorkspaceStore } from '../stores/workspaceStore';
import { OutputFlow } from '../terminal/outputFlow';
import { terminalRegistry, type TerminalPaneActions } from '../stores/terminalRegistry';
import { HIDDEN_OUTPUT_LIMIT, SNAPSHOT_COMPOSE_DELAY_MS, startTerminalOutputConsumers, type ConsumerIO } from './terminalOutputConsumer';

// The page's event listeners by name, as the bridge keeps them.
function fakeEvents() {
  const listeners = new Map<string, Set<(payload: unknown) => void>>();
  const acknowledged: Array<[number, number]> = [];
  const flow = new OutputFlow(async (ptyId, length) => {
    acknowledged.push([ptyId, length]);
  });
  const io: ConsumerIO = {
    listen: async (event, handler) => {
      const set = listeners.get(event) ?? new Set();
      set.add(handler);
      listeners.set(event, set);
      return () => set.delete(handler);
    },
    listenerCount: (event) => listeners.get(event)?.size ?? 0,
    screenClaimed: (ptyId) => flow.screenClaimed(ptyId),
    acknowledge: (ptyId, length) => flow.acknowledge(ptyId, length),
  };
  const deliver = (event: string, payload: unknown) => {
    for (const fn of [...(listeners.get(event) ?? [])]) fn(payload);
  };
  return { io, deliver, flow, acknowledged };
}

// A pane as the workspace mounts it: registered, listening (the consumer records the output),
// and snapshotting its screen as it goes.
function mountPane(events: ReturnType<typeof fakeEvents>, tabId: string, ptyId: number) {
  let screen = '';
  // Registered first, then restored from the record, as the pane does.
  terminalRegistry.register(tabId, { focus: () => undefined, serialize: () => screen } as unknown as TerminalPaneActions);
  const record = useTerminalSessionStore.getState().sessions[tabId];
  screen = record?.serializedSnapshot || record?.plainTextTail || '';
  let stop: (() => void) | null = null;
  let release: (() => void) | null = null;
  void events.io
    .listen(`pty-output-${ptyId}`, (text) => {
      screen += String(text);
    })
    .then((s) => {
      stop = s;
      release = events.flow.claimScreen(ptyId);
    });
  const snapshot = () => useTerminalSessionStore.getState().setSerializedSnapshot(tabId, `[snap]${screen}`);
  return {
    screen: () => screen,
    unmount: () => {
      snapshot();
      stop?.();
      release?.();
      terminalRegistry.unregister(tabId);
    },
  };
}

const session = (tabId: string) => useTerminalSessionStore.getState().sessions[tabId];
let stopConsumers: (() => void) | null = null;

/** The consumers running over a fake event bus, and one terminal tab (PTY 0). */
async function consumersWithTab() {
  const events = fakeEvents();
  stopConsumers = startTerminalOutputConsumers(events.io);
  const tabId = await useWorkspaceStore.getState().addTab();
  await vi.advanceTimersByTimeAsync(0);
  return { events, tabId };
}
let nextPty = 0;

beforeEach(() => {
  nextPty = 0;
  backend.createPtyId.mockImplementation(async () => nextPty++);
  vi.spyOn(console, 'debug').mockImplementation(() => {});
  vi.useFakeTimers();
});

afterEach(() => {
  stopConsumers?.();
  stopConsumers = null;
  vi.useRealTimers();
  useWorkspaceStore.getState().resetTabs();
  useTerminalSessionStore.getState().resetSessions();
  terminalRegistry.reset();
});

describe('per-terminal output consumer', () => {
  it('records nothing twice while a pane listens, and keeps every chunk while none does', async () => {
    const { events, tabId } = await consumersWithTab();
    const pane = mountPane(events, tabId, 0);
    await Promise.resolve();
    events.deliver('pty-output-0', 'one\r\n');
    expect(session(tabId).plainTextTail).toBe('one\r\n');
    pane.unmount();
    events.deliver('pty-output-0', 'two\r\n');
    events.deliver('pty-output-0', 'LATE\r\n');
    expect(session(tabId).plainTextTail).toBe('one\r\ntwo\r\nLATE\r\n');
    // Mounted again, the pane starts from its snapshot and what came after it.
    const again = mountPane(events, tabId, 0);
    expect(again.screen()).toBe('[snap]one\r\ntwo\r\nLATE\r\n');
  });

  it('adds the output that arrives while no pane is mounted to the snapshot the pane left', async () => {
    const { events, tabId } = await consumersWithTab();
    const pane = mountPane(events, tabId, 0);
    await Promise.resolve();
    events.deliver('pty-output-0', 'prompt$ ');
    events.deliver('pty-output-0', 'typed');
    pane.unmount();
    expect(session(tabId).serializedSnapshot).toBe('[snap]prompt$ typed');
    events.deliver('pty-output-0', '\r\nLATE');
    // Written into the snapshot a moment later, or at once when a pane mounts.
    expect(session(tabId).serializedSnapshot).toBe('[snap]prompt$ typed');
    await vi.advanceTimersByTimeAsync(SNAPSHOT_COMPOSE_DELAY_MS);
    expect(session(tabId).serializedSnapshot).toBe('[snap]prompt$ typed\r\nLATE');
    events.deliver('pty-output-0', '?');
    const again = mountPane(events, tabId, 0);
    expect(again.screen()).toBe('[snap]prompt$ typed\r\nLATE?');
    // The pane's next snapshot is its own again.
    await Promise.resolve();
    again.unmount();
    events.deliver('pty-output-0', '!');
    await vi.advanceTimersByTimeAsync(SNAPSHOT_COMPOSE_DELAY_MS);
    expect(session(tabId).serializedSnapshot).toBe('[snap][snap]prompt$ typed\r\nLATE?!');
  });

  it('keeps only the newest lines of a flood while hidden, from a line start', async () => {
    const { events, tabId } = await consumersWithTab();
    const pane = mountPane(events, tabId, 0);
    await vi.advanceTimersByTimeAsync(0);
    pane.unmount();
    const line = 'y'.repeat(99) + '\n';
    for (let i = 0; i < (HIDDEN_OUTPUT_LIMIT / line.length) * 1.5; i += 1) events.deliver('pty-output-0', line);
    await vi.advanceTimersByTimeAsync(SNAPSHOT_COMPOSE_DELAY_MS);
    const snapshot = session(tabId).serializedSnapshot;
    expect(snapshot.length).toBeLessThanOrEqual(HIDDEN_OUTPUT_LIMIT);
    expect(snapshot.slice(0, 8)).toBe('yyyyyyyy');
    expect(snapshot.length % line.length).toBe(0);
  });

  it('acknowledges output at once while no pane screen does, and leaves it to a mounted one', async () => {
    const { events, tabId } = await consumersWithTab();
    events.deliver('pty-output-0', 'early');
    const pane = mountPane(events, tabId, 0);
    await Promise.resolve();
    events.deliver('pty-output-0', 'shown by the pane');
    pane.unmount();
    events.deliver('pty-output-0', 'hidden');
    events.deliver('pty-output-0', '!');
    await vi.advanceTimersByTimeAsync(0);
    // Everything but what the pane's screen took in.
    const total = events.acknowledged.reduce((sum, [id, length]) => sum + (id === 0 ? length : 0), 0);
    expect(total).toBe('early'.length + 'hidden'.length + '!'.length);
    expect(events.flow.unsent(0)).toBe(0);
  });

  it('a parked terminal\'s tail goes to the record only, its replay to the screen only, both acknowledged', async () => {
    const { events, tabId } = await consumersWithTab();
    const pane = mountPane(events, tabId, 0);
    await Promise.resolve();
    events.deliver('pty-output-0', 'live\r\n');
    // Parked: the native side sends the newest of what it read, with what it left out counted.
    events.deliver('pty-tail-0', { text: 'newest\r\n', skipped: 1000 });
    expect(session(tabId).plainTextTail).toBe('newest\r\n');
    expect(session(tabId).outputTotalChars).toBe('live\r\n'.length + 1000 + 'newest\r\n'.length);
    expect(pane.screen()).toBe('live\r\n');
    // Shown again, the pane draws the replay; the record had it already.
    events.deliver('pty-replay-0', { text: 'replayed\r\n' });
    expect(session(tabId).plainTextTail).toBe('newest\r\n');
    // With no pane, a replay (the end of a hidden terminal) goes into the stored snapshot.
    pane.unmount();
    events.deliver('pty-replay-0', { text: 'last words' });
    await vi.advanceTimersByTimeAsync(SNAPSHOT_COMPOSE_DELAY_MS);
    expect(session(tabId).serializedSnapshot).toBe('[snap]live\r\nlast words');
    const acknowledged = events.acknowledged.reduce((sum, [id, length]) => sum + (id === 0 ? length : 0), 0);
    // The tail and the replay without a pane, by the consumer; the rest by the pane's screen.
    expect(acknowledged).toBe('newest\r\n'.length + 'last words'.length);
  });

  it('a listener that is not a pane does not count as one', async () => {
    const { events, tabId } = await consumersWithTab();
    await events.io.listen('pty-output-0', () => undefined); // e.g. a watcher of the output
    events.deliver('pty-output-0', 'kept');
    expect(session(tabId).plainTextTail).toBe('kept');
  });

  it('a shell that ends while hidden leaves the exit line in the record', async () => {
    const { events, tabId } = await consumersWithTab();
    events.deliver('pty-output-0', 'bye');
    events.deliver('pty-exit-0', null);
    expect(session(tabId).plainTextTail).toBe('bye\r\n\x1b[31m[Process exited]\x1b[0m\r\n');
  });

  it('follows the tabs: a closed tab stops its consumer, each terminal tab has its own', async () => {
    const events = fakeEvents();
    const stop = startTerminalOutputConsumers(events.io);
    const a = await useWorkspaceStore.getState().addTab();
    const b = await useWorkspaceStore.getState().addTab();
    await Promise.resolve();
    events.deliver('pty-output-0', 'A');
    events.deliver('pty-output-1', 'B');
    expect([session(a).plainTextTail, session(b).plainTextTail]).toEqual(['A', 'B']);
    useWorkspaceStore.getState().removeTab(a);
    expect(events.io.listenerCount('pty-output-0')).toBe(0);
    expect(events.io.listenerCount('pty-output-1')).toBe(1);
    stop();
    expect(events.io.listenerCount('pty-output-1')).toBe(0);
  });
});
