// The state of an agent task: what AI Help carries from one reviewed action to the next.
// The agent keeps it; a continuation's ask options (conversation.ts) carry it back.

export type SettleOutcome = 'settled' | 'timeout';

export interface AgentTaskState {
  taskId: string;
  originalGoal: string;
  executedSteps: number;
  maxSteps: number;
  lastActionPreview: string | null;
  lastSettleOutcome: SettleOutcome | null;
  /** The tab of the task's first request: every step reads and writes this tab. */
  tabId: string;
  ptyId: number;
}
