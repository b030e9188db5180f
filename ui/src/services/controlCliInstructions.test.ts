import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const backend = vi.hoisted(() => ({
  getControlConnectionInfo: vi.fn(),
  installControlCliHelper: vi.fn(),
  installControlMcpHelper: vi.fn(),
}));
vi.mock('../backend', () => backend);

import type { ControlConnectionDetails } from '../backend/types';
import {
  buildCliHelpCommand,
  buildCliInstructions,
  buildMcpSetupBlock,
  describeError,
  loadAutomationSetup,
  retryWithDelays,
} from './controlCliInstructions';

const connection: ControlConnectionDetails = {
  ok: true,
  baseUrl: 'http://127.0.0.1:4321',
  authToken: 't'.repeat(48),
  infoPath: '/home/u/.harrowmint/control-api.json',
  updatedAtMs: 1,
  connectedTabs: 2,
  instanceId: 'AbCd1234',
  windowLabel: 'main',
};
const cliPaths = {
  commandPath: '/home/u/.harrowmint/harrowmintctl',
  scriptPath: '/home/u/.harrowmint/harrowmintctl.mjs',
  instructionsPath: '/home/u/.harrowmint/harrowmintctl-help.txt',
};
const mcpPath = '/home/u/.harrowmint/control/harrowmint-mcp.mjs';

// An operation that fails with each of `failures` in turn, then answers `value`.
function failing<T>(failures: unknown[], value: T) {
  const queue = [...failures];
  return vi.fn(() => (queue.length ? Promise.reject(queue.shift()) : Promise.resolve(value)));
}

beforeEach(() => {
  vi.useFakeTimers();
  backend.getControlConnectionInfo.mockResolvedValue(connection);
  backend.installControlCliHelper.mockResolvedValue(cliPaths);
  backend.installControlMcpHelper.mockResolvedValue(mcpPath);
});

afterEach(() => {
  vi.useRealTimers();
  vi.resetAllMocks();
});

describe('loadAutomationSetup', () => {
  it('tries the connection at 0, 150 and 500 ms and each install at 0 and 150 ms, all at once', async () => {
    backend.getControlConnectionInfo.mockImplementation(failing(['a', 'b'], connection));
    backend.installControlCliHelper.mockImplementation(failing(['c'], cliPaths));
    backend.installControlMcpHelper.mockImplementation(failing(['d', 'e'], mcpPath));
    const loading = loadAutomationSetup();
    const calls = () => [
      backend.getControlConnectionInfo.mock.calls.length,
      backend.installControlCliHelper.mock.calls.length,
      backend.installControlMcpHelper.mock.calls.length,
    ];
    await vi.advanceTimersByTimeAsync(0);
    expect(calls()).toEqual([1, 1, 1]);
    await vi.advanceTimersByTimeAsync(149);
    expect(calls()).toEqual([1, 1, 1]);
    await vi.advanceTimersByTimeAsync(1);
    expect(calls()).toEqual([2, 2, 2]);
    await vi.advanceTimersByTimeAsync(349);
    expect(calls()).toEqual([2, 2, 2]);
    await vi.advanceTimersByTimeAsync(1);
    expect(calls()).toEqual([3, 2, 2]);
    const setup = await loading;
    expect(setup).toEqual({ connection, cliInstallInfo: cliPaths, helperPath: null, errors: ['e'] });
  });

  it('keeps each distinct message once, in the order connection, CLI, MCP', async () => {
    backend.getControlConnectionInfo.mockRejectedValue('  Could not read it (500 Internal Server Error) ');
    backend.installControlCliHelper.mockRejectedValue(new Error('Permission denied (os error 13)'));
    backend.installControlMcpHelper.mockRejectedValue({ message: 'Could not read it (500 Internal Server Error)' });
    const loading = loadAutomationSetup();
    await vi.runAllTimersAsync();
    expect(await loading).toEqual({
      connection: null,
      cliInstallInfo: null,
      helperPath: null,
      errors: ['Could not read it (500 Internal Server Error)', 'Permission denied (os error 13)'],
    });
  });

  it('reports a failure with the same text three times once, and succeeding installs not at all', async () => {
    backend.getControlConnectionInfo.mockRejectedValue(new Error('gone'));
    backend.installControlCliHelper.mockImplementation(failing([new Error('busy')], cliPaths));
    const loading = loadAutomationSetup();
    await vi.runAllTimersAsync();
    expect(await loading).toEqual({ connection: null, cliInstallInfo: cliPaths, helperPath: mcpPath, errors: ['gone'] });
    expect(backend.getControlConnectionInfo).toHaveBeenCalledTimes(3);
  });

  it('falls back to each operation’s own message for blank failures', async () => {
    backend.getControlConnectionInfo.mockRejectedValue(undefined);
    backend.installControlCliHelper.mockRejectedValue(new Error('   '));
    backend.installControlMcpHelper.mockRejectedValue(new Error(''));
    const loading = loadAutomationSetup();
    await vi.runAllTimersAsync();
    expect((await loading).errors).toEqual([
      'Could not load local automation connection info.',
      'Could not install the local automation CLI helper.',
      'Could not install the local automation MCP helper.',
    ]);
  });
});

describe('retryWithDelays and describeError', () => {
  it('fails with the last failure described, after the last delay', async () => {
    const operation = failing([new Error('first'), new Error(' last ')], 'never');
    const result = retryWithDelays(operation, [0, 10], 'fallback');
    const caught = result.catch((error: Error) => error.message);
    await vi.runAllTimersAsync();
    expect(await caught).toBe('last');
    expect(operation).toHaveBeenCalledTimes(2);
  });

  it.each([
    [new Error(' msg '), 'msg'],
    [new Error(' '), 'fb'],
    [' text ', 'text'],
    ['   ', 'fb'],
    [{ message: ' inner ' }, 'inner'],
    [{ message: 3 }, 'fb'],
    [null, 'fb'],
    [42, 'fb'],
  ])('describeError(%j)', (error, expected) => {
    expect(describeError(error, 'fb')).toBe(expected);
  });
});

describe('the texts', () => {
  it('quotes the command path for the help command', () => {
    expect(buildCliHelpCommand('/home/my user/.harrowmint/harrowmintctl')).toBe('"/home/my user/.harrowmint/harrowmintctl" -h');
  });

  it('builds the 26 instruction lines with the connection file and the MCP path given', () => {
    const text = buildCliInstructions(connection, cliPaths, 'Unavailable');
    const lines = text.split('\n');
    expect(lines).toHaveLength(26);
    expect(text.endsWith('\n')).toBe(false);
    expect(lines[5]).toBe(`"${cliPaths.commandPath}" -h`);
    expect(lines[10]).toBe('3. The helper reads ~/.harrowmint/control-api.json automatically.');
    expect(lines[16]).toBe(`"${cliPaths.commandPath}" send --tab active --text "docker ps" --enter`);
    expect(lines.slice(21)).toEqual([
      `- CLI command: ${cliPaths.commandPath}`,
      `- CLI script: ${cliPaths.scriptPath}`,
      `- Help file: ${cliPaths.instructionsPath}`,
      `- Connection file: ${connection.infoPath}`,
      '- Optional MCP helper: Unavailable',
    ]);
  });

  it('escapes the MCP path in "args" as JSON does and shows it raw on its own line', () => {
    const odd = 'C:\\Users\\a "b"\\harrowmint-mcp.mjs';
    const lines = buildMcpSetupBlock(connection, odd).split('\n');
    expect(lines).toHaveLength(43);
    expect(lines[8]).toBe('      "args": ["C:\\\\Users\\\\a \\"b\\"\\\\harrowmint-mcp.mjs"]');
    expect(JSON.parse(lines.slice(4, 12).join('\n'))).toEqual({
      mcpServers: { harrowmint: { command: 'node', args: [odd] } },
    });
    expect(lines[30]).toBe(`- MCP helper: ${odd}`);
    expect(lines.slice(14, 28)).toEqual(
      ['help', 'status', 'tabs', 'create_tab', 'rename_tab', 'open_layout', 'read', 'wait_for_text', 'wait_for_quiet', 'send', 'run', 'key', 'presets', 'preset_run'].map((n) => `- ${n}`),
    );
    expect(lines.slice(31, 35)).toEqual([
      '- Control base URL: http://127.0.0.1:4321',
      `- Connection file: ${connection.infoPath}`,
      '- Process instance id: AbCd1234',
      '- Window label: main',
    ]);
  });

  it('shows unknown and main for a connection without instance id and window label', () => {
    const lines = buildMcpSetupBlock({ baseUrl: connection.baseUrl, infoPath: connection.infoPath }, mcpPath).split('\n');
    expect(lines[33]).toBe('- Process instance id: unknown');
    expect(lines[34]).toBe('- Window label: main');
    expect(lines[42]).toBe('- Node.js must be available on PATH for this helper script');
  });
});
