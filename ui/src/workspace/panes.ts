// The views the workspace mounts for its tabs: the terminal pane for terminal tabs and
// the display view for display tabs.

import type { ComponentType } from 'react';
import { TerminalPane, type TerminalPaneProps } from '../terminal/TerminalPane';

export type { TerminalPaneProps };

export type TerminalPaneComponent = ComponentType<TerminalPaneProps>;

let terminalPane: TerminalPaneComponent | null = TerminalPane;

/** Sets the terminal pane the workspace mounts (tests pass their own). */
export function setWorkspaceTerminalPane(component: TerminalPaneComponent | null): void {
  terminalPane = component;
}

export function workspaceTerminalPane(): TerminalPaneComponent | null {
  return terminalPane;
}
