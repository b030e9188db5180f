import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { freshDefaultConfig } from '../config';
import { ageText, buildAssistantRequest, buildSystemPrompt, buildUserPrompt, cleanOutputForPrompt, type AgentPromptState, type AssistantPromptContext } from './prompts';

const golden = (name: string) => readFileSync(join(__dirname, "golden", name), "utf8");

const agent: AgentPromptState = {
  enabled: true,
  originalGoal: ' build it ',
  executedSteps: 2,
  maxSteps: 6,
  lastActionPreview: 'make',
  lastSettleOutcome: 'settled',
  longerTaskModeEnabled: false,
};

const T0 = Date.UTC(2026, 0, 2, 3, 4, 5, 678);
function context(patch: Partial<AssistantPromptContext> = {}): AssistantPromptContext {
  return { tabTitle: 'build', shell: 'bash', lastInput: '', lastInputAt: 0, lastOutputAt: 0, capturedAt: T0, recentOutput: '', ...patch };
}
const prompt = (patch: Partial<Parameters<typeof buildUserPrompt>[0]> = {}) =>
  buildUserPrompt({ mode: 'chat', question: 'q', includeTerminalContext: true, context: context(), conversation: [], agentMode: null, ...patch });

describe('system prompt', () => {
  it.each([
    ['plain', null, 'system-plain.txt'],
    ['agent', agent, 'system-agent.txt'],
    ['longer task', { ...agent, longerTaskModeEnabled: true }, 'system-longer-task.txt'],
  ])('%s equals its golden file byte for byte', (_name, state, file) => {
    expect(buildSystemPrompt(state)).toBe(golden(file));
  });
});

describe('user prompt', () => {
  it('trims and escapes the question and carries the mode instruction', () => {
    const text = prompt({ question: '  what is <this> & that?  ', mode: 'explain-output', includeTerminalContext: false });
    expect(text).toBe(
      [
        '<request>',
        '<mode>explain-output</mode>',
        '<task>what is &lt;this&gt; &amp; that?</task>',
        '<instructions>Focus on explaining the current terminal output and what it likely means. Do not suggest commands unless the user explicitly asked for one. Return [] inside &lt;commands&gt;.</instructions>',
        '</request>',
      ].join('\n\n'),
    );
  });

  it('keeps the six messages before the current question and shortens long ones', () => {
    const conversation = Array.from({ length: 8 }, (_, i) => ({ role: i % 2 ? 'assistant' : 'user', mode: 'chat', text: `m${i}` }));
    conversation[7] = { role: 'user', mode: 'chat', text: 'q' };
    conversation[6] = { role: 'user', mode: 'chat', text: 'x'.repeat(200) + '   ' + 'y'.repeat(197) };
    const text = prompt({ conversation, includeTerminalContext: false });
    const block = text.split('\n\n').find((b) => b.startsWith('<conversation>'))!;
    const messages = block.split('\n').filter((l) => l.startsWith('<message'));
    expect(messages.map((m) => /^<message role="(\w+)" mode="chat">/.exec(m)?.[1])).toHaveLength(6);
    expect(messages[0]).toBe('<message role="assistant" mode="chat">m1</message>');
    const long = /<message[^>]*>(.*)<\/message>/.exec(messages[5]!)![1]!;
    expect(long).toHaveLength(319 + 3);
    expect(long.endsWith('y...')).toBe(true);
  });

  it.each([
    ['1.4 seconds', T0 - 1400, '1 second ago'],
    ['0.4 seconds', T0 - 400, 'just now'],
    ['zero', 0, 'unknown'],
    ['5 seconds', T0 - 5000, '5 seconds ago'],
  ])('an input time %s before the capture reads %s', (_n, at, text) => {
    expect(ageText(at, T0)).toBe(text);
  });

  it('builds the terminal context and the command requirements', () => {
    const text = prompt({
      context: context({ lastInput: 'git status', recentOutput: '$ git status\nclean ]]> done\n', lastInputAt: T0 - 1400 }),
    });
    expect(text).toContain('<captured_at>2026-01-02T03:04:05.678Z</captured_at>\n<last_input_age>1 second ago</last_input_age>\n<last_output_age>unknown</last_output_age>\n<full_recent_terminal_output');
    expect(text).not.toContain('<last_input>');
    expect(text).toContain('\n$ git status\nclean ]]]]><![CDATA[> done\n</full_recent_terminal_output>\n</terminal_context>\n\n<command_requirements>\n- Any suggested command must run in this shell: bash\n');
    expect(prompt({ context: context({ lastInput: ' ls -la ' }) })).toContain('<last_input> ls -la </last_input>');
    expect(prompt({ context: context({ shell: '' }) })).toContain('<shell>(unknown)</shell>');
    expect(prompt({ context: context({ shell: '' }) })).toContain('must run in this shell: current shell');
    const none = prompt({ includeTerminalContext: false });
    expect(none).not.toContain('terminal_context');
    expect(none).not.toContain('command_requirements');
  });

  it('carries the agent state and the latest action delta', () => {
    const text = prompt({
      agentMode: agent,
      context: context({ outputDeltaSinceLastAction: '\r\n\r\nok\r\n', lastActionPreview: 'make', lastActionSettleOutcome: 'timeout' }),
    });
    expect(text).toContain('<agent_state>\n<original_task>build it</original_task>\n<completed_approved_steps>2</completed_approved_steps>\n<max_approved_steps>6</max_approved_steps>\n<last_approved_action>make</last_approved_action>\n<last_observation_status>quiet-after-output</last_observation_status>\n<longer_task_mode>disabled</longer_task_mode>');
    expect(text).toContain('<last_action_observation>still-running-or-noisy</last_action_observation>');
    expect(text).toContain('<latest_action_delta priority="highest">\n<note>Use this delta');
    expect(text).toContain('<output><![CDATA[ok]]></output>');
    expect(prompt({ context: context({ outputDeltaSinceLastAction: ' \n ' }) })).toContain(
      '<output>(no new terminal output captured after the last approved action)</output>',
    );
  });
});

describe('output cleaning', () => {
  it.each([
    ['blank lines and banners', '\r\n\nPowerShell 7.4.1\r\nA new PowerShell stable release is available: v7.5\nUpgrade now, or check out the release page at:\nHTTPS://AKA.MS/powershell-release?tag=v7.5\n\nPS> dir  \r\n', 'PS> dir'],
    ['a banner after other text stays', 'x\nPowerShell 7.4.1', 'x\nPowerShell 7.4.1'],
    ['runs of line feeds', 'a\n\n\n\n\n\nb', 'a\n\n\nb'],
    ['lone carriage returns', 'a\rb', 'a\nb'],
  ])('%s', (_n, input, out) => {
    expect(cleanOutputForPrompt(input)).toBe(out);
  });
});

describe('request', () => {
  it('fails with the settings check before building anything', () => {
    const config = freshDefaultConfig().assistant;
    const base = { mode: 'chat', question: 'q', includeTerminalContext: false, context: null, conversation: [], agentMode: null };
    expect(() => buildAssistantRequest({ ...base, config: { ...config, apiKey: ' ' } })).toThrow('Add an API key in AI Help settings first.');
    expect(() => buildAssistantRequest({ ...base, config: { ...config, apiKey: 'k', endpoint: '' } })).toThrow('Add an endpoint URL in AI Help settings first.');
    expect(() => buildAssistantRequest({ ...base, config: { ...config, apiKey: 'k', endpoint: 'e', model: '' } })).toThrow('Add a model name in AI Help settings first.');
    const built = buildAssistantRequest({ ...base, config: { ...config, apiKey: 'k', endpoint: 'http://e', model: 'm' } });
    expect(built.request).toMatchObject({ apiKey: 'k', endpoint: 'http://e', model: 'm', systemPrompt: buildSystemPrompt(null) });
    expect(built.debugSnapshot.requestMessages.map((m) => m.role)).toEqual(['system', 'user']);
    expect(built.debugSnapshot.terminalContext).toBeNull();
  });
});
