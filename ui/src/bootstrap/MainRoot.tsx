// The main window's root is the workspace view (../workspace/App). Kept for code that
// still hands its terminal pane in the earlier form, one `tab` input.

import type { ComponentType } from 'react';
import { useWorkspaceStore, type WorkspaceTab } from '../stores/workspaceStore';
import { setWorkspaceTerminalPane, type TerminalPaneProps } from '../workspace/panes';

export { default } from '../workspace/App';

export type TerminalPaneComponent = ComponentType<{ tab: WorkspaceTab }>;

export function setMainTerminalPane(component: TerminalPaneComponent | null): void {
  if (!component) {
    setWorkspaceTerminalPane(null);
    return;
  }
  const Pane = component;
  const Adapted = ({ tabId }: TerminalPaneProps) => {
    const tab = useWorkspaceStore((s) => s.tabs.find((t) => t.id === tabId) ?? null);
    return tab ? <Pane tab={tab} /> : null;
  };
  setWorkspaceTerminalPane(Adapted);
}
