// Shapes of the values that native commands take and give back.

export interface ShellOption {
  label: string;
  command: string;
}

export interface ShellInfo {
  defaultShell: string;
  availableShells: ShellOption[];
  wslAvailable: boolean;
  platform: string;
}

/** A shell just spawned: it runs, or it ended with its exit status or signal and its last output. */
export type ShellStartState =
  | { state: 'running' }
  | { state: 'exited'; exitCode: number | null; signal: number | null; output: string };

export interface ControlTabSyncItem {
  tabId: string;
  ptyId: number;
  title: string;
  shell: string;
}

export interface ControlSyncPayload {
  tabs: ControlTabSyncItem[];
  activeTabId: string | null;
}

export interface ControlConnectionDetails {
  ok: boolean;
  baseUrl: string;
  authToken: string;
  infoPath: string;
  updatedAtMs: number;
  connectedTabs: number;
  instanceId: string;
  windowLabel: string;
}

export interface ControlCliHelperPaths {
  commandPath: string;
  scriptPath: string;
  instructionsPath: string;
}

export interface AssistantCompletionRequest {
  endpoint: string;
  apiKey: string;
  model: string;
  provider: string;
  systemPrompt: string;
  userPrompt: string;
  temperature?: number | null;
  referenceImageDataUrl?: string | null;
  referenceImageMimeType?: string | null;
  referenceImageName?: string | null;
}

export interface AssistantCompletionResult {
  content: string;
  model: string;
}

export interface AssistantModelsRequest {
  endpoint: string;
  apiKey: string;
  provider: string;
}

export interface AssistantModelsResult {
  endpoint: string;
  models: string[];
}

export type DebugLogLevel = 'debug' | 'info' | 'warn' | 'error';
