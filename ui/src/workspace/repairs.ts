// Keeps the workspace renderable: a split layout that shows no existing tab collapses,
// and the active tab is always one that is shown.

import { logError } from '../reporting/logger';
import { useWorkspaceStore, type WorkspaceState } from '../stores/workspaceStore';
import { sendLayoutSync } from '../terminal/layoutSync';

type WorkspaceView = Pick<WorkspaceState, 'tabs' | 'activeTabId' | 'workspaceLayout' | 'visibleTabIds'>;
type RepairActions = Pick<WorkspaceState, 'clearWorkspaceLayout' | 'focusTab'>;

export type RepairKind = 'collapse-layout' | 'refocus-split' | 'refocus-single';

export type Repair = { kind: 'collapse-layout' } | { kind: 'refocus-split' | 'refocus-single'; tabId: string };

/** What the workspace needs to be renderable, or null when it is. */
export function findRepair(view: WorkspaceView): Repair | null {
  if (view.tabs.length === 0) return null;
  const known = new Set(view.tabs.map((tab) => tab.id));
  if (view.workspaceLayout) {
    const shown = view.visibleTabIds.filter((id) => known.has(id));
    if (shown.length === 0) return { kind: 'collapse-layout' };
    if (!view.activeTabId || !shown.includes(view.activeTabId)) return { kind: 'refocus-split', tabId: shown[0] };
    return null;
  }
  if (!view.activeTabId || !known.has(view.activeTabId)) return { kind: 'refocus-single', tabId: view.tabs[0].id };
  return null;
}

const REPAIR_TEXTS: Record<RepairKind, { log: string; reason: string }> = {
  'collapse-layout': { log: 'Workspace layout had no renderable tabs; collapsing layout', reason: 'recovered empty workspace layout' },
  'refocus-split': { log: 'Active tab was not renderable in workspace layout; refocusing', reason: 'recovered active split tab' },
  'refocus-single': { log: 'Active tab was missing in single workspace; refocusing', reason: 'recovered active single tab' },
};

/** Applies the repair the workspace needs, if any; answers it. */
export function repairWorkspace(view: WorkspaceView, actions: RepairActions, layoutSync: (reason: string) => void = sendLayoutSync): Repair | null {
  const repair = findRepair(view);
  if (!repair) return null;
  const texts = REPAIR_TEXTS[repair.kind];
  logError('workspace', texts.log, {
    activeTabId: view.activeTabId,
    visibleTabIds: view.visibleTabIds,
    ...(repair.kind === 'collapse-layout' ? {} : { tabId: repair.tabId }),
  });
  if (repair.kind === 'collapse-layout') actions.clearWorkspaceLayout();
  else actions.focusTab(repair.tabId);
  layoutSync(texts.reason);
  return repair;
}

/** Checks after every change of the tabs, the active tab, the layout or the visible ids. */
export function startConsistencyRepairs(): () => void {
  const check = () => {
    const state = useWorkspaceStore.getState();
    repairWorkspace(state, state);
  };
  check();
  return useWorkspaceStore.subscribe((state, previous) => {
    if (
      state.tabs !== previous.tabs ||
      state.activeTabId !== previous.activeTabId ||
      state.workspaceLayout !== previous.workspaceLayout ||
      state.visibleTabIds !== previous.visibleTabIds
    ) {
      check();
    }
  });
}
