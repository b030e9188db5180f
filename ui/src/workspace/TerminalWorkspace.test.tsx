import { act, cleanup, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const backend = vi.hoisted(() => ({ createPtyId: vi.fn(), closePty: vi.fn(async () => undefined), writeToPty: vi.fn() }));
vi.mock('../backend', async (original) => ({ ...(await original<typeof import('../backend')>()), ...backend }));
vi.mock('../reporting/usage', () => ({ track: vi.fn() }));

import { useWorkspaceStore } from '../stores/workspaceStore';
import { makeBranch, makeLeaf } from '../stores/layoutTree';
import { LAYOUT_SYNC_EVENT } from '../terminal/layoutSync';
import { setWorkspaceTerminalPane, type TerminalPaneProps } from './panes';
import { TerminalWorkspace, initialPanelSizes } from './TerminalWorkspace';
import { installWorkspaceDomStubs } from './testDom';

installWorkspaceDomStubs();

// Every mounted pane with the inputs it was given last.
const mounted = new Map<string, TerminalPaneProps>();
function StubPane(props: TerminalPaneProps) {
  mounted.set(props.tabId, props);
  return <div data-stub-pane={props.tabId} />;
}

const ws = () => useWorkspaceStore.getState();
let nextPty = 0;

beforeEach(() => {
  nextPty = 0;
  mounted.clear();
  backend.createPtyId.mockImplementation(async () => nextPty++);
  setWorkspaceTerminalPane(StubPane);
  vi.spyOn(console, 'debug').mockImplementation(() => {});
});

afterEach(() => {
  cleanup();
  ws().resetTabs();
  setWorkspaceTerminalPane(null);
});

const panes = () => [...document.querySelectorAll('[data-stub-pane]')].map((e) => e.getAttribute('data-stub-pane'));

describe('terminal workspace', () => {
  it('single view mounts every tab, shows only the active one; split view mounts only the layout', async () => {
    const a = await ws().addTab();
    const b = await ws().addTab();
    const c = await ws().addTab();
    render(<TerminalWorkspace />);
    const area = document.getElementById('terminal-workspace')!;
    expect(area.className).toBe('single-view');
    expect(area.querySelector('canvas#simple-noise-canvas')).not.toBeNull();
    expect(panes()).toEqual([a, b, c]);
    expect([...mounted.values()].map((p) => [p.tabId, p.isVisible, p.isFocused])).toEqual([
      [a, false, false],
      [b, false, false],
      [c, true, true],
    ]);

    await act(async () => {
      ws().arrangeTabIds([a, b], 'horizontal');
    });
    expect(area.className).toBe('split-view');
    expect(panes()).toEqual([a, b]);
    expect(mounted.get(a)).toMatchObject({ isVisible: true, isFocused: true });
    expect(mounted.get(b)).toMatchObject({ isVisible: true, isFocused: false });
  });

  it('a leaf whose tab is gone renders nothing, and branches nest by orientation', async () => {
    const a = await ws().addTab();
    const b = await ws().addTab();
    const c = await ws().addTab();
    useWorkspaceStore.setState({
      workspaceLayout: makeBranch('horizontal', [makeLeaf(a), makeBranch('vertical', [makeLeaf(b), makeLeaf('gone')]), makeLeaf(c)]),
      visibleTabIds: [a, b, c],
      activeTabId: b,
    });
    render(<TerminalWorkspace />);
    expect(panes()).toEqual([a, b, c]);
    const groups = [...document.querySelectorAll('.hm-split-group')];
    expect(groups).toHaveLength(2);
    expect(groups[1].parentElement!.closest('.hm-split-group')).toBe(groups[0]);
    expect(document.querySelectorAll('.hm-split-handle')).toHaveLength(3);
  });

  it('sizes missing from a branch get an equal share', () => {
    expect(initialPanelSizes(3, [50, 30])).toEqual([50, 30, 100 / 3]);
    expect(initialPanelSizes(2, [])).toEqual([50, 50]);
  });

  it('mounting sends the layout sync "workspace layout mount"', async () => {
    const reasons: string[] = [];
    const listener = (e: Event) => reasons.push((e as CustomEvent<{ reason: string }>).detail.reason);
    window.addEventListener(LAYOUT_SYNC_EVENT, listener);
    await ws().addTab();
    render(<TerminalWorkspace />);
    await act(async () => {
      await new Promise((r) => setTimeout(r, 50));
    });
    window.removeEventListener(LAYOUT_SYNC_EVENT, listener);
    expect(reasons).toContain('workspace layout mount');
  });
});
