// Pure operations over the split-layout tree. Nothing here touches a store; every
// new node gets a fresh random id.

export type SplitOrientation = 'horizontal' | 'vertical';

export interface LayoutLeaf {
  id: string;
  type: 'leaf';
  tabId: string;
}

export interface LayoutBranch {
  id: string;
  type: 'branch';
  /** "horizontal": children side by side; "vertical": children stacked. */
  orientation: SplitOrientation;
  children: LayoutNode[];
  /** One share per child, in percent. */
  sizes: number[];
}

export type LayoutNode = LayoutLeaf | LayoutBranch;

export const MIN_PANE_SIZE = 10;
export const MAX_PANE_SIZE = 100;
export const MAX_SPLIT_PANES = 10;

export function newNodeId(): string {
  const c = globalThis.crypto as Crypto | undefined;
  if (c && typeof c.randomUUID === 'function') return c.randomUUID();
  const hex = () => Math.floor(Math.random() * 0x10000).toString(16).padStart(4, '0');
  return `${hex()}${hex()}-${hex()}-4${hex().slice(1)}-${hex()}-${hex()}${hex()}${hex()}`;
}

export function makeLeaf(tabId: string): LayoutLeaf {
  return { id: newNodeId(), type: 'leaf', tabId };
}

export function makeBranch(orientation: SplitOrientation, children: LayoutNode[]): LayoutBranch {
  return { id: newNodeId(), type: 'branch', orientation, children, sizes: normalizeSizes(children.length) };
}

/** Sizes for a branch of `count` children: equal shares when the list does not fit, else rounded and limited. */
export function normalizeSizes(count: number, sizes?: readonly number[]): number[] {
  if (!(count > 0)) return [];
  const source = sizes && sizes.length === count ? sizes : new Array<number>(count).fill(100 / count);
  return source.map((size) => {
    const value = Number.isFinite(size) ? Math.round(size) : Math.round(100 / count);
    return Math.min(MAX_PANE_SIZE, Math.max(MIN_PANE_SIZE, value));
  });
}

export function leafTabIds(node: LayoutNode | null): string[] {
  if (!node) return [];
  if (node.type === 'leaf') return [node.tabId];
  return node.children.flatMap((child) => leafTabIds(child));
}

export function firstLeafTabId(node: LayoutNode | null): string | null {
  if (!node) return null;
  if (node.type === 'leaf') return node.tabId;
  for (const child of node.children) {
    const id = firstLeafTabId(child);
    if (id !== null) return id;
  }
  return null;
}

function containsTab(node: LayoutNode, tabId: string): boolean {
  if (node.type === 'leaf') return node.tabId === tabId;
  return node.children.some((child) => containsTab(child, tabId));
}

export interface PruneResult {
  layout: LayoutBranch | null;
  visibleTabIds: string[];
}

/**
 * Drops leaves whose tab is gone (and second showings of a tab), collapses branches
 * left with one child and removes empty ones. Nothing or a single pane means single view.
 */
export function pruneLayout(layout: LayoutNode | null, tabIds: readonly string[]): PruneResult {
  if (!layout || tabIds.length < 2) return { layout: null, visibleTabIds: [] };
  const known = new Set(tabIds);
  const seen = new Set<string>();

  const walk = (node: LayoutNode): LayoutNode | null => {
    if (node.type === 'leaf') {
      if (!known.has(node.tabId) || seen.has(node.tabId)) return null;
      seen.add(node.tabId);
      return node;
    }
    const kept: LayoutNode[] = [];
    for (const child of node.children) {
      const result = walk(child);
      if (result) kept.push(result);
    }
    if (kept.length === 0) return null;
    if (kept.length === 1) return kept[0];
    const lost = kept.length !== node.children.length;
    const changed = lost || kept.some((child, i) => child !== node.children[i]);
    const sizes = lost ? normalizeSizes(kept.length) : normalizeSizes(kept.length, node.sizes);
    if (!changed && sizes.every((s, i) => s === node.sizes[i])) return node;
    return { ...node, children: kept, sizes };
  };

  const result = walk(layout);
  if (!result || result.type === 'leaf') return { layout: null, visibleTabIds: [] };
  return { layout: result, visibleTabIds: leafTabIds(result) };
}

/** The pane showing `targetTabId` (or the first pane) shows `newTabId` instead. */
export function replaceTabInLayout(
  layout: LayoutNode,
  targetTabId: string | null | undefined,
  newTabId: string,
): LayoutNode {
  if (layout.type === 'leaf') return { ...layout, tabId: newTabId };
  const target = targetTabId ?? firstLeafTabId(layout);
  if (target === null) return layout;
  const walk = (node: LayoutNode): LayoutNode => {
    if (node.type === 'leaf') return node.tabId === target ? { ...node, tabId: newTabId } : node;
    const index = node.children.findIndex((child) => containsTab(child, target));
    if (index < 0) return node;
    const children = node.children.slice();
    children[index] = walk(children[index]);
    return { ...node, children };
  };
  return walk(layout);
}

/** Splits the pane of `sourceTabId` (or the first pane) into that tab and `newTabId`; never flattens. */
export function splitLayout(
  layout: LayoutNode | null,
  sourceTabId: string | null | undefined,
  newTabId: string,
  orientation: SplitOrientation,
  fallbackSourceTabId?: string | null,
): LayoutNode | null {
  if (!layout) {
    const source = sourceTabId ?? fallbackSourceTabId ?? null;
    if (!source || source === newTabId) return null;
    return makeBranch(orientation, [makeLeaf(source), makeLeaf(newTabId)]);
  }
  if (layout.type === 'leaf') return makeBranch(orientation, [layout, makeLeaf(newTabId)]);
  const source = sourceTabId ?? firstLeafTabId(layout);
  if (source === null) return layout;
  const walk = (node: LayoutNode): LayoutNode => {
    if (node.type === 'leaf') {
      return node.tabId === source ? makeBranch(orientation, [node, makeLeaf(newTabId)]) : node;
    }
    const index = node.children.findIndex((child) => containsTab(child, source));
    if (index < 0) return node;
    const children = node.children.slice();
    children[index] = walk(children[index]);
    return { ...node, children };
  };
  return walk(layout);
}

export function setBranchSizes(layout: LayoutNode, branchId: string, sizes: readonly number[]): LayoutNode {
  if (layout.type === 'leaf') return layout;
  if (layout.id === branchId) return { ...layout, sizes: normalizeSizes(layout.children.length, sizes) };
  let changed = false;
  const children = layout.children.map((child) => {
    const next = setBranchSizes(child, branchId, sizes);
    if (next !== child) changed = true;
    return next;
  });
  return changed ? { ...layout, children } : layout;
}

export function flatLayout(tabIds: readonly string[], orientation: SplitOrientation): LayoutBranch | null {
  if (tabIds.length < 2) return null;
  return makeBranch(orientation, tabIds.map((id) => makeLeaf(id)));
}

export function gridLayout(tabIds: readonly string[], columns: number): LayoutNode | null {
  if (tabIds.length < 2) return null;
  const wanted = Number.isFinite(columns) ? Math.floor(columns) : 2;
  const width = Math.min(tabIds.length, Math.max(2, wanted));
  const rows: LayoutNode[] = [];
  for (let i = 0; i < tabIds.length; i += width) {
    const row = tabIds.slice(i, i + width);
    rows.push(row.length === 1 ? makeLeaf(row[0]) : makeBranch('horizontal', row.map((id) => makeLeaf(id))));
  }
  if (rows.length === 1) return rows[0].type === 'leaf' ? null : rows[0];
  return makeBranch('vertical', rows);
}

/** Indexes from the active tab outwards: start, start+1, start-1, start+2, ... */
export function nearnessOrder<T extends { id: string }>(tabs: readonly T[], activeTabId: string | null): T[] {
  if (tabs.length === 0) return [];
  const found = tabs.findIndex((tab) => tab.id === activeTabId);
  const start = found < 0 ? 0 : found;
  const order: T[] = [tabs[start]];
  for (let step = 1; order.length < tabs.length; step += 1) {
    if (start + step < tabs.length) order.push(tabs[start + step]);
    if (start - step >= 0) order.push(tabs[start - step]);
  }
  return order;
}

/**
 * Two tab titles name the same tab: equal once trimmed and lower-cased by the locale-free
 * Unicode rules. Never the UI locale's rules: under a Turkish locale "I" would lower-case to
 * a dotless i, and "BUILD" and "build" would pass as different names here while the control
 * API's selectors (A-Z folding) find both.
 */
export function titlesMatch(a: string, b: string): boolean {
  return a.trim().toLowerCase() === b.trim().toLowerCase();
}
