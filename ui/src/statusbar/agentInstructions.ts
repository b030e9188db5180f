// "Agent Inst.": the CLI instructions for AI coding agents, built from the live connection
// details and the installed helpers, put on the system clipboard (CLIPBOARD in the app); a
// write the system refuses is reported, never shown as copied.

import { clipboard } from '../terminal/clipboard';
import { buildCliInstructions, loadAutomationSetup, type AutomationSetup } from '../services/controlCliInstructions';
import type { NotificationColor } from '../reporting/notifications';

export const AGENT_INSTRUCTIONS_FALLBACK = 'Could not copy agent instructions.';
export const MCP_HELPER_UNAVAILABLE = 'Unavailable';

export interface AgentInstructionsDeps {
  loadSetup(): Promise<AutomationSetup>;
  writeText(text: string): Promise<void>;
}

const defaultDeps: AgentInstructionsDeps = {
  loadSetup: loadAutomationSetup,
  writeText: (text) => clipboard.writeSystemText(text),
};

export type AgentInstructionsOutcome =
  | { ok: true; partial: boolean; text: string }
  | { ok: false; error: string | null };

export async function copyAgentInstructions(given: Partial<AgentInstructionsDeps> = {}): Promise<AgentInstructionsOutcome> {
  const deps = { ...defaultDeps, ...given };
  try {
    const setup = await deps.loadSetup();
    if (!setup.connection || !setup.cliInstallInfo) return { ok: false, error: setup.errors[0] ?? null };
    const text = buildCliInstructions(setup.connection, setup.cliInstallInfo, setup.helperPath || MCP_HELPER_UNAVAILABLE);
    await deps.writeText(text);
    return { ok: true, partial: setup.errors.length > 0, text };
  } catch (error) {
    const message = error instanceof Error ? error.message.trim() : typeof error === 'string' ? error.trim() : '';
    return { ok: false, error: message || null };
  }
}

/** The notification that reports an outcome; `t` translates the status bar's texts. */
export function agentInstructionsNotice(
  outcome: AgentInstructionsOutcome,
  t: (key: string) => string,
): { color: NotificationColor; message: string } {
  if (!outcome.ok) return { color: 'red', message: outcome.error ?? t('statusBar.agent.failed') };
  return outcome.partial
    ? { color: 'yellow', message: t('statusBar.agent.copiedPartly') }
    : { color: 'blue', message: t('statusBar.agent.copied') };
}
