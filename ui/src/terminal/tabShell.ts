// Starting a terminal tab's shell: the configured one by name, else the user's default,
// in the tab's folder when it has one.

import { spawnPty, spawnPtyWithShell } from '../backend';
import { DEFAULT_SHELL, type WorkspaceTab } from '../stores/workspaceStore';

export function spawnTabShell(tab: Pick<WorkspaceTab, 'ptyId' | 'shell' | 'cwd'>, cols: number, rows: number): Promise<void> {
  const cwd = tab.cwd ?? null;
  if (tab.shell && tab.shell !== DEFAULT_SHELL) return spawnPtyWithShell(tab.ptyId, cols, rows, tab.shell, cwd);
  return spawnPty(tab.ptyId, cols, rows, cwd);
}
