// The main window's side of the control API's bridge: the native side asks this window to
// create, rename or arrange tabs ("harrowmint:control-bridge-request"); the work is done in
// the workspace store and every request is answered exactly once with
// `resolveControlWindowRequest`.
//
// An answer goes back only once the native side knows the change (a tab sync holding it was
// answered) and, for new tabs, once their shells run, so a script may type into a tab by its
// new name right after the answer. That wait is bounded; a shell that fails to start, or ends
// at once because what it was given is no program it can run, turns the request into a failure
// naming the tab, and a created tab without a shell is removed.

import { listen } from '../bridge';
import { resolveControlWindowRequest, syncControlState, waitForShellStart } from '../backend';
import type { ControlSyncPayload, ControlTabSyncItem, ShellStartState } from '../backend';
import { logDebug, logError } from '../reporting/logger';
import { spawnedPtys, waitForShells, type ShellStartOutcome } from '../backend/spawnedPtySet';
import { useWorkspaceStore, type ArrangeLayout, type WorkspaceState, type WorkspaceTab } from '../stores/workspaceStore';
import { titlesMatch } from '../stores/layoutTree';
import { sendLayoutSync } from '../terminal/layoutSync';
import { buildControlSyncPayload } from './tabSync';

export const CONTROL_BRIDGE_EVENT = 'harrowmint:control-bridge-request';
/** How long an answer waits for the native tab sync and the new tabs' shells. */
export const SETTLE_TIMEOUT_MS = 5_000;
/**
 * How long, within that, a new shell is watched after it started: one that could not run what it
 * was given ends at once, with the status of a command not found or not executable.
 */
export const SHELL_START_WATCH_MS = 2_000;
const UNRUNNABLE_EXIT_CODES = [126, 127];
const SCOPE = 'control';

export interface ControlBridgeRequest {
  requestId: string;
  kind: string;
  payload: Record<string, unknown>;
}

export interface ControlOpenLayoutAnswer {
  layout: ArrangeLayout;
  columns: number;
  activeTabId: string | null;
  visibleTabIds: string[];
  tabs: ControlTabSyncItem[];
}

/** What the handler works with; the defaults are the real store and backend. */
export interface ControlBridgeDeps {
  workspace(): WorkspaceState;
  resolve(requestId: string, ok: boolean, payload: unknown, error: string | null): Promise<void>;
  syncControlState(payload: ControlSyncPayload): Promise<void>;
  waitForShells(ptyIds: number[], timeoutMs: number): Promise<ShellStartOutcome>;
  waitForShellStart(ptyId: number, timeoutMs: number): Promise<ShellStartState>;
  sendLayoutSync(reason: string): void;
  settleTimeoutMs: number;
}

export const defaultControlBridgeDeps: ControlBridgeDeps = {
  workspace: () => useWorkspaceStore.getState(),
  resolve: (requestId, ok, payload, error) => resolveControlWindowRequest(requestId, ok, payload, error),
  syncControlState: (payload) => syncControlState(payload),
  waitForShells: (ptyIds, timeoutMs) => waitForShells(spawnedPtys, ptyIds, timeoutMs),
  waitForShellStart: (ptyId, timeoutMs) => waitForShellStart(ptyId, timeoutMs),
  sendLayoutSync: (reason) => sendLayoutSync(reason),
  settleTimeoutMs: SETTLE_TIMEOUT_MS,
};

function syncItem(tab: WorkspaceTab): ControlTabSyncItem {
  return { tabId: tab.id, ptyId: tab.ptyId, title: tab.title, shell: tab.shell };
}

function errorText(error: unknown): string {
  if (error instanceof Error) return error.message;
  if (typeof error === 'object' && error !== null && typeof (error as { message?: unknown }).message === 'string') {
    return (error as { message: string }).message;
  }
  return String(error);
}

/** What a terminal printed, as a line of a message: escape sequences and carriage returns gone, the end kept. */
function printedText(output: string): string {
  const text = output
    .replace(/\x1b\[[0-9;?]*[ -\/]*[@-~]/g, '')
    .replace(/\x1b\][^\x07\x1b]*(\x07|\x1b\\)/g, '')
    .replace(/\r\n?/g, '\n')
    .replace(/[\x00-\x08\x0b-\x1f\x7f]/g, '')
    .trim();
  return text.length > 600 ? `…${text.slice(-600)}` : text;
}

function duplicateName(name: string): Error {
  return new Error(`A tab named '${name}' already exists. Use unique names so CLI selectors stay reliable.`);
}

function textOrUndefined(value: unknown): string | undefined {
  return typeof value === 'string' ? value : undefined;
}

function trimmedName(value: unknown): string {
  const name = typeof value === 'string' ? value.trim() : '';
  if (!name) throw new Error('Tab name is required.');
  return name;
}

function isLayout(value: unknown): value is ArrangeLayout {
  return value === 'horizontal' || value === 'vertical' || value === 'grid';
}

/** Reads the event's payload; null when it carries no request id to answer. */
export function readControlBridgeRequest(value: unknown): ControlBridgeRequest | null {
  if (typeof value !== 'object' || value === null) return null;
  const { requestId, kind, payload } = value as Record<string, unknown>;
  if (typeof requestId !== 'string' || !requestId) return null;
  return {
    requestId,
    kind: typeof kind === 'string' ? kind : String(kind),
    payload: typeof payload === 'object' && payload !== null && !Array.isArray(payload) ? (payload as Record<string, unknown>) : {},
  };
}

class ControlBridgeWork {
  constructor(private readonly deps: ControlBridgeDeps) {}

  private get store(): WorkspaceState {
    return this.deps.workspace();
  }

  private tab(tabId: string): WorkspaceTab | undefined {
    return this.store.tabs.find((tab) => tab.id === tabId);
  }

  /**
   * Waits until the native side holds the workspace as it is now and the shells of `created`
   * run. Created tabs whose shell failed to start are removed, and the request fails.
   */
  private async settle(created: readonly string[]): Promise<void> {
    const state = this.store;
    const shown = state.workspaceLayout ? new Set(state.visibleTabIds) : null;
    // Only mounted panes start shells: in a split, the tabs outside the layout wait to be shown.
    const waiting = created
      .map((id) => state.tabs.find((tab) => tab.id === id))
      .filter((tab): tab is WorkspaceTab => !!tab && tab.kind === 'terminal' && (!shown || shown.has(tab.id)));
    const deadline = Date.now() + this.deps.settleTimeoutMs;
    let timer: ReturnType<typeof setTimeout> | null = null;
    const expired = new Promise<'expired'>((resolve) => {
      timer = setTimeout(() => resolve('expired'), this.deps.settleTimeoutMs);
    });
    try {
      const synced = this.deps.syncControlState(buildControlSyncPayload(state.tabs, state.activeTabId)).then(
        () => 'synced' as const,
        (error: unknown) => {
          throw new Error(`Failed to sync control API tab state: ${errorText(error)}`);
        },
      );
      if ((await Promise.race([synced, expired])) === 'expired') {
        throw new Error('The control API did not take the new tab state in time.');
      }
      if (waiting.length === 0) return;
      const outcome = await this.deps.waitForShells(
        waiting.map((tab) => tab.ptyId),
        Math.max(0, deadline - Date.now()),
      );
      const failed = waiting.filter((tab) => outcome.failed.some((f) => f.ptyId === tab.ptyId));
      if (failed.length > 0) {
        // A tab whose shell never started is of no use to anyone: it goes, at once.
        for (const tab of failed) this.store.discardTab(tab.id);
        const error = outcome.failed.find((f) => f.ptyId === failed[0].ptyId)?.error ?? '';
        throw new Error(`The shell of tab '${failed[0].title}' could not start: ${error}`);
      }
      const late = waiting.find((tab) => outcome.pending.includes(tab.ptyId));
      if (late) {
        throw new Error(`The shell of tab '${late.title}' did not start within ${this.deps.settleTimeoutMs / 1000} seconds.`);
      }
      await this.refuseUnrunnableShells(waiting, deadline);
    } finally {
      if (timer !== null) clearTimeout(timer);
    }
  }

  /**
   * Watches the new shells for a moment: one that ended with the status of a command not found
   * or not executable (a shell text naming no program) fails the request with what it printed,
   * and its tab goes at once. A watch that fails (the tab was closed meanwhile) is no verdict.
   */
  private async refuseUnrunnableShells(tabs: readonly WorkspaceTab[], deadline: number): Promise<void> {
    const limit = Math.min(SHELL_START_WATCH_MS, Math.max(0, deadline - Date.now()));
    const states = await Promise.all(
      tabs.map((tab) => this.deps.waitForShellStart(tab.ptyId, limit).catch((): ShellStartState => ({ state: 'running' }))),
    );
    const ended: Array<{ tab: WorkspaceTab; code: number; output: string }> = [];
    tabs.forEach((tab, i) => {
      const state = states[i];
      if (state.state === 'exited' && state.exitCode !== null && UNRUNNABLE_EXIT_CODES.includes(state.exitCode)) {
        ended.push({ tab, code: state.exitCode, output: state.output });
      }
    });
    if (ended.length === 0) return;
    for (const { tab } of ended) this.store.discardTab(tab.id);
    const { tab, code, output } = ended[0];
    const printed = printedText(output);
    throw new Error(`The shell of tab '${tab.title}' could not start: it exited with status ${code}.${printed ? ` ${printed}` : ''}`);
  }

  async createTab(payload: Record<string, unknown>): Promise<ControlTabSyncItem> {
    const name = trimmedName(payload.name);
    if (this.store.tabs.some((tab) => titlesMatch(tab.title, name))) throw duplicateName(name);
    const tabId = await this.store.addNamedTab(name, textOrUndefined(payload.shell), textOrUndefined(payload.cwd));
    if (!this.tab(tabId)) throw new Error('Created tab could not be found.');
    this.deps.sendLayoutSync('control bridge created named tab');
    await this.settle([tabId]);
    const tab = this.tab(tabId);
    if (!tab) throw new Error('Created tab could not be found.');
    return syncItem(tab);
  }

  async renameTab(payload: Record<string, unknown>): Promise<ControlTabSyncItem> {
    const name = trimmedName(payload.name);
    const tabId = typeof payload.tabId === 'string' ? payload.tabId : '';
    if (!this.tab(tabId)) throw new Error('Target tab was not found.');
    if (this.store.tabs.some((tab) => tab.id !== tabId && titlesMatch(tab.title, name))) throw duplicateName(name);
    this.store.updateTabTitle(tabId, name);
    this.deps.sendLayoutSync('control bridge renamed tab');
    await this.settle([]);
    const tab = this.tab(tabId);
    if (!tab) throw new Error('Target tab was not found.');
    return syncItem(tab);
  }

  async openLayout(payload: Record<string, unknown>): Promise<ControlOpenLayoutAnswer> {
    const given = Array.isArray(payload.names) ? payload.names : [];
    const names = given.map((n) => (typeof n === 'string' ? n.trim() : '')).filter((n) => n.length > 0);
    if (names.length < 2) throw new Error('open-layout requires at least two non-empty tab names.');
    for (let i = 0; i < names.length; i += 1) {
      for (let j = i + 1; j < names.length; j += 1) {
        if (titlesMatch(names[i], names[j])) throw new Error('open-layout requires unique tab names so selectors stay reliable.');
      }
    }
    const taken = names.find((name) => this.store.tabs.some((tab) => titlesMatch(tab.title, name)));
    if (taken !== undefined) throw duplicateName(taken);
    if (!isLayout(payload.layout)) throw new Error(`Unsupported open-layout kind: ${String(payload.layout)}`);
    const layout = payload.layout;
    const columns =
      typeof payload.columns === 'number' && Number.isFinite(payload.columns) ? payload.columns : 2;
    const shell = textOrUndefined(payload.shell);
    const cwd = textOrUndefined(payload.cwd);

    // One after another, so terminal numbers and tab order follow the names.
    const ids: string[] = [];
    for (const name of names) ids.push(await this.store.addNamedTab(name, shell, cwd));
    if (!this.store.arrangeTabIds(ids, layout, columns)) throw new Error('Failed to arrange the requested layout.');
    this.deps.sendLayoutSync('control bridge opened named layout');
    await this.settle(ids);
    const state = this.store;
    return {
      layout,
      columns,
      activeTabId: state.activeTabId,
      visibleTabIds: [...state.visibleTabIds],
      tabs: ids.map((id) => state.tabs.find((tab) => tab.id === id)).filter((t): t is WorkspaceTab => !!t).map(syncItem),
    };
  }
}

/**
 * Performs one request and answers it. A success the native side refuses (the request is no
 * longer pending) is answered once more as a failure with that refusal; when that fails as
 * well, the returned promise rejects.
 */
export async function handleControlBridgeRequest(
  request: ControlBridgeRequest,
  deps: ControlBridgeDeps = defaultControlBridgeDeps,
): Promise<void> {
  const work = new ControlBridgeWork(deps);
  let answer: unknown;
  try {
    switch (request.kind) {
      case 'control:create-tab':
        answer = await work.createTab(request.payload);
        break;
      case 'control:rename-tab':
        answer = await work.renameTab(request.payload);
        break;
      case 'control:open-layout':
        answer = await work.openLayout(request.payload);
        break;
      default:
        throw new Error(`Unsupported control bridge request: ${request.kind}`);
    }
  } catch (error) {
    const message = errorText(error);
    logDebug(SCOPE, 'Control bridge request failed', { kind: request.kind, error: message });
    await deps.resolve(request.requestId, false, null, message);
    return;
  }
  try {
    await deps.resolve(request.requestId, true, answer, null);
  } catch (refusal) {
    logError(SCOPE, 'Control bridge answer was refused', { kind: request.kind, error: errorText(refusal) });
    await deps.resolve(request.requestId, false, null, errorText(refusal));
  }
}

/** Listens for bridge requests in this (the main) window; resolves to the function that stops it. */
export function installControlBridgeHandler(deps: ControlBridgeDeps = defaultControlBridgeDeps): Promise<() => void> {
  return listen<unknown>(CONTROL_BRIDGE_EVENT, (payload) => {
    const request = readControlBridgeRequest(payload);
    if (!request) {
      logError(SCOPE, 'Ignored a control bridge request without a request id');
      return;
    }
    // Each request on its own: a slow one never holds back the next. A rejection here (an
    // answer that could not be delivered at all) reaches the window's unhandled-rejection log.
    void handleControlBridgeRequest(request, deps);
  });
}
