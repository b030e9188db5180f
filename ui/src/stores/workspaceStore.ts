// The main window's workspace: tabs, the active tab, the split layout and the tabs
// closed in the last ten seconds. Views read it and change it only through its actions.

import { create } from 'zustand';
import { closePty, createPtyId, writeToPty } from '../backend';
import { logDebug, logError } from '../reporting/logger';
import { track } from '../reporting/usage';
import { terminalRegistry } from './terminalRegistry';
import {
  MAX_SPLIT_PANES,
  flatLayout,
  gridLayout,
  nearnessOrder,
  pruneLayout,
  replaceTabInLayout,
  setBranchSizes,
  splitLayout,
  titlesMatch,
  type LayoutNode,
  type SplitOrientation,
} from './layoutTree';
import { spawnedPtys } from '../backend/spawnedPtySet';

export type { LayoutNode, LayoutBranch, LayoutLeaf, SplitOrientation } from './layoutTree';

export const UNDO_CLOSE_WINDOW_MS = 10_000;
export const DISPLAY_TAB_SHELL = 'harrowmint://display';
export const DEFAULT_SHELL = 'default';
const SCOPE = 'tabs';

export interface DisplayTabContent {
  key: string;
  sourceUrl: string;
  controlUrl: string | null;
  format: 'markdown' | 'text';
  body: string;
  /** ISO time text. */
  fetchedAt: string;
  launchUrl: string | null;
}

export interface WorkspaceTab {
  id: string;
  kind: 'terminal' | 'display';
  /** -1 for display tabs. */
  ptyId: number;
  title: string;
  cwd?: string;
  shell: string;
  displayContent: DisplayTabContent | null;
}

export interface ClosedTabEntry {
  tab: WorkspaceTab;
  closedAt: number;
  undoTimeout: ReturnType<typeof setTimeout>;
}

export type ArrangeLayout = 'grid' | 'horizontal' | 'vertical';

export type ArrangeSplitResult = { ok: true } | { ok: false; reason: 'no-tabs' | 'insufficient-tabs' };

export interface OpenDisplayTabOptions {
  key: string;
  title: string;
  content: DisplayTabContent;
  focusOnOpen?: boolean;
}

export interface WriteToTabOptions {
  /** false keeps the write out of the tab's last input in the control records (secrets). */
  recordInput?: boolean;
}

interface WorkspaceData {
  tabs: WorkspaceTab[];
  activeTabId: string | null;
  workspaceLayout: LayoutNode | null;
  visibleTabIds: string[];
  closedTabs: ClosedTabEntry[];
  nextTerminalNumber: number;
}

export interface WorkspaceState extends WorkspaceData {
  resetTabs(): void;
  updateBranchSizes(branchId: string, sizes: number[]): void;
  /** `beforeInsert` sees the new tab just before it joins the store (its panes mount right after). */
  addTab(shell?: string, cwd?: string, beforeInsert?: (tab: Readonly<WorkspaceTab>) => void): Promise<string>;
  addNamedTab(name: string, shell?: string, cwd?: string): Promise<string>;
  openDisplayTab(options: OpenDisplayTabOptions): string;
  removeTab(tabId: string): void;
  /** Removes a tab for good, without the undo window, and closes its PTY at once (a tab whose shell never started). */
  discardTab(tabId: string): void;
  setActiveTab(tabId: string): void;
  focusTab(tabId: string): void;
  updateTabTitle(tabId: string, title: string): void;
  undoClose(tabId: string): Promise<void>;
  clearWorkspaceLayout(): void;
  toggleSplit(): Promise<void>;
  arrangeTabsInSplit(orientation: SplitOrientation, count: number): ArrangeSplitResult;
  replaceFocusedPaneWithTab(tabId: string): boolean;
  splitPane(orientation: SplitOrientation): Promise<void>;
  showAllTabsInGrid(columns?: number): void;
  arrangeTabIds(tabIds: string[], layout: ArrangeLayout, columns?: number): boolean;
  writeToTab(tabId: string, data: string, options?: WriteToTabOptions): Promise<void>;
}

function initialData(): WorkspaceData {
  return {
    tabs: [],
    activeTabId: null,
    workspaceLayout: null,
    visibleTabIds: [],
    closedTabs: [],
    nextTerminalNumber: 1,
  };
}

let resolveDefaultShell: () => string | null | undefined = () => null;

/** Where a tab made without a shell (a split) takes its shell from: the configuration. */
export function setDefaultShellResolver(resolver: () => string | null | undefined): void {
  resolveDefaultShell = resolver;
}

function chooseShell(shell: string | null | undefined): string {
  if (shell && shell.trim()) return shell;
  const configured = resolveDefaultShell();
  return configured && configured.trim() ? configured : DEFAULT_SHELL;
}

function newTabId(): string {
  return globalThis.crypto.randomUUID();
}

function fallbackTabId(tabs: readonly WorkspaceTab[]): string | null {
  return tabs.length > 0 ? tabs[0].id : null;
}

function prune(layout: LayoutNode | null, tabs: readonly WorkspaceTab[]) {
  const result = pruneLayout(layout, tabs.map((tab) => tab.id));
  return { workspaceLayout: result.layout as LayoutNode | null, visibleTabIds: result.visibleTabIds };
}

function usage(event: string, props: Record<string, unknown>): void {
  try {
    track(event, { surface: 'main', ...props });
  } catch {
    // Usage events never break a workspace action.
  }
}

function closeEarlierPty(ptyId: number, tabId: string, reason: string): void {
  spawnedPtys.delete(ptyId);
  closePty(ptyId).catch((error: unknown) => {
    logError(SCOPE, 'Failed to close PTY after tab removal', { tabId, ptyId, reason, error: String(error) });
  });
}

// The first tab's terminal id, asked for as soon as the start-up knows a workspace follows (the
// configuration loaded, no language to choose), so the first shell starts without waiting for
// the answer behind the window's first render.
let reservedPtyId: Promise<number> | null = null;

/** Asks for the id the next terminal tab takes, unless a tab exists or one is asked for already. */
export function reserveFirstPtyId(): void {
  if (reservedPtyId || useWorkspaceStore.getState().tabs.length > 0) return;
  reservedPtyId = createPtyId();
  // A failed answer is asked for again by the tab that would have taken it.
  reservedPtyId.catch(() => undefined);
}

/** Forgets an id asked for and not taken (tests). */
export function forgetReservedPtyId(): void {
  reservedPtyId = null;
}

function takeReservedPtyId(): Promise<number> | null {
  const reserved = reservedPtyId;
  reservedPtyId = null;
  return reserved ? reserved.catch(() => createPtyId()) : null;
}

export const useWorkspaceStore = create<WorkspaceState>()((set, get) => {
  const requestKeyboardFocus = (tabId: string) => {
    terminalRegistry.requestFocusWhenReady(tabId, () => {
      const state = get();
      const tab = state.tabs.find((t) => t.id === tabId);
      return !!tab && tab.kind === 'terminal' && state.activeTabId === tabId;
    });
  };

  const finishClose = async (entry: ClosedTabEntry) => {
    const { tab } = entry;
    if (tab.kind === 'terminal') {
      try {
        await closePty(tab.ptyId);
        logDebug(SCOPE, 'Closed PTY after undo window elapsed', { tabId: tab.id, ptyId: tab.ptyId });
      } catch (error) {
        logError(SCOPE, 'Failed to close PTY after tab removal', { tabId: tab.id, ptyId: tab.ptyId, error: String(error) });
      }
      spawnedPtys.delete(tab.ptyId);
    }
    set((state) => ({ closedTabs: state.closedTabs.filter((e) => e !== entry) }));
  };

  // Builds a terminal tab: the number is taken before the await so tabs made together differ.
  const createTerminalTab = async (title: string | null, shell: string | undefined, cwd: string | undefined) => {
    const number = get().nextTerminalNumber;
    set({ nextTerminalNumber: number + 1 });
    const ptyId = await (takeReservedPtyId() ?? createPtyId());
    const tab: WorkspaceTab = {
      id: newTabId(),
      kind: 'terminal',
      ptyId,
      title: title ?? `term${number}`,
      shell: chooseShell(shell),
      displayContent: null,
    };
    if (cwd !== undefined && cwd !== null) tab.cwd = cwd;
    return tab;
  };

  const insertTerminalTab = (tab: WorkspaceTab, named: boolean) => {
    let split = false;
    set((state) => {
      const tabs = [...state.tabs, tab];
      let layout = state.workspaceLayout;
      if (layout) {
        split = true;
        layout = replaceTabInLayout(layout, state.activeTabId, tab.id);
      }
      return { tabs, activeTabId: tab.id, ...prune(layout, tabs) };
    });
    const message = named
      ? split
        ? 'Added named tab into focused pane'
        : 'Added named tab in single workspace'
      : split
        ? 'Added tab into focused pane'
        : 'Added tab in single workspace';
    logDebug(SCOPE, message, { tabId: tab.id, ptyId: tab.ptyId, tabCount: get().tabs.length });
    requestKeyboardFocus(tab.id);
    usage('tab_created', { tabCount: get().tabs.length });
  };

  return {
    ...initialData(),

    resetTabs() {
      const { closedTabs } = get();
      for (const entry of closedTabs) {
        clearTimeout(entry.undoTimeout);
        // Nothing else would end these shells: their tabs are gone for good.
        if (entry.tab.kind === 'terminal') closeEarlierPty(entry.tab.ptyId, entry.tab.id, 'reset');
      }
      set(initialData());
    },

    updateBranchSizes(branchId, sizes) {
      const { workspaceLayout, tabs } = get();
      if (!workspaceLayout) return;
      set(prune(setBranchSizes(workspaceLayout, branchId, sizes), tabs));
      logDebug(SCOPE, 'Updated workspace branch sizes', { branchId, sizes });
    },

    async addTab(shell, cwd, beforeInsert) {
      const tab = await createTerminalTab(null, shell, cwd);
      beforeInsert?.(tab);
      insertTerminalTab(tab, false);
      return tab.id;
    },

    async addNamedTab(name, shell, cwd) {
      const trimmed = name.trim();
      if (!trimmed) throw new Error('Tab name is required.');
      if (get().tabs.some((tab) => titlesMatch(tab.title, trimmed))) {
        throw new Error(`A tab named '${trimmed}' already exists. Use unique names so CLI selectors stay reliable.`);
      }
      const tab = await createTerminalTab(trimmed, shell, cwd);
      // Another tab may have taken the name while the id was being created.
      if (get().tabs.some((t) => titlesMatch(t.title, trimmed))) {
        throw new Error(`A tab named '${trimmed}' already exists. Use unique names so CLI selectors stay reliable.`);
      }
      insertTerminalTab(tab, true);
      return tab.id;
    },

    openDisplayTab({ key, title, content, focusOnOpen = true }) {
      const id = `display:${key}`;
      const tab: WorkspaceTab = {
        id,
        kind: 'display',
        ptyId: -1,
        title,
        shell: DISPLAY_TAB_SHELL,
        displayContent: content,
      };
      let replaced = false;
      set((state) => {
        const index = state.tabs.findIndex((t) => t.id === id);
        replaced = index >= 0;
        const tabs = replaced ? state.tabs.map((t, i) => (i === index ? tab : t)) : [...state.tabs, tab];
        const activeTabId = focusOnOpen ? id : (state.activeTabId ?? id);
        return { tabs, activeTabId, ...prune(state.workspaceLayout, tabs) };
      });
      logDebug(SCOPE, replaced ? 'Updated display tab' : 'Opened display tab', { tabId: id, focusOnOpen });
      usage('startup_display_opened', { displayKey: key });
      return id;
    },

    removeTab(tabId) {
      const state = get();
      const tab = state.tabs.find((t) => t.id === tabId);
      if (!tab || state.tabs.length <= 1) return;
      const tabs = state.tabs.filter((t) => t.id !== tabId);
      const pruned = prune(state.workspaceLayout, tabs);
      let activeTabId: string | null;
      if (pruned.workspaceLayout) {
        if (state.activeTabId && pruned.visibleTabIds.includes(state.activeTabId)) activeTabId = state.activeTabId;
        else activeTabId = pruned.visibleTabIds[0] ?? fallbackTabId(tabs);
      } else {
        const activeGone = !state.activeTabId || !tabs.some((t) => t.id === state.activeTabId);
        activeTabId = state.activeTabId === tabId || activeGone ? fallbackTabId(tabs) : state.activeTabId;
      }
      const entry: ClosedTabEntry = {
        tab,
        closedAt: Date.now(),
        undoTimeout: setTimeout(() => {
          void finishClose(entry);
        }, UNDO_CLOSE_WINDOW_MS),
      };
      set({ tabs, activeTabId, ...pruned, closedTabs: [...state.closedTabs, entry] });
      logDebug(SCOPE, 'Removed tab', { tabId, ptyId: tab.ptyId, kind: tab.kind, tabCount: tabs.length });
      usage('tab_closed', { tabCount: tabs.length });
    },

    discardTab(tabId) {
      const state = get();
      const tab = state.tabs.find((t) => t.id === tabId);
      if (!tab) return;
      const tabs = state.tabs.filter((t) => t.id !== tabId);
      const pruned = prune(state.workspaceLayout, tabs);
      let activeTabId = state.activeTabId;
      if (!activeTabId || activeTabId === tabId || !tabs.some((t) => t.id === activeTabId)) {
        activeTabId = pruned.workspaceLayout ? (pruned.visibleTabIds[0] ?? fallbackTabId(tabs)) : fallbackTabId(tabs);
      }
      set({ tabs, activeTabId, ...pruned });
      if (tab.kind === 'terminal') closeEarlierPty(tab.ptyId, tab.id, 'discard');
      logDebug(SCOPE, 'Discarded tab', { tabId, ptyId: tab.ptyId, kind: tab.kind, tabCount: tabs.length });
    },

    setActiveTab(tabId) {
      get().focusTab(tabId);
    },

    focusTab(tabId) {
      const state = get();
      const tab = state.tabs.find((t) => t.id === tabId);
      if (!tab) return;
      if (state.activeTabId !== tabId) {
        if (state.workspaceLayout) {
          if (state.visibleTabIds.includes(tabId)) {
            set({ activeTabId: tabId });
            logDebug(SCOPE, 'Focused visible pane', { tabId });
          } else {
            const layout = replaceTabInLayout(state.workspaceLayout, state.activeTabId, tabId);
            set({ activeTabId: tabId, ...prune(layout, state.tabs) });
            logDebug(SCOPE, 'Replaced focused pane via tab selection', { tabId });
          }
        } else {
          set({ activeTabId: tabId });
          logDebug(SCOPE, 'Focused tab in single workspace', { tabId });
        }
      }
      if (tab.kind === 'terminal') requestKeyboardFocus(tabId);
    },

    updateTabTitle(tabId, title) {
      const state = get();
      if (!state.tabs.some((t) => t.id === tabId)) return;
      set({ tabs: state.tabs.map((t) => (t.id === tabId ? { ...t, title } : t)) });
      logDebug(SCOPE, 'Updated tab title', { tabId, titleLength: title.length });
      usage('tab_renamed', { tabCount: state.tabs.length });
    },

    async undoClose(tabId) {
      const entry = get().closedTabs.find((e) => e.tab.id === tabId);
      if (!entry) return;
      let restored = entry.tab;
      if (restored.kind === 'terminal') {
        // On failure the entry and its timer stay, so the earlier shell still ends on time.
        const ptyId = await createPtyId();
        if (!get().closedTabs.includes(entry)) return; // closed for good meanwhile
        restored = { ...restored, ptyId };
      }
      clearTimeout(entry.undoTimeout);
      if (entry.tab.kind === 'terminal') closeEarlierPty(entry.tab.ptyId, entry.tab.id, 'undo');
      set((state) => {
        const tabs = [...state.tabs.filter((t) => t.id !== restored.id), restored];
        const pruned = prune(state.workspaceLayout, tabs);
        const activeTabId =
          state.activeTabId && tabs.some((t) => t.id === state.activeTabId)
            ? state.activeTabId
            : pruned.workspaceLayout
              ? (pruned.visibleTabIds[0] ?? restored.id)
              : restored.id;
        return { tabs, activeTabId, ...pruned, closedTabs: state.closedTabs.filter((e) => e !== entry) };
      });
      logDebug(SCOPE, 'Restored recently closed tab', {
        tabId,
        kind: restored.kind,
        ptyId: restored.ptyId,
        previousPtyId: entry.tab.ptyId,
      });
    },

    clearWorkspaceLayout() {
      const state = get();
      if (!state.workspaceLayout) return;
      const activeTabId =
        state.activeTabId && state.tabs.some((t) => t.id === state.activeTabId)
          ? state.activeTabId
          : fallbackTabId(state.tabs);
      set({ workspaceLayout: null, visibleTabIds: [], activeTabId });
      logDebug(SCOPE, 'Collapsed workspace layout', { activeTabId });
      usage('layout_changed', { layoutMode: 'single', tabCount: state.tabs.length });
    },

    async toggleSplit() {
      if (get().workspaceLayout) get().clearWorkspaceLayout();
      else await get().splitPane('horizontal');
    },

    arrangeTabsInSplit(orientation, count) {
      const state = get();
      if (state.tabs.length === 0) return { ok: false, reason: 'no-tabs' };
      const wanted = Number.isFinite(count) ? Math.floor(count) : 2;
      const paneCount = Math.min(MAX_SPLIT_PANES, Math.max(2, wanted));
      if (state.tabs.length < paneCount) return { ok: false, reason: 'insufficient-tabs' };
      const chosen = nearnessOrder(state.tabs, state.activeTabId)
        .slice(0, paneCount)
        .map((t) => t.id);
      const pruned = prune(flatLayout(chosen, orientation), state.tabs);
      if (!pruned.workspaceLayout) return { ok: false, reason: 'insufficient-tabs' };
      const activeTabId =
        state.activeTabId && pruned.visibleTabIds.includes(state.activeTabId) ? state.activeTabId : chosen[0];
      set({ ...pruned, activeTabId });
      logDebug(SCOPE, 'Arranged existing tabs in split layout', { orientation, paneCount, activeTabId });
      usage('layout_changed', { layoutMode: orientation, tabCount: state.tabs.length });
      return { ok: true };
    },

    replaceFocusedPaneWithTab(tabId) {
      const state = get();
      if (!state.tabs.some((t) => t.id === tabId)) return false;
      if (!state.workspaceLayout || state.visibleTabIds.includes(tabId)) {
        set({ activeTabId: tabId });
      } else {
        const layout = replaceTabInLayout(state.workspaceLayout, state.activeTabId, tabId);
        set({ activeTabId: tabId, ...prune(layout, state.tabs) });
      }
      logDebug(SCOPE, 'Replaced focused pane explicitly', { tabId });
      return true;
    },

    async splitPane(orientation) {
      const before = get();
      const requested = before.activeTabId ?? fallbackTabId(before.tabs);
      if (!requested) return;
      const tab = await createTerminalTab(null, undefined, undefined);
      const state = get();
      const source = state.tabs.some((t) => t.id === requested)
        ? requested
        : (state.activeTabId ?? fallbackTabId(state.tabs));
      if (!source) {
        set({ nextTerminalNumber: Math.max(1, state.nextTerminalNumber - 1) });
        logError(SCOPE, 'Split aborted because no source tab remained', { orientation });
        return;
      }
      const tabs = [...state.tabs, tab];
      const layout = splitLayout(state.workspaceLayout, source, tab.id, orientation, fallbackTabId(state.tabs));
      set({ tabs, activeTabId: tab.id, ...prune(layout, tabs) });
      logDebug(SCOPE, 'Split focused pane', { orientation, sourceTabId: source, tabId: tab.id, ptyId: tab.ptyId });
      usage('layout_changed', { layoutMode: orientation, tabCount: tabs.length });
    },

    showAllTabsInGrid(columns = 2) {
      const state = get();
      const pruned = prune(
        gridLayout(
          state.tabs.map((t) => t.id),
          columns,
        ),
        state.tabs,
      );
      if (!pruned.workspaceLayout) return;
      const activeTabId =
        state.activeTabId && pruned.visibleTabIds.includes(state.activeTabId)
          ? state.activeTabId
          : pruned.visibleTabIds[0];
      set({ ...pruned, activeTabId });
      const props = { layoutMode: 'grid', tabCount: pruned.visibleTabIds.length };
      logDebug(SCOPE, 'Arranged tabs into grid', { columns, ...props });
      usage('layout_changed', props);
      usage('grid_view_used', props);
    },

    arrangeTabIds(tabIds, layout, columns = 2) {
      const state = get();
      const known = new Set(state.tabs.map((t) => t.id));
      const ids: string[] = [];
      for (const id of tabIds) if (known.has(id) && !ids.includes(id)) ids.push(id);
      if (ids.length < 2) return false;
      const tree = layout === 'grid' ? gridLayout(ids, columns) : flatLayout(ids, layout);
      const pruned = prune(tree, state.tabs);
      if (!pruned.workspaceLayout) return false;
      set({ ...pruned, activeTabId: ids[0] });
      logDebug(SCOPE, 'Arranged explicit tab ids into layout', { layout, columns, paneCount: ids.length });
      usage('layout_changed', { layoutMode: layout, tabCount: state.tabs.length });
      if (layout === 'grid') usage('grid_view_used', { layoutMode: layout, tabCount: state.tabs.length });
      return true;
    },

    async writeToTab(tabId, data, options = {}) {
      const tab = get().tabs.find((t) => t.id === tabId);
      if (!tab) return;
      if (tab.kind === 'display') throw new Error('Display tabs do not accept terminal input.');
      // Never log the data itself: presets, approved commands and secrets pass through here. Input
      // kept out of the records (a secret) does not even give its length.
      const recordInput = options.recordInput ?? true;
      logDebug(SCOPE, 'Writing preset/programmatic input to tab', recordInput ? { tabId, ptyId: tab.ptyId, length: data.length } : { tabId, ptyId: tab.ptyId });
      await writeToPty(tab.ptyId, data, { recordInput });
    },
  };
});
