// The one module of the UI that names native commands and their argument keys.
// Every wrapper resolves with the command's JSON result and rejects with the
// native error text, unchanged: no retries, no time-outs, no messages of its own.

import { invoke, isNativeHost } from '../bridge';
import { spawnedPtys } from './spawnedPtySet';
import type {
  AssistantCompletionRequest,
  AssistantCompletionResult,
  AssistantModelsRequest,
  AssistantModelsResult,
  ControlCliHelperPaths,
  ControlConnectionDetails,
  ControlSyncPayload,
  DebugLogLevel,
  ShellInfo,
  ShellStartState,
} from './types';

export type * from './types';

/** The host's URL opener (the system's default handler for a web address or folder). */
export const SHELL_OPEN_COMMAND = 'plugin:shell|open';

// ---- PTYs and shells ----

export function createPtyId(): Promise<number> {
  return invoke<number>('create_pty_id');
}

/** A failed spawn is remembered for the id (see `SpawnedPtySet.recordFailure`); the call still rejects. */
function noteSpawnFailure(id: number, pending: Promise<void>): Promise<void> {
  pending.catch((error: unknown) => {
    spawnedPtys.recordFailure(id, error instanceof Error ? error.message : String(error));
  });
  return pending;
}

export function spawnPty(id: number, cols: number, rows: number, cwd?: string | null): Promise<void> {
  return noteSpawnFailure(id, invoke<void>('spawn_pty', { id, cols, rows, cwd: cwd ?? null }));
}

export function spawnPtyWithShell(
  id: number,
  cols: number,
  rows: number,
  shell: string | null,
  cwd?: string | null,
): Promise<void> {
  return noteSpawnFailure(id, invoke<void>('spawn_pty_with_shell', { id, cols, rows, shell, cwd: cwd ?? null }));
}

export interface WriteToPtyOptions {
  /** false keeps the write out of the tab's last input (pastes, secrets). */
  recordInput?: boolean;
}

export function writeToPty(id: number, data: string, options: WriteToPtyOptions = {}): Promise<void> {
  return invoke<void>('write_to_pty', { id, data, recordInput: options.recordInput ?? true });
}

export function resizePty(id: number, cols: number, rows: number): Promise<void> {
  return invoke<void>('resize_pty', { id, cols, rows });
}

/** The page has taken `length` units (UTF-16 code units) of the terminal's output in. */
export function acknowledgePtyOutput(id: number, length: number): Promise<void> {
  return invoke<void>('acknowledge_pty_output', { id, length });
}

/**
 * This page shows the terminal's output (`shown`) or no longer does: while it does not, the
 * output is read on natively and kept within bounds, the page getting only its text tail
 * ("pty-tail-{id}"); shown again, it gets what the screen missed ("pty-replay-{id}").
 */
export function showPtyOutput(id: number, shown: boolean): Promise<void> {
  return invoke<void>('show_pty_output', { id, shown });
}

export function closePty(id: number): Promise<void> {
  return invoke<void>('close_pty', { id });
}

/**
 * Waits, at most `timeoutMs`, until the shell just spawned on `id` has ended (it could not run
 * what it was given, say) or shows it runs (it printed something, then nothing for a moment).
 */
export function waitForShellStart(id: number, timeoutMs: number): Promise<ShellStartState> {
  return invoke<ShellStartState>('wait_for_shell_start', { id, timeoutMs: Math.max(0, Math.round(timeoutMs)) });
}

let shellInfo: Promise<ShellInfo> | null = null;

/** Asked once per page; concurrent callers share the pending call, a failure is not kept. */
export function getShellInfo(): Promise<ShellInfo> {
  if (shellInfo) return shellInfo;
  const pending = invoke<ShellInfo>('get_shell_info');
  shellInfo = pending;
  pending.catch(() => {
    if (shellInfo === pending) shellInfo = null;
  });
  return pending;
}

/** Drops the remembered shell information (tests, page reset). */
export function forgetShellInfo(): void {
  shellInfo = null;
}

// ---- control API ----

export function syncControlState(payload: ControlSyncPayload): Promise<void> {
  return invoke<void>('sync_control_state', { payload });
}

export function resolveControlWindowRequest(
  requestId: string,
  ok: boolean,
  payload?: unknown,
  error?: string | null,
): Promise<void> {
  return invoke<void>('resolve_control_window_request', {
    requestId,
    ok,
    payload: payload === undefined ? null : payload,
    error: error ?? null,
  });
}

export function getControlConnectionInfo(): Promise<ControlConnectionDetails> {
  return invoke<ControlConnectionDetails>('get_control_connection_info');
}

export function installControlCliHelper(): Promise<ControlCliHelperPaths> {
  return invoke<ControlCliHelperPaths>('install_control_cli_helper');
}

export function installControlMcpHelper(): Promise<string> {
  return invoke<string>('install_control_mcp_helper');
}

// ---- configuration, profiles, themes, shaders, locale, menu, log, fetch ----

export function loadConfig(): Promise<string> {
  return invoke<string>('load_config');
}

export interface SaveConfigOptions {
  /** Keep the file being replaced beside it as config.json.unreadable-<ms> (it could not be read). */
  keepPrevious?: boolean;
  /** The profile the document was loaded for: refused once that profile is no longer active. */
  profile?: string | null;
}

/** Writes config.json; answers where the replaced file was kept (keepPrevious), else null. */
export function saveConfig(config: string, options: SaveConfigOptions = {}): Promise<string | null> {
  return invoke<string | null>('save_config', {
    config,
    keepPrevious: options.keepPrevious ?? false,
    profile: options.profile ?? null,
  });
}

/**
 * Hands the window's latest document to the host without writing it: should the page's own
 * write not land (a page too busy to answer its close request), the host writes it at exit.
 */
export function holdConfig(config: string, options: SaveConfigOptions = {}): Promise<null> {
  return invoke<null>('hold_config', {
    config,
    keepPrevious: options.keepPrevious ?? false,
    profile: options.profile ?? null,
  });
}

export function getConfigPathDisplay(): Promise<string> {
  return invoke<string>('get_config_path_display');
}

export function listProfiles(): Promise<string[]> {
  return invoke<string[]>('list_profiles');
}

export function getActiveProfile(): Promise<string> {
  return invoke<string>('get_active_profile');
}

export function createProfile(name: string): Promise<string> {
  return invoke<string>('create_profile', { name });
}

export function setActiveProfile(name: string): Promise<string> {
  return invoke<string>('set_active_profile', { name });
}

export function listCustomThemes(): Promise<string[]> {
  return invoke<string[]>('list_custom_themes');
}

export function saveCustomTheme(name: string, content: string): Promise<string> {
  return invoke<string>('save_custom_theme', { name, content });
}

export function getCustomThemesPathDisplay(): Promise<string> {
  return invoke<string>('get_custom_themes_path_display');
}

export function listCustomShaders(): Promise<string[]> {
  return invoke<string[]>('list_custom_shaders');
}

export function saveCustomShader(name: string, content: string): Promise<string> {
  return invoke<string>('save_custom_shader', { name, content });
}

export function getCustomShadersPathDisplay(): Promise<string> {
  return invoke<string>('get_custom_shaders_path_display');
}

export function getSystemLocale(): Promise<string | null> {
  return invoke<string | null>('get_system_locale');
}

export function rebuildAppMenu(locale: string): Promise<void> {
  return invoke<void>('rebuild_app_menu', { locale });
}

/** The payload arrives already serialised; anything else is turned into text, absence into null. */
export function debugLogToBackend(
  level: DebugLogLevel | string,
  scope: string,
  message: string,
  payload?: unknown,
): Promise<void> {
  const text = payload === undefined || payload === null ? null : typeof payload === 'string' ? payload : String(payload);
  return invoke<void>('debug_log', { level, scope, message, payload: text });
}

/** Of the font family names, those the system cannot draw. */
export function unavailableFontFamilies(families: string[]): Promise<string[]> {
  return invoke<string[]>('unavailable_font_families', { families });
}

export function fetchTrustedUrl(url: string): Promise<string> {
  return invoke<string>('fetch_trusted_url', { url });
}

// ---- assistant ----

export function requestAssistantCompletion(request: AssistantCompletionRequest): Promise<AssistantCompletionResult> {
  return invoke<AssistantCompletionResult>('request_assistant_completion', { request });
}

export function requestAssistantCompletionStream(
  requestId: string,
  request: AssistantCompletionRequest,
): Promise<void> {
  return invoke<void>('request_assistant_completion_stream', { requestId, request });
}

export function cancelAssistantCompletionStream(requestId: string): Promise<boolean> {
  return invoke<boolean>('cancel_assistant_completion_stream', { requestId });
}

export function requestAssistantModels(request: AssistantModelsRequest): Promise<AssistantModelsResult> {
  return invoke<AssistantModelsResult>('request_assistant_models', { request });
}

// ---- outside the command table ----

/** Opens a web address with the system; in a plain browser, a new tab. */
export async function openExternalLink(url: string): Promise<void> {
  if (isNativeHost()) {
    await invoke<void>(SHELL_OPEN_COMMAND, { path: url });
    return;
  }
  window.open(url, '_blank', 'noopener,noreferrer');
}

/** The host's X selections: "clipboard" (copy and paste) and "primary" (the selected text, pasted with the middle button). */
export type ClipboardSelection = 'clipboard' | 'primary';

/** The selection's text, "" when it holds none. */
export function readClipboardText(selection: ClipboardSelection): Promise<string> {
  return invoke<string>('plugin:clipboard|read_text', { selection });
}

/** The app takes the selection with `text`; rejects when it could not. */
export function writeClipboardText(selection: ClipboardSelection, text: string): Promise<void> {
  return invoke<null>('plugin:clipboard|write_text', { selection, text }).then(() => undefined);
}
