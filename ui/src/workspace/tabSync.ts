// Reports the workspace's terminal tabs to the native side, which lists them in the
// control API: once at start and after every change of the tabs or the active tab.

import { syncControlState, type ControlSyncPayload } from '../backend';
import { logError } from '../reporting/logger';
import { useWorkspaceStore, type WorkspaceTab } from '../stores/workspaceStore';

/** Terminal tabs in tab order; the active tab when it is one of them, else the first. */
export function buildControlSyncPayload(tabs: readonly WorkspaceTab[], activeTabId: string | null): ControlSyncPayload {
  const terminals = tabs.filter((tab) => tab.kind === 'terminal');
  const items = terminals.map((tab) => ({ tabId: tab.id, ptyId: tab.ptyId, title: tab.title, shell: tab.shell }));
  const active = terminals.find((tab) => tab.id === activeTabId) ?? terminals[0] ?? null;
  return { tabs: items, activeTabId: active ? active.id : null };
}

export type SyncSender = (payload: ControlSyncPayload) => Promise<void>;

/** Sends now and on every later change; failures are logged and not retried. Answers the stop. */
export function startTabSync(send: SyncSender = syncControlState): () => void {
  const push = () => {
    const { tabs, activeTabId } = useWorkspaceStore.getState();
    send(buildControlSyncPayload(tabs, activeTabId)).catch((error: unknown) => {
      logError('control', 'Failed to sync control API tab state', { error: error instanceof Error ? error.message : String(error) });
    });
  };
  push();
  return useWorkspaceStore.subscribe((state, previous) => {
    if (state.tabs !== previous.tabs || state.activeTabId !== previous.activeTabId) push();
  });
}
