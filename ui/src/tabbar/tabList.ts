// Small rules of the tab list and the arrange controls.

import type { WorkspaceTab } from '../stores/workspaceStore';
import { MAX_SPLIT_PANES } from '../stores/layoutTree';

/** The tab's title, or null when it has none (shown as "Tab {{number}}"). */
export function tabTitle(tab: Pick<WorkspaceTab, 'title'>): string | null {
  return tab.title.trim() ? tab.title : null;
}

/** The pane counts the left/right and top/bottom menus offer: 2 to min(tabs, 10). */
export function arrangeCounts(tabCount: number): number[] {
  const last = Math.min(tabCount, MAX_SPLIT_PANES);
  const counts: number[] = [];
  for (let count = 2; count <= last; count += 1) counts.push(count);
  return counts;
}
