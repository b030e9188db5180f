// Pressing an action's button: a review first when the rules ask for one, then the write,
// which the main window does in the tab the reply was about (never in a tab switched to
// since). Agent mode hooks in around each write (`setActionWriteHooks`).

import { create } from 'zustand';
import { showNotification } from '../reporting/notifications';
import { errorMessage } from '../services/errors';
import { track } from '../reporting/usage';
import { useConfigStore } from '../stores/configStore';
import { actionInputBytes, actionRequiresApproval, type AssistantAction } from './actions';
import { mirroredTarget } from './mirror';
import { sendWindowBridgeRequest, type WriteCommandPayload } from './windowBridge';

export const SURFACE = 'assistant-window';

export type SendMode = 'run' | 'type-only';

export interface ActionTarget {
  tabId: string | null;
  ptyId: number | null;
}

export interface ActionWriteHooks {
  /** Before the write: answers a marker of the tab's output (agent mode reads what came after it). */
  beforeWrite(action: AssistantAction, target: ActionTarget): unknown;
  /** After a written "run": the agent loop takes the action and its marker. */
  afterWrite(action: AssistantAction, target: ActionTarget, marker: unknown, mode: SendMode): void;
  /** The write was refused or failed. */
  writeFailed?(action: AssistantAction, target: ActionTarget, error: unknown): void;
}

const noHooks: ActionWriteHooks = { beforeWrite: () => null, afterWrite: () => {} };
let hooks: ActionWriteHooks = noHooks;

export function setActionWriteHooks(next: ActionWriteHooks | null): void {
  hooks = next ?? noHooks;
}

/** How the write reaches the main window; tests hand in their own. */
let writer: (payload: WriteCommandPayload) => Promise<unknown> = (payload) =>
  sendWindowBridgeRequest('assistant:write-command', payload);

export function setActionWriter(next: ((payload: WriteCommandPayload) => Promise<unknown>) | null): void {
  writer = next ?? ((payload) => sendWindowBridgeRequest('assistant:write-command', payload));
}

export interface ReviewState {
  reviewing: { action: AssistantAction; target: ActionTarget } | null;
  fullPermissionsDialogOpen: boolean;
  openReview(action: AssistantAction, target: ActionTarget): void;
  closeReview(): void;
  setFullPermissionsDialogOpen(open: boolean): void;
}

export const useActionReviewStore = create<ReviewState>()((set) => ({
  reviewing: null,
  fullPermissionsDialogOpen: false,
  openReview: (action, target) => set({ reviewing: { action, target } }),
  closeReview: () => set({ reviewing: null }),
  setFullPermissionsDialogOpen: (fullPermissionsDialogOpen) => set({ fullPermissionsDialogOpen }),
}));

function fullPermissionsMode(): boolean {
  return useConfigStore.getState().config.assistant.fullPermissionsMode === true;
}

/** The target of an action: the tab its reply was about, else the mirrored active tab. */
function resolveTarget(target: ActionTarget | null | undefined): ActionTarget | null {
  if (target && target.tabId) return target;
  const active = mirroredTarget();
  return active ? { tabId: active.tabId, ptyId: active.ptyId } : null;
}

export function activateAction(action: AssistantAction, target?: ActionTarget | null): Promise<void> {
  if (actionRequiresApproval(action, fullPermissionsMode())) {
    track('ai_command_review_opened', { surface: SURFACE });
    useActionReviewStore.getState().openReview(action, target ?? { tabId: null, ptyId: null });
    return Promise.resolve();
  }
  const mode: SendMode = action.kind === 'command' && !action.sendEnter ? 'type-only' : 'run';
  return sendAction(action, mode, target);
}

export async function sendAction(action: AssistantAction, mode: SendMode, target?: ActionTarget | null): Promise<void> {
  const resolved = resolveTarget(target);
  if (!resolved) return;
  const effective: AssistantAction = action.kind === 'command' && mode === 'type-only' ? { ...action, sendEnter: false } : action;
  const bytes = actionInputBytes(effective);
  if (bytes === null) {
    showNotification({ color: 'red', message: 'That AI Help action did not include runnable terminal input.' });
    return;
  }
  // The marker is taken before the write starts, so nothing the write causes comes before it.
  let marker: unknown = null;
  try {
    marker = await hooks.beforeWrite(effective, resolved);
  } catch {
    marker = null;
  }
  const isCommand = effective.kind === 'command';
  const sendEnter = isCommand && effective.sendEnter === true;
  try {
    await writer({
      command: sendEnter ? bytes.slice(0, -1) : bytes,
      sendEnter,
      tabId: resolved.tabId,
      ptyId: resolved.ptyId,
    });
  } catch (error) {
    showNotification({ color: 'red', message: errorMessage(error, 'Could not send the AI Help action to the terminal.') });
    hooks.writeFailed?.(effective, resolved, error);
    return;
  }
  showNotification({
    color: 'blue',
    message: !isCommand ? 'Terminal control sent.' : sendEnter ? 'Command sent to the terminal.' : 'Command typed into the terminal.',
  });
  track(mode === 'type-only' ? 'ai_command_type_only' : 'ai_command_sent', { surface: SURFACE, mode, success: true });
  if (mode === 'run') hooks.afterWrite(effective, resolved, marker, mode);
}

/** The review dialog's buttons. */
export function cancelReview(): void {
  useActionReviewStore.getState().closeReview();
  track('ai_command_review_cancelled', { surface: SURFACE });
}

export function confirmReview(mode: SendMode): Promise<void> {
  const reviewing = useActionReviewStore.getState().reviewing;
  useActionReviewStore.getState().closeReview();
  if (!reviewing) return Promise.resolve();
  return sendAction(reviewing.action, mode, reviewing.target);
}

/** The "YOLO / full permissions" checkbox. */
export function setFullPermissions(enabled: boolean): void {
  const config = useConfigStore.getState();
  if (!enabled) {
    config.updateConfig({ assistant: { fullPermissionsMode: false } });
    return;
  }
  if (config.config.assistant.fullPermissionsWarningAcknowledged) {
    config.updateConfig({ assistant: { fullPermissionsMode: true } });
    return;
  }
  useActionReviewStore.getState().setFullPermissionsDialogOpen(true);
}

export function acknowledgeFullPermissions(): void {
  useConfigStore.getState().updateConfig({ assistant: { fullPermissionsMode: true, fullPermissionsWarningAcknowledged: true } });
  useActionReviewStore.getState().setFullPermissionsDialogOpen(false);
}
