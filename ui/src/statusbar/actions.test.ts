import { describe, expect, it, vi } from 'vitest';

const bridge = vi.hoisted(() => ({ invoke: vi.fn(), isNativeHost: vi.fn(() => true) }));
vi.mock('../bridge', async (original) => ({ ...(await original<object>()), invoke: bridge.invoke, isNativeHost: bridge.isNativeHost }));

import type { AutomationSetup } from '../services/controlCliInstructions';
import { agentInstructionsNotice, copyAgentInstructions } from './agentInstructions';
import { shareProduct, SHARE_FAILED_NOTICE, SHARE_TEXT, SHARED_CLIPBOARD_NOTICE } from './share';

const connection = { baseUrl: 'http://127.0.0.1:4000', infoPath: '/h/.harrowmint/control-api.json', instanceId: 'abcd1234', windowLabel: 'main' };
const cli = { commandPath: '/h/.harrowmint/bin/harrowmintctl', scriptPath: '/h/.harrowmint/harrowmintctl.mjs', instructionsPath: '/h/.harrowmint/CLI.md' };

function setup(patch: Partial<AutomationSetup>): AutomationSetup {
  return { connection: connection as never, cliInstallInfo: cli as never, helperPath: '/h/.harrowmint/mcp.mjs', errors: [], ...patch };
}

const texts: Record<string, string> = {
  'statusBar.agent.failed': 'Could not copy agent instructions.',
  'statusBar.agent.copied': 'Agent instructions copied to the clipboard.',
  'statusBar.agent.copiedPartly': 'Agent instructions copied, but one automation helper is still unavailable.',
};
const t = (key: string) => texts[key] ?? key;

describe('copying the agent instructions', () => {
  it('writes the instructions built from the live details and reports success in blue', async () => {
    const writeText = vi.fn(async (_text: string) => {});
    const outcome = await copyAgentInstructions({ loadSetup: async () => setup({}), writeText });
    expect(writeText).toHaveBeenCalledOnce();
    const text = writeText.mock.calls[0][0] as string;
    expect(text).toContain(`"${cli.commandPath}" -h`);
    expect(text).toContain(`- Connection file: ${connection.infoPath}`);
    expect(text).toContain('- Optional MCP helper: /h/.harrowmint/mcp.mjs');
    expect(agentInstructionsNotice(outcome, t)).toEqual({ color: 'blue', message: texts['statusBar.agent.copied'] });
  });

  it('names a missing MCP helper "Unavailable" and reports yellow', async () => {
    const writeText = vi.fn(async (_text: string) => {});
    const outcome = await copyAgentInstructions({ loadSetup: async () => setup({ helperPath: null, errors: ['no mcp'] }), writeText });
    expect(writeText.mock.calls[0][0]).toContain('- Optional MCP helper: Unavailable');
    expect(agentInstructionsNotice(outcome, t)).toEqual({ color: 'yellow', message: texts['statusBar.agent.copiedPartly'] });
  });

  it.each([
    ['no connection: the first error', setup({ connection: null, errors: ['Connection file missing', 'other'] }), 'Connection file missing'],
    ['no CLI paths and no error: the fallback', setup({ cliInstallInfo: null }), 'Could not copy agent instructions.'],
  ])('fails in red with %s and writes nothing', async (_name, loaded, message) => {
    const writeText = vi.fn(async (_text: string) => {});
    const outcome = await copyAgentInstructions({ loadSetup: async () => loaded, writeText });
    expect(writeText).not.toHaveBeenCalled();
    expect(agentInstructionsNotice(outcome, t)).toEqual({ color: 'red', message });
  });

  it('writes CLIPBOARD through the host; a write the host refuses shows its text in red', async () => {
    bridge.invoke.mockResolvedValueOnce(null);
    const outcome = await copyAgentInstructions({ loadSetup: async () => setup({}) });
    expect(bridge.invoke).toHaveBeenCalledWith('plugin:clipboard|write_text', { selection: 'clipboard', text: expect.stringContaining(cli.commandPath) });
    expect(agentInstructionsNotice(outcome, t).color).toBe('blue');

    bridge.invoke.mockRejectedValueOnce('Could not put the text on the clipboard.');
    const refused = await copyAgentInstructions({ loadSetup: async () => setup({}) });
    expect(agentInstructionsNotice(refused, t)).toEqual({ color: 'red', message: 'Could not put the text on the clipboard.' });
  });

  it('a failing clipboard write is reported with its message', async () => {
    const outcome = await copyAgentInstructions({ loadSetup: async () => setup({}), writeText: async () => Promise.reject(new Error('denied')) });
    expect(agentInstructionsNotice(outcome, t)).toEqual({ color: 'red', message: 'denied' });
  });
});

describe('sharing', () => {
  const abort = Object.assign(new Error('cancelled'), { name: 'AbortError' });

  it.each([
    ['a cancelled share sheet falls back to the clipboard without a failure event', abort, ['share_button_clicked', 'share_clipboard_completed']],
    ['a failing share sheet reports and falls back', new TypeError('nope'), ['share_button_clicked', 'share_native_failed', 'share_clipboard_completed']],
  ])('%s', async (_name, error, events) => {
    const track = vi.fn();
    const notify = vi.fn();
    const writeClipboard = vi.fn(async (_text: string) => {});
    const result = await shareProduct({ share: async () => Promise.reject(error), writeClipboard, track, notify, siteUrl: 'https://site.test' });
    expect(result).toBe('clipboard');
    expect(track.mock.calls.map((c) => c[0])).toEqual(events);
    expect(track.mock.calls[0][1]).toEqual({ surface: 'status-bar', hasNative: true, title: 'Harrowmint' });
    expect(writeClipboard).toHaveBeenCalledWith(`${SHARE_TEXT}\n\nhttps://site.test`);
    expect(notify).toHaveBeenCalledWith({ color: 'blue', message: SHARED_CLIPBOARD_NOTICE });
  });

  it('with nothing that accepts the text it warns in yellow', async () => {
    const track = vi.fn();
    const notify = vi.fn();
    const result = await shareProduct({ writeClipboard: async () => Promise.reject(new Error('x')), track, notify });
    expect(result).toBe('none');
    expect(track.mock.calls.at(-1)).toEqual(['share_clipboard_failed', { surface: 'status-bar', errorName: 'Error' }]);
    expect(notify).toHaveBeenCalledWith({ color: 'yellow', message: SHARE_FAILED_NOTICE });
  });
});
