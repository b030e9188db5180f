import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const bridge = vi.hoisted(() => ({
  invoke: vi.fn(),
  isNativeHost: vi.fn(() => true),
}));

vi.mock('../bridge', () => ({
  invoke: bridge.invoke,
  isNativeHost: bridge.isNativeHost,
  listen: vi.fn(),
  emit: vi.fn(),
  emitTo: vi.fn(),
  currentWindowLabel: () => 'main',
}));

import * as backend from './index';

const shellInfo = {
  defaultShell: '/bin/bash',
  availableShells: [{ label: 'bash', command: '/bin/bash' }],
  wslAvailable: false,
  platform: 'linux',
};

beforeEach(() => {
  bridge.invoke.mockReset();
  bridge.invoke.mockResolvedValue(null);
  bridge.isNativeHost.mockReset();
  bridge.isNativeHost.mockReturnValue(true);
  backend.forgetShellInfo();
});

afterEach(() => {
  backend.forgetShellInfo();
});

describe('command names and argument keys', () => {
  const request = {
    endpoint: 'https://x/v1/chat/completions',
    apiKey: 'k',
    model: 'm',
    provider: 'custom',
    systemPrompt: 's',
    userPrompt: 'u',
  };
  const cases: Array<[string, () => Promise<unknown>, string, Record<string, unknown> | undefined]> = [
    ['createPtyId', () => backend.createPtyId(), 'create_pty_id', undefined],
    ['spawnPty', () => backend.spawnPty(3, 120, 30), 'spawn_pty', { id: 3, cols: 120, rows: 30, cwd: null }],
    ['spawnPty with cwd', () => backend.spawnPty(3, 80, 24, '/tmp'), 'spawn_pty', { id: 3, cols: 80, rows: 24, cwd: '/tmp' }],
    [
      'spawnPtyWithShell',
      () => backend.spawnPtyWithShell(4, 100, 40, '/bin/zsh'),
      'spawn_pty_with_shell',
      { id: 4, cols: 100, rows: 40, shell: '/bin/zsh', cwd: null },
    ],
    ['writeToPty', () => backend.writeToPty(1, 'ls\r'), 'write_to_pty', { id: 1, data: 'ls\r', recordInput: true }],
    ['waitForShellStart', () => backend.waitForShellStart(4, 1999.6), 'wait_for_shell_start', { id: 4, timeoutMs: 2000 }],
    [
      'writeToPty unrecorded',
      () => backend.writeToPty(1, 'secret', { recordInput: false }),
      'write_to_pty',
      { id: 1, data: 'secret', recordInput: false },
    ],
    ['resizePty', () => backend.resizePty(2, 90, 20), 'resize_pty', { id: 2, cols: 90, rows: 20 }],
    ['closePty', () => backend.closePty(7), 'close_pty', { id: 7 }],
    ['acknowledgePtyOutput', () => backend.acknowledgePtyOutput(3, 65536), 'acknowledge_pty_output', { id: 3, length: 65536 }],
    [
      'syncControlState',
      () => backend.syncControlState({ tabs: [], activeTabId: null }),
      'sync_control_state',
      { payload: { tabs: [], activeTabId: null } },
    ],
    ['getControlConnectionInfo', () => backend.getControlConnectionInfo(), 'get_control_connection_info', undefined],
    ['installControlCliHelper', () => backend.installControlCliHelper(), 'install_control_cli_helper', undefined],
    ['installControlMcpHelper', () => backend.installControlMcpHelper(), 'install_control_mcp_helper', undefined],
    ['loadConfig', () => backend.loadConfig(), 'load_config', undefined],
    ['saveConfig', () => backend.saveConfig('{}'), 'save_config', { config: '{}', keepPrevious: false, profile: null }],
    [
      'saveConfig keeping the previous file, for a profile',
      () => backend.saveConfig('{}', { keepPrevious: true, profile: 'work' }),
      'save_config',
      { config: '{}', keepPrevious: true, profile: 'work' },
    ],
    ['holdConfig', () => backend.holdConfig('{}', { profile: 'work' }), 'hold_config', { config: '{}', keepPrevious: false, profile: 'work' }],
    ['getConfigPathDisplay', () => backend.getConfigPathDisplay(), 'get_config_path_display', undefined],
    ['listProfiles', () => backend.listProfiles(), 'list_profiles', undefined],
    ['getActiveProfile', () => backend.getActiveProfile(), 'get_active_profile', undefined],
    ['createProfile', () => backend.createProfile('work'), 'create_profile', { name: 'work' }],
    ['setActiveProfile', () => backend.setActiveProfile('work'), 'set_active_profile', { name: 'work' }],
    ['listCustomThemes', () => backend.listCustomThemes(), 'list_custom_themes', undefined],
    ['saveCustomTheme', () => backend.saveCustomTheme('t', 'c'), 'save_custom_theme', { name: 't', content: 'c' }],
    ['getCustomThemesPathDisplay', () => backend.getCustomThemesPathDisplay(), 'get_custom_themes_path_display', undefined],
    ['listCustomShaders', () => backend.listCustomShaders(), 'list_custom_shaders', undefined],
    ['saveCustomShader', () => backend.saveCustomShader('s', 'c'), 'save_custom_shader', { name: 's', content: 'c' }],
    ['getCustomShadersPathDisplay', () => backend.getCustomShadersPathDisplay(), 'get_custom_shaders_path_display', undefined],
    ['getSystemLocale', () => backend.getSystemLocale(), 'get_system_locale', undefined],
    ['rebuildAppMenu', () => backend.rebuildAppMenu('pt-BR'), 'rebuild_app_menu', { locale: 'pt-BR' }],
    ['fetchTrustedUrl', () => backend.fetchTrustedUrl('https://x/dsp/a'), 'fetch_trusted_url', { url: 'https://x/dsp/a' }],
    ['unavailableFontFamilies', () => backend.unavailableFontFamilies(['Segoe UI']), 'unavailable_font_families', { families: ['Segoe UI'] }],
    ['requestAssistantCompletion', () => backend.requestAssistantCompletion(request), 'request_assistant_completion', { request }],
    [
      'requestAssistantCompletionStream',
      () => backend.requestAssistantCompletionStream('r1', request),
      'request_assistant_completion_stream',
      { requestId: 'r1', request },
    ],
    [
      'cancelAssistantCompletionStream',
      () => backend.cancelAssistantCompletionStream('r1'),
      'cancel_assistant_completion_stream',
      { requestId: 'r1' },
    ],
    [
      'requestAssistantModels',
      () => backend.requestAssistantModels({ endpoint: 'e', apiKey: 'k', provider: 'openrouter' }),
      'request_assistant_models',
      { request: { endpoint: 'e', apiKey: 'k', provider: 'openrouter' } },
    ],
    ['readClipboardText', () => backend.readClipboardText('primary'), 'plugin:clipboard|read_text', { selection: 'primary' }],
    [
      'writeClipboardText',
      () => backend.writeClipboardText('clipboard', 'x'),
      'plugin:clipboard|write_text',
      { selection: 'clipboard', text: 'x' },
    ],
  ];

  it.each(cases)('%s', async (_name, call, command, args) => {
    await call();
    expect(bridge.invoke).toHaveBeenCalledTimes(1);
    const [sent, sentArgs] = bridge.invoke.mock.calls[0];
    expect(sent).toBe(command);
    expect(sentArgs).toStrictEqual(args);
  });

  it('passes the native error text through unchanged', async () => {
    bridge.invoke.mockRejectedValue('PTY not found');
    await expect(backend.writeToPty(9, 'x')).rejects.toBe('PTY not found');
    expect(bridge.invoke).toHaveBeenCalledTimes(1);
  });
});

describe('getShellInfo', () => {
  it('shares one pending native call and keeps the answer', async () => {
    let resolve!: (v: unknown) => void;
    bridge.invoke.mockReturnValue(new Promise((r) => (resolve = r)));
    const a = backend.getShellInfo();
    const b = backend.getShellInfo();
    resolve(shellInfo);
    const [ra, rb] = await Promise.all([a, b]);
    expect(ra).toBe(rb);
    expect(await backend.getShellInfo()).toBe(ra);
    expect(bridge.invoke).toHaveBeenCalledTimes(1);
    expect(bridge.invoke).toHaveBeenCalledWith('get_shell_info');
  });

  it('does not keep a failure', async () => {
    bridge.invoke.mockRejectedValueOnce('shell detection failed').mockResolvedValueOnce(shellInfo);
    const a = backend.getShellInfo();
    const b = backend.getShellInfo();
    await expect(a).rejects.toBe('shell detection failed');
    await expect(b).rejects.toBe('shell detection failed');
    await expect(backend.getShellInfo()).resolves.toEqual(shellInfo);
    expect(bridge.invoke).toHaveBeenCalledTimes(2);
  });
});

describe('optional keys are always sent', () => {
  it.each([
    ['no payload', undefined, null],
    ['null payload', null, null],
    ['text payload', '{"a":1}', '{"a":1}'],
    ['empty text payload', '', ''],
    ['number payload', 42, '42'],
    ['object payload', { a: 1 }, '[object Object]'],
  ])('debugLogToBackend with %s', async (_name, payload, sent) => {
    await backend.debugLogToBackend('error', 'tabs', 'Something failed', payload);
    expect(bridge.invoke).toHaveBeenCalledWith('debug_log', {
      level: 'error',
      scope: 'tabs',
      message: 'Something failed',
      payload: sent,
    });
    expect(Object.keys(bridge.invoke.mock.calls[0][1])).toContain('payload');
  });

  it.each([
    ['failure without payload', false, undefined, 'Tab not found', { payload: null, error: 'Tab not found' }],
    ['success with payload', true, { tabId: 't' }, undefined, { payload: { tabId: 't' }, error: null }],
    ['success with nothing', true, undefined, undefined, { payload: null, error: null }],
    ['success with a false payload', true, false, null, { payload: false, error: null }],
  ])('resolveControlWindowRequest %s', async (_name, ok, payload, error, expected) => {
    await backend.resolveControlWindowRequest('req-1', ok, payload, error);
    expect(bridge.invoke).toHaveBeenCalledWith('resolve_control_window_request', { requestId: 'req-1', ok, ...expected });
  });
});

describe('openExternalLink', () => {
  it('goes through the host opener inside the native host', async () => {
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    await backend.openExternalLink('https://example.org/');
    expect(bridge.invoke).toHaveBeenCalledWith('plugin:shell|open', { path: 'https://example.org/' });
    expect(open).not.toHaveBeenCalled();
  });

  it('opens a new browser tab outside the native host', async () => {
    bridge.isNativeHost.mockReturnValue(false);
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    await backend.openExternalLink('https://example.org/');
    expect(open).toHaveBeenCalledWith('https://example.org/', '_blank', 'noopener,noreferrer');
    expect(bridge.invoke).not.toHaveBeenCalled();
  });

  it('rejects with the opener error text', async () => {
    bridge.invoke.mockRejectedValue('Refused to open the address.');
    await expect(backend.openExternalLink('javascript:alert(1)')).rejects.toBe('Refused to open the address.');
  });
});
