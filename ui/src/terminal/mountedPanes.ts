// The controllers of the mounted panes by tab id, for diagnostics and tests. Kept apart
// from the pane so reading it never loads the terminal emulator.

import type { PaneController } from './paneController';

const mounted = new Map<string, PaneController>();

export function mountedPaneControllers(): ReadonlyMap<string, PaneController> {
  return mounted;
}

export function trackMountedPane(tabId: string, controller: PaneController): () => void {
  mounted.set(tabId, controller);
  return () => {
    if (mounted.get(tabId) === controller) mounted.delete(tabId);
  };
}
