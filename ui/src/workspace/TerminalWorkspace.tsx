// The terminal area: every tab's pane stacked in single view (only the active one
// shown, the others kept mounted), or the split layout tree in split view (tabs outside
// the layout have no pane).

import { Fragment, useEffect, useRef, type ReactNode } from 'react';
import { Group, Panel, Separator, type Layout } from 'react-resizable-panels';
import { useWorkspaceStore, type LayoutNode, type WorkspaceTab } from '../stores/workspaceStore';
import { DisplayTabView } from '../tabbar/DisplayTabView';
import { sendLayoutSync } from '../terminal/layoutSync';
import { MIN_PANE_SIZE } from '../stores/layoutTree';
import { workspaceTerminalPane } from './panes';
import { useWorkspaceGradient } from '../theme/ThemeProvider';

/** Initial panel sizes of a branch: its sizes, an equal share where one is missing. */
export function initialPanelSizes(childCount: number, sizes: readonly number[]): number[] {
  const share = 100 / Math.max(1, childCount);
  return Array.from({ length: childCount }, (_, i) => {
    const size = sizes[i];
    return typeof size === 'number' && Number.isFinite(size) ? size : share;
  });
}

function TabView({ tab, visible, focused }: { tab: WorkspaceTab; visible: boolean; focused: boolean }): ReactNode {
  if (tab.kind === 'display') return <DisplayTabView tab={tab} visible={visible} />;
  const Pane = workspaceTerminalPane();
  if (!Pane) return <div className="hm-pane-placeholder" data-tab-id={tab.id} />;
  return <Pane tabId={tab.id} ptyId={tab.ptyId} isVisible={visible} isFocused={focused} />;
}

function SingleView({ tabs, activeTabId }: { tabs: WorkspaceTab[]; activeTabId: string | null }) {
  return (
    <div className="hm-pane-stack">
      {tabs.map((tab) => {
        const active = tab.id === activeTabId;
        return (
          <div key={tab.id} className="hm-pane-slot" data-tab-id={tab.id} data-active={active} hidden={!active}>
            <TabView tab={tab} visible={active} focused={active} />
          </div>
        );
      })}
    </div>
  );
}

function LayoutNodeView({ node, tabs, activeTabId }: { node: LayoutNode; tabs: WorkspaceTab[]; activeTabId: string | null }) {
  const updateBranchSizes = useWorkspaceStore((s) => s.updateBranchSizes);
  if (node.type === 'leaf') {
    const tab = tabs.find((t) => t.id === node.tabId);
    if (!tab) return null;
    const active = tab.id === activeTabId;
    return (
      <div className="hm-pane-slot" data-tab-id={tab.id} data-active={active}>
        <TabView tab={tab} visible focused={active} />
      </div>
    );
  }
  const sizes = initialPanelSizes(node.children.length, node.sizes);
  const onLayoutChanged = (layout: Layout, meta?: { isUserInteraction: boolean }) => {
    if (meta && !meta.isUserInteraction) return;
    const next = node.children.map((child, i) => layout[child.id] ?? sizes[i]);
    updateBranchSizes(node.id, next);
    sendLayoutSync('split layout resize');
  };
  return (
    <Group className="hm-split-group" orientation={node.orientation} id={node.id} onLayoutChanged={onLayoutChanged}>
      {node.children.map((child, i) => (
        <Fragment key={child.id}>
          {i > 0 ? <Separator className={`hm-split-handle hm-split-handle-${node.orientation}`} /> : null}
          <Panel id={child.id} defaultSize={`${sizes[i]}%`} minSize={`${MIN_PANE_SIZE}%`}>
            <LayoutNodeView node={child} tabs={tabs} activeTabId={activeTabId} />
          </Panel>
        </Fragment>
      ))}
    </Group>
  );
}

/** Sends the layout sync when the workspace element's size changes; at most once a frame. */
function useWorkspaceSizeSync(element: React.RefObject<HTMLDivElement | null>) {
  useEffect(() => {
    const target = element.current;
    if (!target) return;
    sendLayoutSync('workspace layout mount');
    if (typeof ResizeObserver === 'undefined') return;
    let last = '';
    let pending = false;
    const observer = new ResizeObserver((entries) => {
      const box = entries[entries.length - 1]?.contentRect;
      if (!box) return;
      const width = Math.round(box.width);
      const height = Math.round(box.height);
      const key = `${width}x${height}`;
      if (width <= 0 || height <= 0 || key === last) return;
      const first = last === '';
      last = key;
      if (first || pending) return;
      pending = true;
      sendLayoutSync('workspace layout resize observer', window, (callback) => {
        requestAnimationFrame(() => {
          pending = false;
          callback();
        });
      });
    });
    observer.observe(target);
    return () => observer.disconnect();
  }, [element]);
}

export function TerminalWorkspace() {
  const tabs = useWorkspaceStore((s) => s.tabs);
  const activeTabId = useWorkspaceStore((s) => s.activeTabId);
  const layout = useWorkspaceStore((s) => s.workspaceLayout);
  const element = useRef<HTMLDivElement | null>(null);
  useWorkspaceSizeSync(element);
  useWorkspaceGradient(element);
  const split = layout !== null;
  return (
    <div id="terminal-workspace" ref={element} className={split ? 'split-view' : 'single-view'} data-view={split ? 'split-view' : 'single-view'}>
      <canvas id="simple-noise-canvas" className="hm-noise-canvas" aria-hidden="true" />
      {split ? (
        <LayoutNodeView node={layout} tabs={tabs} activeTabId={activeTabId} />
      ) : (
        <SingleView tabs={tabs} activeTabId={activeTabId} />
      )}
    </div>
  );
}
