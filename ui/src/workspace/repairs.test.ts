import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const backend = vi.hoisted(() => ({ createPtyId: vi.fn(), closePty: vi.fn(async () => undefined), writeToPty: vi.fn() }));
vi.mock('../backend', () => backend);
vi.mock('../reporting/usage', () => ({ track: vi.fn() }));

import { setLogForwarder } from '../reporting/logger';
import { useWorkspaceStore, type WorkspaceTab } from '../stores/workspaceStore';
import { makeBranch, makeLeaf } from '../stores/layoutTree';
import { findRepair, repairWorkspace, startConsistencyRepairs } from './repairs';
import { buildControlSyncPayload, startTabSync } from './tabSync';

const ws = () => useWorkspaceStore.getState();
let nextPty = 0;
let logged: string[] = [];

beforeEach(() => {
  nextPty = 0;
  logged = [];
  backend.createPtyId.mockImplementation(async () => nextPty++);
  setLogForwarder(async (level, _scope, message) => {
    if (level === 'error') logged.push(message);
  });
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(console, 'debug').mockImplementation(() => {});
});

afterEach(() => {
  ws().resetTabs();
  setLogForwarder(null);
});

const terminal = (id: string, ptyId: number): WorkspaceTab => ({ id, kind: 'terminal', ptyId, title: `t-${id}`, shell: 'default', displayContent: null });
const display = (id: string): WorkspaceTab => ({ id, kind: 'display', ptyId: -1, title: id, shell: 'harrowmint://display', displayContent: null });

describe('tab sync payload', () => {
  it.each([
    ['the active terminal tab', [terminal('a', 1), terminal('b', 2)], 'b', ['a', 'b'], 'b'],
    ['a display tab active: the first terminal tab', [display('d'), terminal('a', 1), terminal('b', 2)], 'd', ['a', 'b'], 'a'],
    ['only a display tab: no tabs, no active tab', [display('d')], 'd', [], null],
    ['no active tab: the first terminal tab', [terminal('a', 1)], null, ['a'], 'a'],
    ['nothing at all', [], null, [], null],
  ])('%s', (_name, tabs, active, ids, expectedActive) => {
    const payload = buildControlSyncPayload(tabs, active);
    expect(payload.tabs.map((t) => t.tabId)).toEqual(ids);
    expect(payload.activeTabId).toBe(expectedActive);
  });

  it('items carry id, PTY id, title and shell in tab order', () => {
    expect(buildControlSyncPayload([terminal('a', 7)], 'a').tabs).toEqual([{ tabId: 'a', ptyId: 7, title: 't-a', shell: 'default' }]);
  });

  it('sends at start with an empty list, after every tab or active change, and logs a failure without retrying', async () => {
    const sent: Array<{ ids: string[]; active: string | null }> = [];
    let fail = false;
    const stop = startTabSync(async (payload) => {
      sent.push({ ids: payload.tabs.map((t) => t.tabId), active: payload.activeTabId });
      if (fail) throw new Error('bridge down');
    });
    const first = await ws().addTab();
    const second = await ws().addTab();
    fail = true;
    ws().focusTab(first);
    await Promise.resolve();
    fail = false;
    ws().updateTabTitle(second, 'renamed');
    ws().updateBranchSizes('none', [50, 50]); // not a tab change: nothing sent
    stop();
    ws().focusTab(second);
    expect(sent).toEqual([
      { ids: [], active: null },
      { ids: [first], active: first },
      { ids: [first, second], active: second },
      { ids: [first, second], active: first },
      { ids: [first, second], active: first },
    ]);
    expect(logged).toEqual(['Failed to sync control API tab state']);
  });
});

describe('workspace consistency repairs', () => {
  const view = (over: Partial<Parameters<typeof findRepair>[0]>) => ({
    tabs: [terminal('a', 1), terminal('b', 2), terminal('c', 3)],
    activeTabId: 'a',
    workspaceLayout: null,
    visibleTabIds: [],
    ...over,
  });
  const layout = makeBranch('horizontal', [makeLeaf('a'), makeLeaf('b')]);

  it.each([
    ['single view, active tab exists', view({}), null],
    ['single view, active tab gone', view({ activeTabId: 'gone' }), { kind: 'refocus-single', tabId: 'a' }],
    ['single view, no active tab', view({ activeTabId: null }), { kind: 'refocus-single', tabId: 'a' }],
    ['split view, active shown', view({ workspaceLayout: layout, visibleTabIds: ['a', 'b'] }), null],
    ['split view, active hidden', view({ workspaceLayout: layout, visibleTabIds: ['a', 'b'], activeTabId: 'c' }), { kind: 'refocus-split', tabId: 'a' }],
    ['split view, shown ids name no tab', view({ workspaceLayout: layout, visibleTabIds: ['x', 'y'] }), { kind: 'collapse-layout' }],
    ['no tabs at all', view({ tabs: [], activeTabId: null }), null],
  ])('%s', (_name, state, expected) => {
    expect(findRepair(state)).toEqual(expected);
  });

  it('each repair calls its action, logs its line and sends its layout sync', () => {
    const cases = [
      [view({ activeTabId: 'gone' }), 'focusTab:a', 'Active tab was missing in single workspace; refocusing', 'recovered active single tab'],
      [view({ workspaceLayout: layout, visibleTabIds: ['a', 'b'], activeTabId: 'c' }), 'focusTab:a', 'Active tab was not renderable in workspace layout; refocusing', 'recovered active split tab'],
      [view({ workspaceLayout: layout, visibleTabIds: ['x'] }), 'clear', 'Workspace layout had no renderable tabs; collapsing layout', 'recovered empty workspace layout'],
    ] as const;
    for (const [state, action, line, reason] of cases) {
      const calls: string[] = [];
      logged = [];
      repairWorkspace(state, { clearWorkspaceLayout: () => calls.push('clear'), focusTab: (id) => calls.push(`focusTab:${id}`) }, (r) => calls.push(`sync:${r}`));
      expect(calls).toEqual([action, `sync:${reason}`]);
      expect(logged).toEqual([line]);
    }
  });

  it('opening a display tab with focus in split view ends with the first shown pane active', async () => {
    const stop = startConsistencyRepairs();
    const a = await ws().addTab();
    await ws().splitPane('horizontal');
    expect(ws().workspaceLayout).not.toBeNull();
    const id = ws().openDisplayTab({
      key: 'notice',
      title: 'Notice',
      content: { key: 'notice', sourceUrl: 'https://x.test/', controlUrl: null, format: 'markdown', body: '', fetchedAt: '', launchUrl: null },
      focusOnOpen: true,
    });
    stop();
    expect(ws().visibleTabIds).not.toContain(id);
    expect(ws().activeTabId).toBe(a);
    expect(logged).toEqual(['Active tab was not renderable in workspace layout; refocusing']);
  });
});
