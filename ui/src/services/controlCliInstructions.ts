// The automation set-up texts for AI coding agents: the CLI help command, the full CLI
// instructions and the MCP configuration block, built from the connection details and the
// two helpers that the native side installs (asked again, with short retries, every time).

import { getControlConnectionInfo, installControlCliHelper, installControlMcpHelper } from '../backend';
import type { ControlCliHelperPaths, ControlConnectionDetails } from '../backend/types';
import { errorMessage } from './errors';

export interface AutomationSetup {
  connection: ControlConnectionDetails | null;
  cliInstallInfo: ControlCliHelperPaths | null;
  helperPath: string | null;
  /** Distinct messages, in the order connection, CLI, MCP. */
  errors: string[];
}

export const CONNECTION_FALLBACK = 'Could not load local automation connection info.';
export const CLI_INSTALL_FALLBACK = 'Could not install the local automation CLI helper.';
export const MCP_INSTALL_FALLBACK = 'Could not install the local automation MCP helper.';

/** Milliseconds to wait before each attempt. */
export const CONNECTION_RETRY_DELAYS = [0, 150, 350] as const;
export const INSTALL_RETRY_DELAYS = [0, 150] as const;

export const MCP_TOOL_NAMES = [
  'help',
  'status',
  'tabs',
  'create_tab',
  'rename_tab',
  'open_layout',
  'read',
  'wait_for_text',
  'wait_for_quiet',
  'send',
  'run',
  'key',
  'presets',
  'preset_run',
] as const;

/** The trimmed message of an error, a text or an object's `message`; else `fallback`. */
export function describeError(error: unknown, fallback: string): string {
  return errorMessage(error, fallback).trim() || fallback;
}

function wait(ms: number): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

/** Runs `operation` after each delay in turn until it succeeds; fails with the last failure's message. */
export async function retryWithDelays<T>(
  operation: () => Promise<T>,
  delays: readonly number[],
  fallback: string,
): Promise<T> {
  let last: unknown = undefined;
  for (const delay of delays) {
    if (delay > 0) await wait(delay);
    try {
      return await operation();
    } catch (error) {
      last = error;
    }
  }
  throw new Error(describeError(last, fallback));
}

/** Never fails: what could not be had is null, with its message in `errors`. */
export async function loadAutomationSetup(): Promise<AutomationSetup> {
  const attempts = [
    [retryWithDelays(getControlConnectionInfo, CONNECTION_RETRY_DELAYS, CONNECTION_FALLBACK), CONNECTION_FALLBACK],
    [retryWithDelays(installControlCliHelper, INSTALL_RETRY_DELAYS, CLI_INSTALL_FALLBACK), CLI_INSTALL_FALLBACK],
    [retryWithDelays(installControlMcpHelper, INSTALL_RETRY_DELAYS, MCP_INSTALL_FALLBACK), MCP_INSTALL_FALLBACK],
  ] as const;
  const settled = await Promise.allSettled(attempts.map(([attempt]) => attempt));
  const errors: string[] = [];
  const value = <T>(index: number): T | null => {
    const outcome = settled[index];
    if (outcome.status === 'fulfilled') return outcome.value as T;
    const message = describeError(outcome.reason, attempts[index][1]);
    if (!errors.includes(message)) errors.push(message);
    return null;
  };
  const connection = value<ControlConnectionDetails>(0);
  const cliInstallInfo = value<ControlCliHelperPaths>(1);
  const helperPath = value<string>(2);
  return { connection, cliInstallInfo, helperPath, errors };
}

/** The command an agent should start with: the quoted path and " -h". */
export function buildCliHelpCommand(commandPath: string): string {
  return `"${commandPath}" -h`;
}

export function buildCliInstructions(
  connection: Pick<ControlConnectionDetails, 'infoPath'>,
  paths: ControlCliHelperPaths,
  mcpHelperPath: string,
): string {
  const command = `"${paths.commandPath}"`;
  return [
    'Harrowmint local control CLI',
    '',
    'Use this exact command path for agents. Do not start with MCP.',
    '',
    'Start with:',
    buildCliHelpCommand(paths.commandPath),
    '',
    'Rules:',
    '1. Harrowmint must already be running.',
    '2. Use the installed helper under ~/.harrowmint, not a repo-relative script path.',
    '3. The helper reads ~/.harrowmint/control-api.json automatically.',
    '4. If the command says the connection file is stale, restart Harrowmint and rerun the same command.',
    '',
    'Useful commands:',
    `${command} tabs`,
    `${command} read --tab active --lines 120`,
    `${command} send --tab active --text "docker ps" --enter`,
    `${command} wait-for-quiet --tab active --quiet-ms 1500`,
    `${command} run --tab active --text "git status"`,
    '',
    'Installed files:',
    `- CLI command: ${paths.commandPath}`,
    `- CLI script: ${paths.scriptPath}`,
    `- Help file: ${paths.instructionsPath}`,
    `- Connection file: ${connection.infoPath}`,
    `- Optional MCP helper: ${mcpHelperPath}`,
  ].join('\n');
}

function textOr(value: unknown, fallback: string): string {
  return typeof value === 'string' && value !== '' ? value : fallback;
}

export function buildMcpSetupBlock(
  connection: Pick<ControlConnectionDetails, 'baseUrl' | 'infoPath'> &
    Partial<Pick<ControlConnectionDetails, 'instanceId' | 'windowLabel'>>,
  mcpHelperPath: string,
): string {
  return [
    'Harrowmint MCP setup',
    '',
    'Paste this into your AI agent MCP config, or save it into a local harrowmint MCP setup note.',
    '',
    '{',
    '  "mcpServers": {',
    '    "harrowmint": {',
    '      "command": "node",',
    `      "args": [${JSON.stringify(mcpHelperPath)}]`,
    '    }',
    '  }',
    '}',
    '',
    'What this MCP server exposes:',
    ...MCP_TOOL_NAMES.map((name) => `- ${name}`),
    '',
    'Runtime details:',
    `- MCP helper: ${mcpHelperPath}`,
    `- Control base URL: ${connection.baseUrl}`,
    `- Connection file: ${connection.infoPath}`,
    `- Process instance id: ${textOr(connection.instanceId, 'unknown')}`,
    `- Window label: ${textOr(connection.windowLabel, 'main')}`,
    '',
    'Notes:',
    '- local loopback control only',
    '- active selector means the focused tab',
    "- tabs can be targeted by pty id, tab uuid, tab title, or 'active'",
    '- windowLabel identifies the Harrowmint webview window the agent is talking to',
    '- the helper reads ~/.harrowmint/control-api.json automatically on each request',
    '- Node.js must be available on PATH for this helper script',
  ].join('\n');
}
