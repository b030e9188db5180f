// Requests between windows: a window asks "main" for something and waits for the answer,
// over two events sent to one window by label: the request, and a response named after
// the request's id. The main window answers four kinds (see `mainWindowBridgeHandler`).

import { currentWindowLabel, emitTo, listen } from '../bridge';
import { useProfileStore } from '../stores/profileStore';
import { useTerminalSessionStore } from '../stores/terminalSessionStore';
import { isIdleDetectionEnabled, useWindowBridgeStore } from '../stores/windowBridgeStore';
import { useWorkspaceStore } from '../stores/workspaceStore';

export const WINDOW_BRIDGE_REQUEST_EVENT = 'harrowmint:window-bridge-request';
export const WINDOW_BRIDGE_RESPONSE_EVENT = 'harrowmint:window-bridge-response';
export const WINDOW_BRIDGE_TIMEOUT_MS = 15_000;
export const BRIDGE_TARGET = 'main';

export interface WindowBridgeRequest {
  requestId: string;
  sourceWindowLabel: string;
  kind: string;
  payload: unknown;
}

export type WindowBridgeResponse = { ok: true; payload: unknown } | { ok: false; error: string };

export interface TerminalContextSnapshot {
  activeTabId: string | null;
  ptyId: number | null;
  tabTitle: string | null;
  shell: string | null;
  lastInput: string;
  lastInputAt: number;
  lastOutputAt: number;
  capturedAt: number;
  recentOutput: string;
  idleDetectionEnabled: boolean;
}

/** The event-level calls the bridge makes; tests hand in their own. */
export interface BridgeTransport {
  listen<T>(event: string, handler: (payload: T) => void): Promise<() => void>;
  emitTo(label: string, event: string, payload: unknown): Promise<void>;
  windowLabel(): string;
}

const nativeTransport: BridgeTransport = { listen, emitTo, windowLabel: currentWindowLabel };

export function responseEventName(requestId: string): string {
  return `${WINDOW_BRIDGE_RESPONSE_EVENT}:${requestId}`;
}

function messageOf(error: unknown): string {
  if (error instanceof Error) return error.message;
  return typeof error === 'string' ? error : String(error);
}

export function sendWindowBridgeRequest<T = unknown>(
  kind: string,
  payload: unknown,
  timeoutMs: number = WINDOW_BRIDGE_TIMEOUT_MS,
  transport: BridgeTransport = nativeTransport,
): Promise<T> {
  const requestId = globalThis.crypto.randomUUID();
  return new Promise<T>((resolve, reject) => {
    let settled = false;
    let unlisten: (() => void) | null = null;
    const finish = (outcome: () => void) => {
      if (settled) return;
      settled = true;
      clearTimeout(timer);
      unlisten?.();
      unlisten = null;
      outcome();
    };
    const timer = setTimeout(
      () => finish(() => reject(new Error(`Timed out waiting for ${kind} from ${BRIDGE_TARGET}.`))),
      timeoutMs,
    );
    transport
      .listen<WindowBridgeResponse>(responseEventName(requestId), (response) => {
        finish(() => {
          if (response && response.ok === true) resolve(response.payload as T);
          else {
            const error = response && response.ok === false ? response.error : '';
            reject(new Error(error || `Bridge request failed for ${kind}.`));
          }
        });
      })
      .then((stop) => {
        if (settled) {
          stop();
          return;
        }
        unlisten = stop;
        const request: WindowBridgeRequest = { requestId, sourceWindowLabel: transport.windowLabel(), kind, payload };
        return transport.emitTo(BRIDGE_TARGET, WINDOW_BRIDGE_REQUEST_EVENT, request);
      })
      .catch((error: unknown) => finish(() => reject(error instanceof Error ? error : new Error(messageOf(error)))));
  });
}

export type WindowBridgeHandler = (request: WindowBridgeRequest) => unknown;

export function listenWindowBridgeRequests(
  handler: WindowBridgeHandler,
  transport: BridgeTransport = nativeTransport,
): Promise<() => void> {
  return transport.listen<WindowBridgeRequest>(WINDOW_BRIDGE_REQUEST_EVENT, (request) => {
    void (async () => {
      let response: WindowBridgeResponse;
      try {
        response = { ok: true, payload: (await handler(request)) ?? null };
      } catch (error) {
        response = { ok: false, error: messageOf(error) };
      }
      await transport.emitTo(request.sourceWindowLabel, responseEventName(request.requestId), response);
    })().catch(() => {
      // the asking window went away; its own timer ends its wait
    });
  });
}

/** The main window's active tab as AI Help sees it. */
export function buildTerminalContextSnapshot(maxLines: number): TerminalContextSnapshot {
  const workspace = useWorkspaceStore.getState();
  const activeTabId = workspace.activeTabId;
  const tab = workspace.tabs.find((t) => t.id === activeTabId) ?? null;
  const sessions = useTerminalSessionStore.getState();
  const record = activeTabId ? sessions.sessions[activeTabId] : undefined;
  return {
    activeTabId,
    ptyId: tab && tab.kind === 'terminal' ? tab.ptyId : null,
    tabTitle: tab ? tab.title : null,
    shell: tab ? tab.shell : null,
    lastInput: record?.lastInput ?? '',
    lastInputAt: record?.lastInputAt ?? 0,
    lastOutputAt: record?.lastOutputAt ?? 0,
    capturedAt: Date.now(),
    recentOutput: activeTabId ? sessions.getRecentTextByLines(activeTabId, maxLines) : '',
    idleDetectionEnabled: isIdleDetectionEnabled(useWindowBridgeStore.getState().tabSettings, activeTabId),
  };
}

export const TAB_GONE_MESSAGE = 'The terminal tab this AI Help reply was about is no longer open.';

export interface WriteCommandPayload {
  command: string;
  sendEnter: boolean;
  /** The tab (and its PTY) the reply was about; without them the active tab. */
  tabId?: string | null;
  ptyId?: number | null;
}

/** Writes an approved command to the tab it was meant for, never to another one. */
export async function writeCommandToTab(payload: WriteCommandPayload): Promise<void> {
  const workspace = useWorkspaceStore.getState();
  let tabId: string;
  if (payload.tabId) {
    const tab = workspace.tabs.find((t) => t.id === payload.tabId);
    if (!tab || tab.kind !== 'terminal' || (typeof payload.ptyId === 'number' && tab.ptyId !== payload.ptyId)) {
      throw new Error(TAB_GONE_MESSAGE);
    }
    tabId = tab.id;
  } else {
    if (!workspace.activeTabId) throw new Error('Open or focus a terminal tab first.');
    tabId = workspace.activeTabId;
  }
  const text = String(payload.command ?? '');
  await workspace.writeToTab(tabId, payload.sendEnter ? `${text}\r` : text);
}

function record(payload: unknown): Record<string, unknown> {
  return typeof payload === 'object' && payload !== null ? (payload as Record<string, unknown>) : {};
}

export async function mainWindowBridgeHandler(request: WindowBridgeRequest): Promise<unknown> {
  const payload = record(request.payload);
  switch (request.kind) {
    case 'assistant:get-terminal-context':
      return buildTerminalContextSnapshot(typeof payload.maxLines === 'number' ? payload.maxLines : 120);
    case 'assistant:set-idle-detection':
      useWindowBridgeStore.getState().setTabIdleDetectionEnabled(String(payload.tabId), payload.enabled === true);
      return { ok: true };
    case 'assistant:write-command':
      await writeCommandToTab({
        command: typeof payload.command === 'string' ? payload.command : '',
        sendEnter: payload.sendEnter === true,
        tabId: typeof payload.tabId === 'string' ? payload.tabId : null,
        ptyId: typeof payload.ptyId === 'number' ? payload.ptyId : null,
      });
      return { ok: true };
    case 'profiles:switch':
      return { changed: await useProfileStore.getState().switchProfile(String(payload.profile)) };
    default:
      throw new Error(`Unsupported bridge request: ${request.kind}`);
  }
}

/** The main window's entry in its handler list. */
export function installAssistantBridgeHandler(): Promise<() => void> {
  return listenWindowBridgeRequests(mainWindowBridgeHandler);
}
