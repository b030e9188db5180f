import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const backend = vi.hoisted(() => ({
  createPtyId: vi.fn(),
  closePty: vi.fn(),
  writeToPty: vi.fn(),
}));
const usage = vi.hoisted(() => ({ track: vi.fn() }));

vi.mock('../backend', () => backend);
vi.mock('../reporting/usage', () => usage);

import { setDebugLogging, setLogForwarder } from '../reporting/logger';
import { terminalRegistry, type TerminalPaneActions } from './terminalRegistry';
import { leafTabIds, type LayoutNode, type SplitOrientation } from './layoutTree';
import { spawnedPtys } from '../backend/spawnedPtySet';
import { useTerminalSessionStore } from './terminalSessionStore';
import { useWorkspaceStore, type WorkspaceState } from './workspaceStore';

const ws = () => useWorkspaceStore.getState();

interface LogLine {
  level: string;
  scope: string;
  message: string;
  details: string | undefined;
}
let logs: LogLine[] = [];
let nextPty = 0;

function shape(node: LayoutNode | null): string {
  if (!node) return 'none';
  if (node.type === 'leaf') return titleOf(node.tabId);
  const inner = node.children.map(shape).join(',');
  return `${node.orientation === 'horizontal' ? 'H' : 'V'}(${inner})`;
}

function titleOf(tabId: string): string {
  return ws().tabs.find((t) => t.id === tabId)?.title ?? `?${tabId}`;
}

function idOf(title: string): string {
  const tab = ws().tabs.find((t) => t.title === title);
  if (!tab) throw new Error(`no tab ${title}`);
  return tab.id;
}

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

async function addTabs(count: number): Promise<string[]> {
  const ids: string[] = [];
  for (let i = 0; i < count; i += 1) ids.push(await ws().addTab());
  return ids;
}

function pane(): TerminalPaneActions {
  return {
    focus: vi.fn(),
    write: vi.fn(),
    pasteText: vi.fn(),
    capturePreviewDataUrl: vi.fn(() => null),
    serialize: vi.fn(() => ''),
    findNext: vi.fn(() => false),
    findPrevious: vi.fn(() => false),
    clear: vi.fn(),
    selectAll: vi.fn(),
    copySelection: vi.fn(() => ''),
    hasSelection: vi.fn(() => false),
  };
}

/** Everything the store promises after every action. */
function checkInvariants(state: WorkspaceState): void {
  const tabIds = new Set(state.tabs.map((t) => t.id));
  expect(tabIds.size).toBe(state.tabs.length);
  const layout = state.workspaceLayout;
  if (layout) {
    expect(layout.type).toBe('branch');
    const walk = (node: LayoutNode) => {
      if (node.type === 'leaf') {
        expect(tabIds.has(node.tabId)).toBe(true);
        return;
      }
      expect(node.children.length).toBeGreaterThanOrEqual(2);
      expect(node.sizes.length).toBe(node.children.length);
      for (const size of node.sizes) {
        expect(size).toBeGreaterThanOrEqual(10);
        expect(size).toBeLessThanOrEqual(100);
      }
      node.children.forEach(walk);
    };
    walk(layout);
    const leaves = leafTabIds(layout);
    expect(new Set(leaves).size).toBe(leaves.length);
  }
  expect(state.visibleTabIds).toEqual(leafTabIds(layout));
  if (state.tabs.length > 0) expect(tabIds.has(state.activeTabId ?? '')).toBe(true);
  expect(state.nextTerminalNumber).toBeGreaterThanOrEqual(1);
}

beforeEach(() => {
  vi.useFakeTimers();
  nextPty = 0;
  backend.createPtyId.mockReset().mockImplementation(async () => nextPty++);
  backend.closePty.mockReset().mockResolvedValue(null);
  backend.writeToPty.mockReset().mockResolvedValue(null);
  usage.track.mockReset();
  logs = [];
  setDebugLogging(true);
  setLogForwarder((level, scope, message, details) => {
    logs.push({ level, scope, message, details });
  });
  vi.spyOn(console, 'debug').mockImplementation(() => {});
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});

afterEach(() => {
  ws().resetTabs();
  useTerminalSessionStore.getState().resetSessions();
  spawnedPtys.clear();
  terminalRegistry.reset();
  setLogForwarder(null);
  setDebugLogging(false);
  vi.useRealTimers();
});

describe('adding tabs', () => {
  it('numbers terminals, appends them and makes the new tab active', async () => {
    const [a, b] = await Promise.all([ws().addTab(), ws().addTab('/bin/zsh', '/tmp')]);
    expect(ws().tabs.map((t) => t.title).sort()).toEqual(['term1', 'term2']);
    const second = ws().tabs.find((t) => t.id === b)!;
    expect(second).toMatchObject({ kind: 'terminal', shell: '/bin/zsh', cwd: '/tmp', displayContent: null });
    expect(ws().tabs.find((t) => t.id === a)!.shell).toBe('default');
    expect(ws().nextTerminalNumber).toBe(3);
    expect(usage.track).toHaveBeenLastCalledWith('tab_created', { surface: 'main', tabCount: 2 });
    expect(logs.map((l) => l.message)).toContain('Added tab in single workspace');
  });

  it('asks for keyboard focus once the pane registers, only while the tab is active', async () => {
    const a = await ws().addTab();
    const b = await ws().addTab();
    const paneA = pane();
    const paneB = pane();
    terminalRegistry.register(a, paneA);
    terminalRegistry.register(b, paneB);
    expect(paneA.focus).not.toHaveBeenCalled();
    expect(paneB.focus).toHaveBeenCalledTimes(1);
  });

  it('in split view puts the new tab into the focused pane and keeps the old one open', async () => {
    await addTabs(2);
    await ws().splitPane('horizontal');
    expect(shape(ws().workspaceLayout)).toBe('H(term2,term3)');
    await ws().addTab();
    expect(shape(ws().workspaceLayout)).toBe('H(term2,term4)');
    expect(ws().tabs.map((t) => t.title)).toEqual(['term1', 'term2', 'term3', 'term4']);
    expect(logs.map((l) => l.message)).toContain('Added tab into focused pane');
  });

  it.each([
    ['', 'Tab name is required.'],
    ['   ', 'Tab name is required.'],
    [' Build ', "A tab named 'Build' already exists. Use unique names so CLI selectors stay reliable."],
    ['TERM1', "A tab named 'TERM1' already exists. Use unique names so CLI selectors stay reliable."],
  ])('addNamedTab refuses %j', async (name, message) => {
    await ws().addTab();
    await ws().addNamedTab('build');
    await expect(ws().addNamedTab(name)).rejects.toThrow(message);
    expect(ws().tabs).toHaveLength(2);
  });

  it('addNamedTab stores the trimmed name, shell and folder; sequential calls keep their order', async () => {
    await ws().addNamedTab('  api  ', '/bin/sh', '/srv');
    await ws().addNamedTab('web');
    expect(ws().tabs.map((t) => t.title)).toEqual(['api', 'web']);
    expect(ws().tabs[0]).toMatchObject({ shell: '/bin/sh', cwd: '/srv' });
    expect(logs.map((l) => l.message)).toContain('Added named tab in single workspace');
  });

  it('two addNamedTab calls racing for one name create one tab', async () => {
    const results = await Promise.allSettled([ws().addNamedTab('dup'), ws().addNamedTab('dup')]);
    expect(results.map((r) => r.status).sort()).toEqual(['fulfilled', 'rejected']);
    expect(ws().tabs.filter((t) => t.title === 'dup')).toHaveLength(1);
  });

  it('a failed createPtyId rejects and the number stays used', async () => {
    backend.createPtyId.mockRejectedValueOnce('no ids');
    await expect(ws().addTab()).rejects.toBe('no ids');
    await ws().addTab();
    expect(ws().tabs.map((t) => t.title)).toEqual(['term2']);
  });
});

describe('closing tabs', () => {
  it('does nothing for the last tab or an unknown id', async () => {
    const [a] = await addTabs(1);
    ws().removeTab(a);
    ws().removeTab('nope');
    expect(ws().tabs).toHaveLength(1);
    expect(ws().closedTabs).toHaveLength(0);
  });

  it('closing one of two split tabs returns to single view with the other active', async () => {
    await addTabs(1);
    await ws().splitPane('horizontal');
    const second = ws().activeTabId!;
    ws().removeTab(second);
    expect(ws().workspaceLayout).toBeNull();
    expect(ws().visibleTabIds).toEqual([]);
    expect(ws().activeTabId).toBe(idOf('term1'));
    expect(usage.track).toHaveBeenLastCalledWith('tab_closed', { surface: 'main', tabCount: 1 });
  });

  it('closes the PTY at 10,000 ms, not before, and forgets the spawned id', async () => {
    const [, b] = await addTabs(2);
    const ptyId = ws().tabs.find((t) => t.id === b)!.ptyId;
    spawnedPtys.add(ptyId);
    ws().removeTab(b);
    expect(ws().closedTabs).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(9_999);
    expect(backend.closePty).not.toHaveBeenCalled();
    expect(spawnedPtys.has(ptyId)).toBe(true);
    await vi.advanceTimersByTimeAsync(1);
    expect(backend.closePty).toHaveBeenCalledWith(ptyId);
    expect(spawnedPtys.has(ptyId)).toBe(false);
    expect(ws().closedTabs).toHaveLength(0);
    expect(logs.map((l) => l.message)).toContain('Closed PTY after undo window elapsed');
  });

  it('a failing close is logged and the entry still goes', async () => {
    const [, b] = await addTabs(2);
    backend.closePty.mockRejectedValueOnce('PTY not found');
    ws().removeTab(b);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(ws().closedTabs).toHaveLength(0);
    expect(logs).toContainEqual(expect.objectContaining({ level: 'error', message: 'Failed to close PTY after tab removal' }));
  });

  it('resetTabs 5 s after a removeTab closes that PTY at once and nothing fires at 10 s', async () => {
    const [, b] = await addTabs(2);
    const ptyId = ws().tabs.find((t) => t.id === b)!.ptyId;
    spawnedPtys.add(ptyId);
    ws().removeTab(b);
    await vi.advanceTimersByTimeAsync(5_000);
    ws().resetTabs();
    expect(backend.closePty).toHaveBeenCalledTimes(1);
    expect(backend.closePty).toHaveBeenCalledWith(ptyId);
    expect(spawnedPtys.has(ptyId)).toBe(false);
    expect(ws()).toMatchObject({ tabs: [], activeTabId: null, workspaceLayout: null, closedTabs: [], nextTerminalNumber: 1 });
    await vi.advanceTimersByTimeAsync(10_000);
    expect(backend.closePty).toHaveBeenCalledTimes(1);
  });

  it('chooses the next active tab in single and split view', async () => {
    const [a, b, c] = await addTabs(3);
    ws().focusTab(b);
    ws().removeTab(b);
    expect(ws().activeTabId).toBe(a);
    ws().removeTab(c);
    expect(ws().activeTabId).toBe(a);

    await addTabs(2); // term4, term5
    ws().arrangeTabIds([a, idOf('term4'), idOf('term5')], 'horizontal');
    ws().focusTab(idOf('term4'));
    ws().removeTab(idOf('term4'));
    expect(shape(ws().workspaceLayout)).toBe('H(term1,term5)');
    expect(ws().activeTabId).toBe(a);
  });
});

describe('undoClose', () => {
  it('restores a terminal tab with a new PTY and ends the earlier shell at once', async () => {
    const [, b] = await addTabs(2);
    const oldPty = ws().tabs.find((t) => t.id === b)!.ptyId;
    spawnedPtys.add(oldPty);
    ws().removeTab(b);
    await vi.advanceTimersByTimeAsync(3_000);
    await ws().undoClose(b);
    const restored = ws().tabs.find((t) => t.id === b)!;
    expect(restored.ptyId).not.toBe(oldPty);
    expect(restored.title).toBe('term2');
    expect(ws().closedTabs).toHaveLength(0);
    expect(backend.closePty).toHaveBeenCalledWith(oldPty);
    expect(spawnedPtys.has(oldPty)).toBe(false);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(backend.closePty).toHaveBeenCalledTimes(1);
    expect(logs.map((l) => l.message)).toContain('Restored recently closed tab');
  });

  it('a failed createPtyId leaves the pending close in place', async () => {
    const [, b] = await addTabs(2);
    ws().removeTab(b);
    backend.createPtyId.mockRejectedValueOnce('no ids');
    await expect(ws().undoClose(b)).rejects.toBe('no ids');
    expect(ws().closedTabs).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(backend.closePty).toHaveBeenCalledTimes(1);
    expect(ws().closedTabs).toHaveLength(0);
  });

  it('restores a display tab as it was and ignores unknown ids', async () => {
    await addTabs(1);
    const id = ws().openDisplayTab({ key: 'notice', title: 'Notice', content: displayContent('notice') });
    ws().removeTab(id);
    await ws().undoClose('nope');
    await ws().undoClose(id);
    expect(ws().tabs.find((t) => t.id === id)).toMatchObject({ kind: 'display', ptyId: -1 });
    expect(backend.createPtyId).toHaveBeenCalledTimes(1);
  });
});

function displayContent(key: string) {
  return {
    key,
    sourceUrl: `https://example.org/dsp/${key}`,
    controlUrl: null,
    format: 'markdown' as const,
    body: '# hi',
    fetchedAt: '2026-01-01T00:00:00.000Z',
    launchUrl: null,
  };
}

describe('display tabs', () => {
  it('opens, replaces in place and is not put into a split layout', async () => {
    await addTabs(1);
    await ws().splitPane('horizontal');
    const id = ws().openDisplayTab({ key: 'k', title: 'One', content: displayContent('k') });
    expect(id).toBe('display:k');
    expect(ws().activeTabId).toBe(id);
    expect(ws().visibleTabIds).not.toContain(id);
    expect(ws().tabs.find((t) => t.id === id)).toMatchObject({ shell: 'harrowmint://display', ptyId: -1 });

    const before = ws().tabs.map((t) => t.id);
    ws().focusTab(idOf('term1'));
    ws().openDisplayTab({ key: 'k', title: 'Two', content: displayContent('k'), focusOnOpen: false });
    expect(ws().tabs.map((t) => t.id)).toEqual(before);
    expect(titleOf(id)).toBe('Two');
    expect(ws().activeTabId).toBe(idOf('term1'));
    expect(usage.track).toHaveBeenLastCalledWith('startup_display_opened', { surface: 'main', displayKey: 'k' });
    expect(logs.map((l) => l.message)).toEqual(expect.arrayContaining(['Opened display tab', 'Updated display tab']));
  });

  it('refuses terminal input', async () => {
    await addTabs(1);
    const id = ws().openDisplayTab({ key: 'k', title: 'D', content: displayContent('k'), focusOnOpen: false });
    await expect(ws().writeToTab(id, 'ls\r')).rejects.toThrow('Display tabs do not accept terminal input.');
    expect(backend.writeToPty).not.toHaveBeenCalled();
  });
});

describe('writeToTab', () => {
  it('writes the data unchanged and never logs it', async () => {
    const [a] = await addTabs(1);
    const secret = 'hunter2-secret\r';
    await ws().writeToTab(a, secret);
    await ws().writeToTab(a, secret, { recordInput: false });
    await ws().writeToTab('unknown', secret);
    expect(backend.writeToPty).toHaveBeenNthCalledWith(1, 0, secret, { recordInput: true });
    expect(backend.writeToPty).toHaveBeenNthCalledWith(2, 0, secret, { recordInput: false });
    expect(backend.writeToPty).toHaveBeenCalledTimes(2);
    const line = logs.find((l) => l.message === 'Writing preset/programmatic input to tab')!;
    expect(JSON.parse(line.details!)).toEqual({ tabId: a, ptyId: 0, length: secret.length });
    expect(JSON.stringify(logs)).not.toContain('hunter2');
    expect(useTerminalSessionStore.getState().sessions).toEqual({});
  });

  it('passes the native error through', async () => {
    const [a] = await addTabs(1);
    backend.writeToPty.mockRejectedValueOnce('PTY not found');
    await expect(ws().writeToTab(a, 'x')).rejects.toBe('PTY not found');
  });
});

describe('split layouts', () => {
  it('splitting a pane of a horizontal branch horizontally nests a branch', async () => {
    await addTabs(1);
    await ws().splitPane('horizontal');
    await ws().splitPane('horizontal');
    expect(shape(ws().workspaceLayout)).toBe('H(term1,H(term2,term3))');
    expect(titleOf(ws().activeTabId!)).toBe('term3');
    expect(usage.track).toHaveBeenLastCalledWith('layout_changed', { surface: 'main', layoutMode: 'horizontal', tabCount: 3 });
  });

  it('abandons a split whose source vanished during the await and steps the number back', async () => {
    await addTabs(2);
    const source = ws().activeTabId!;
    const pending = deferred<number>();
    backend.createPtyId.mockImplementationOnce(() => pending.promise);
    const split = ws().splitPane('vertical');
    expect(ws().nextTerminalNumber).toBe(4);
    ws().removeTab(source);
    // Nothing else is left to split from, so emulate an empty workspace.
    useWorkspaceStore.setState({ tabs: [], activeTabId: null });
    pending.resolve(99);
    await split;
    expect(ws().nextTerminalNumber).toBe(3);
    expect(ws().tabs).toHaveLength(0);
    expect(logs).toContainEqual(expect.objectContaining({ level: 'error', message: 'Split aborted because no source tab remained' }));
  });

  it('a split whose source closed meanwhile splits the active tab instead', async () => {
    await addTabs(3);
    const source = ws().activeTabId!;
    const pending = deferred<number>();
    backend.createPtyId.mockImplementationOnce(() => pending.promise);
    const split = ws().splitPane('vertical');
    ws().removeTab(source);
    pending.resolve(99);
    await split;
    expect(shape(ws().workspaceLayout)).toBe('V(term1,term4)');
  });

  it('toggleSplit splits and collapses', async () => {
    await addTabs(1);
    await ws().toggleSplit();
    expect(shape(ws().workspaceLayout)).toBe('H(term1,term2)');
    await ws().toggleSplit();
    expect(ws().workspaceLayout).toBeNull();
    expect(titleOf(ws().activeTabId!)).toBe('term2');
    expect(usage.track).toHaveBeenLastCalledWith('layout_changed', { surface: 'main', layoutMode: 'single', tabCount: 2 });
  });

  it.each([
    ['no tabs', 0, 'horizontal', 2, { ok: false, reason: 'no-tabs' }, 'none'],
    ['one tab', 1, 'horizontal', 4, { ok: false, reason: 'insufficient-tabs' }, 'none'],
    ['three panes from two tabs', 2, 'horizontal', 3, { ok: false, reason: 'insufficient-tabs' }, 'none'],
    ['count below two is raised', 3, 'horizontal', 0, { ok: true }, 'H(term3,term2)'],
    ['fractional count rounded down', 3, 'vertical', 2.9, { ok: true }, 'V(term3,term2)'],
    ['twelve tabs, fifteen asked', 12, 'horizontal', 15, { ok: true }, 'H(term12,term11,term10,term9,term8,term7,term6,term5,term4,term3)'],
  ] as const)('arrangeTabsInSplit: %s', async (_name, tabCount, orientation, count, result, layout) => {
    await addTabs(tabCount);
    expect(ws().arrangeTabsInSplit(orientation, count)).toEqual(result);
    expect(shape(ws().workspaceLayout)).toBe(layout);
  });

  it('arrangeTabsInSplit takes tabs nearest the active one and keeps it active', async () => {
    await addTabs(5);
    ws().focusTab(idOf('term3'));
    expect(ws().arrangeTabsInSplit('vertical', 4)).toEqual({ ok: true });
    expect(shape(ws().workspaceLayout)).toBe('V(term3,term4,term2,term5)');
    expect(titleOf(ws().activeTabId!)).toBe('term3');
  });

  it('showAllTabsInGrid with five tabs gives three rows', async () => {
    await addTabs(5);
    ws().showAllTabsInGrid();
    const layout = ws().workspaceLayout!;
    expect(shape(layout)).toBe('V(H(term1,term2),H(term3,term4),term5)');
    expect(layout.type === 'branch' && layout.sizes).toEqual([33, 33, 33]);
    expect(layout.type === 'branch' && layout.children[0].type === 'branch' && layout.children[0].sizes).toEqual([50, 50]);
    expect(titleOf(ws().activeTabId!)).toBe('term5');
    expect(usage.track).toHaveBeenCalledWith('grid_view_used', { surface: 'main', layoutMode: 'grid', tabCount: 5 });
  });

  it('showAllTabsInGrid with one tab does nothing', async () => {
    await addTabs(1);
    ws().showAllTabsInGrid();
    expect(ws().workspaceLayout).toBeNull();
    expect(usage.track).not.toHaveBeenCalledWith('grid_view_used', expect.anything());
  });

  it('arrangeTabIds counts each known id once', async () => {
    const [a, b, c] = await addTabs(3);
    expect(ws().arrangeTabIds([a, a, 'unknown'], 'horizontal')).toBe(false);
    expect(ws().workspaceLayout).toBeNull();
    expect(ws().arrangeTabIds([c, a, c, 'unknown', b], 'grid', 2)).toBe(true);
    expect(shape(ws().workspaceLayout)).toBe('V(H(term3,term1),term2)');
    expect(ws().activeTabId).toBe(c);
  });

  it('focusing a hidden tab puts it into the focused pane; a visible one just becomes active', async () => {
    const [a, b, c] = await addTabs(3);
    ws().arrangeTabIds([a, b], 'horizontal');
    ws().focusTab(b);
    expect(shape(ws().workspaceLayout)).toBe('H(term1,term2)');
    ws().focusTab(c);
    expect(shape(ws().workspaceLayout)).toBe('H(term1,term3)');
    expect(ws().activeTabId).toBe(c);
    expect(ws().replaceFocusedPaneWithTab('nope')).toBe(false);
    expect(ws().replaceFocusedPaneWithTab(b)).toBe(true);
    expect(shape(ws().workspaceLayout)).toBe('H(term1,term2)');
  });

  it('updateBranchSizes normalises and ignores other ids', async () => {
    await addTabs(1);
    await ws().splitPane('horizontal');
    const branchId = ws().workspaceLayout!.id;
    ws().updateBranchSizes(branchId, [72.4, 5]);
    const layout = ws().workspaceLayout!;
    expect(layout.type === 'branch' && layout.sizes).toEqual([72, 10]);
    ws().updateBranchSizes('other', [20, 80]);
    expect(ws().workspaceLayout!.type === 'branch' && (ws().workspaceLayout as { sizes: number[] }).sizes).toEqual([72, 10]);
  });
});

describe('titles', () => {
  it('updateTabTitle sets the title as given', async () => {
    const [a] = await addTabs(1);
    ws().updateTabTitle(a, '  spaced  ');
    expect(titleOf(a)).toBe('  spaced  ');
    expect(usage.track).toHaveBeenLastCalledWith('tab_renamed', { surface: 'main', tabCount: 1 });
  });
});

/** mulberry32: a small seeded generator so a failure can be replayed. */
function seeded(seed: number) {
  let s = seed >>> 0;
  return () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

describe('a thousand random actions', () => {
  it.each([7, 2026])('keep every invariant (seed %i)', async (seed) => {
    const random = seeded(seed);
    const pick = <T,>(items: readonly T[]): T | undefined => items[Math.floor(random() * items.length)];
    const anyTabId = () => pick(ws().tabs.map((t) => t.id)) ?? 'missing';
    const orientation = (): SplitOrientation => (random() < 0.5 ? 'horizontal' : 'vertical');
    const names = ['alpha', 'Beta', ' gamma ', 'ALPHA', ''];

    const everShown = new Set<number>();
    await ws().addTab();
    for (let step = 0; step < 1000; step += 1) {
      const roll = Math.floor(random() * 17);
      try {
        switch (roll) {
          case 0:
            await ws().addTab();
            break;
          case 1:
            await ws().addNamedTab(pick(names)!);
            break;
          case 2:
          case 3:
            ws().removeTab(anyTabId());
            break;
          case 4:
            ws().focusTab(anyTabId());
            break;
          case 5:
            await ws().splitPane(orientation());
            break;
          case 6:
            ws().arrangeTabsInSplit(orientation(), Math.floor(random() * 13));
            break;
          case 7:
            ws().showAllTabsInGrid(1 + Math.floor(random() * 4));
            break;
          case 8: {
            const ids = Array.from({ length: Math.floor(random() * 6) }, () => (random() < 0.2 ? 'ghost' : anyTabId()));
            ws().arrangeTabIds(ids, pick(['grid', 'horizontal', 'vertical'] as const)!, 1 + Math.floor(random() * 3));
            break;
          }
          case 9:
            ws().replaceFocusedPaneWithTab(anyTabId());
            break;
          case 10:
            ws().clearWorkspaceLayout();
            break;
          case 11:
            await ws().toggleSplit();
            break;
          case 12: {
            const layout = ws().workspaceLayout;
            const branches: string[] = [];
            const walk = (n: LayoutNode) => {
              if (n.type === 'branch') {
                branches.push(n.id);
                n.children.forEach(walk);
              }
            };
            if (layout) walk(layout);
            ws().updateBranchSizes(pick(branches) ?? 'none', [random() * 120, random() * 120, random() * 50]);
            break;
          }
          case 13:
            ws().openDisplayTab({
              key: pick(['a', 'b', 'c'])!,
              title: 'doc',
              content: displayContent('a'),
              focusOnOpen: random() < 0.5,
            });
            break;
          case 14: {
            const closed = pick(ws().closedTabs.map((e) => e.tab.id));
            if (closed) await ws().undoClose(closed);
            break;
          }
          case 15:
            await vi.advanceTimersByTimeAsync(Math.floor(random() * 6000));
            break;
          default:
            ws().updateTabTitle(anyTabId(), `t${step}`);
        }
      } catch (error) {
        // Only the documented refusals may be thrown.
        expect(String(error)).toMatch(/Tab name is required\.|already exists/);
      }
      checkInvariants(ws());
      expect(ws().tabs.length).toBeGreaterThanOrEqual(1);
      for (const tab of ws().tabs) if (tab.kind === 'terminal') everShown.add(tab.ptyId);
    }

    // Once the undo window has passed, every shell is either a tab's or closed: none is left behind.
    await vi.advanceTimersByTimeAsync(10_000);
    expect(ws().closedTabs).toHaveLength(0);
    const open = new Set(ws().tabs.filter((t) => t.kind === 'terminal').map((t) => t.ptyId));
    const closed = new Set(backend.closePty.mock.calls.map(([id]) => id as number));
    for (const id of everShown) expect(open.has(id) !== closed.has(id)).toBe(true);
  }, 60_000);
});
