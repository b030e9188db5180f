// The AI Help page owns no terminal: it mirrors the main window's active tab into its own
// stores (one tab, its recent output, its stall-recovery switch) and works on that mirror.

import { useTerminalSessionStore } from '../stores/terminalSessionStore';
import { useWindowBridgeStore } from '../stores/windowBridgeStore';
import { useWorkspaceStore } from '../stores/workspaceStore';
import type { AssistantPromptContext } from './prompts';
import type { TerminalContextSnapshot } from './windowBridge';

export const MIRROR_INTERVAL_MS = 900;
export const MIRROR_MIN_LINES = 400;

export const EMPTY_SNAPSHOT: TerminalContextSnapshot = Object.freeze({
  activeTabId: null,
  ptyId: null,
  tabTitle: null,
  shell: null,
  lastInput: '',
  lastInputAt: 0,
  lastOutputAt: 0,
  capturedAt: 0,
  recentOutput: '',
  idleDetectionEnabled: false,
});

export function mirrorTerminalContext(snapshot: TerminalContextSnapshot): void {
  const { activeTabId, ptyId } = snapshot;
  if (!activeTabId || ptyId === null || ptyId === undefined) {
    useWorkspaceStore.setState({ tabs: [], activeTabId: null, workspaceLayout: null, visibleTabIds: [] });
    useTerminalSessionStore.setState({ sessions: {} });
    useWindowBridgeStore.getState().replaceTabSettings({});
    return;
  }
  useWorkspaceStore.setState({
    tabs: [
      {
        id: activeTabId,
        kind: 'terminal',
        ptyId,
        title: snapshot.tabTitle || 'Terminal',
        shell: snapshot.shell || 'default',
        displayContent: null,
      },
    ],
    activeTabId,
    workspaceLayout: null,
    visibleTabIds: [],
  });
  useTerminalSessionStore.setState({
    sessions: {
      [activeTabId]: {
        outputChunks: [],
        plainTextTail: snapshot.recentOutput,
        serializedSnapshot: '',
        lastInput: snapshot.lastInput,
        lastInputAt: snapshot.lastInputAt,
        lastOutputAt: snapshot.lastOutputAt,
        lastUpdatedAt: Math.max(snapshot.capturedAt, snapshot.lastInputAt, snapshot.lastOutputAt),
      },
    },
  });
  useWindowBridgeStore.getState().replaceTabSettings({ [activeTabId]: { idleDetectionEnabled: snapshot.idleDetectionEnabled } });
}

export function currentTerminalContext(tabId: string | null, lineLimit: number): AssistantPromptContext | null {
  if (!tabId) return null;
  const tab = useWorkspaceStore.getState().tabs.find((t) => t.id === tabId);
  if (!tab) return null;
  const sessions = useTerminalSessionStore.getState();
  const record = sessions.sessions[tabId];
  return {
    tabTitle: tab.title,
    shell: tab.shell,
    lastInput: record?.lastInput ?? '',
    lastInputAt: record?.lastInputAt ?? 0,
    lastOutputAt: record?.lastOutputAt ?? 0,
    capturedAt: Date.now(),
    recentOutput: sessions.getRecentTextByLines(tabId, lineLimit),
  };
}

/** The mirrored active terminal tab: its id and PTY, or null. */
export function mirroredTarget(): { tabId: string; ptyId: number } | null {
  const { tabs, activeTabId } = useWorkspaceStore.getState();
  const tab = tabs.find((t) => t.id === activeTabId);
  return tab && tab.kind === 'terminal' ? { tabId: tab.id, ptyId: tab.ptyId } : null;
}
