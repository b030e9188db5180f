// Typing a saved secret into the active terminal: one raw write (never the paste path, so no
// bracketed-paste markers reach a password prompt), kept out of the tab's last input so the
// control records, and the scripts and agents that read them, never see it.

import { track } from '../reporting/usage';
import { useWorkspaceStore } from '../stores/workspaceStore';
import { lockIfExpired, SURFACE, useSecretVaultStore } from './secretVaultStore';
import type { SecretVaultEntry } from './vaultRecord';

/** The text a paste writes: the secret exactly as saved, and a carriage return when the entry asks for Enter. */
export function secretKeystrokes(entry: Pick<SecretVaultEntry, 'secret' | 'sendEnter'>): string {
  return entry.sendEnter ? `${entry.secret}\r` : entry.secret;
}

/**
 * Types the entry into the active tab and answers whether it did. Past the auto-lock time the
 * vault locks instead; without an active tab or the entry nothing happens. A refused write
 * (a display tab, a closed terminal) rejects with its message.
 */
export async function pasteSecret(entryId: string): Promise<boolean> {
  if (lockIfExpired()) return false;
  const vault = useSecretVaultStore.getState();
  if (vault.status !== 'unlocked') return false;
  const entry = vault.entries.find((e) => e.id === entryId);
  const { activeTabId, writeToTab } = useWorkspaceStore.getState();
  if (!entry || !activeTabId) return false;
  await writeToTab(activeTabId, secretKeystrokes(entry), { recordInput: false });
  track('secret_pasted', { surface: SURFACE, success: true, mode: entry.sendEnter ? 'run' : 'type-only' });
  return true;
}
