import { describe, expect, it } from 'vitest';
import { extractAnswerText, parseActions, parseAssistantReply, recoverCommands } from './replyParser';

const cmd = (command: string, extra: Record<string, unknown> = {}) => ({ label: 'L', kind: 'command', command, ...extra });

describe('parseAssistantReply', () => {
  it.each([
    ['tagged with [] ignores backticks in the answer', '<answer>Run `ls -la` to see.</answer><commands>[]</commands>', 'Run `ls -la` to see.', []],
    ['tagged without commands element recovers nothing', '<ANSWER>Try `npm test`.</ANSWER>', 'Try `npm test`.', []],
    [
      'prose in the commands element is recovered',
      '<answer>ok</answer><commands>You could run `npm test` now</commands>',
      'ok',
      [{ label: 'Run npm', kind: 'command', command: 'npm test', description: 'Recovered from the assistant reply text.', sendEnter: false }],
    ],
    [
      'bare JSON object',
      JSON.stringify({ answer: ' hi ', commands: [cmd('ls', { sendEnter: 'false' })] }),
      'hi',
      [{ label: 'L', kind: 'command', command: 'ls', description: undefined, sendEnter: true }],
    ],
    [
      'fenced JSON with text around it',
      'Here:\n```json\n{"answer":"fenced","commands":{"label":"P","command":"pwd","reason":" where "}}\n```\nbye',
      'fenced',
      [{ label: 'P', kind: 'command', command: 'pwd', description: 'where', sendEnter: false }],
    ],
    [
      'marker form',
      '<<ANSWER>>\nmarked\n<<COMMANDS>>\n[{"label":"U","command":"uptime","sendEnter":true}]',
      'marked',
      [{ label: 'U', kind: 'command', command: 'uptime', description: undefined, sendEnter: true }],
    ],
    [
      'jsonish answer that is not valid JSON',
      '{"answer": "half \\q broken", "commands": [oops}',
      'half \\q broken',
      [],
    ],
    ['plain prose with a fenced command', 'Do this:\n```bash\n$ df -h\n```', 'Do this:\n```bash\n$ df -h\n```', [
      { label: 'Run df', kind: 'command', command: 'df -h', description: 'Recovered from the assistant reply text.', sendEnter: false },
    ]],
  ])('%s', (_name, reply, answer, commands) => {
    expect(parseAssistantReply(reply)).toEqual({ answer, commands });
  });

  it('drops a command that carries a control character, even once normalised', () => {
    const reply = `<answer>a</answer><commands>${JSON.stringify([cmd('echo hi\u000f'), cmd('ls\u0085x'), cmd('pwd')])}</commands>`;
    expect(parseAssistantReply(reply).commands.map((c) => c.command)).toEqual(['pwd']);
    expect(recoverCommands('`cat x\u000f`', '')).toEqual([]);
  });
});

describe('parseActions', () => {
  it.each([
    ['upper-case control with a space', [{ label: 'I', kind: 'control', control: 'CTRL+C ' }], [{ label: 'I', kind: 'control', control: 'ctrl+c', description: undefined }]],
    ['unknown control dropped', [{ label: 'I', kind: 'control', control: 'ctrl+x' }], []],
    ['item without label dropped', [{ command: 'ls' }], []],
    ['three-line command with prompts', [cmd('$ cd /tmp\n$ ls\r\n$ pwd')], [{ label: 'L', kind: 'command', command: 'cd /tmp ls pwd', description: undefined, sendEnter: false }]],
    ['list markers and PowerShell prompt', [cmd('1. PS C:\\Users> dir\n- echo x')], [{ label: 'L', kind: 'command', command: 'dir echo x', description: undefined, sendEnter: false }]],
    ['an action member', { action: cmd('id') }, [{ label: 'L', kind: 'command', command: 'id', description: undefined, sendEnter: false }]],
  ])('%s', (_name, value, actions) => {
    expect(parseActions(JSON.stringify(value))).toEqual(actions);
  });
});

describe('recoverCommands', () => {
  it.each([
    ['a path', '`/etc/hosts`', []],
    ['a capitalised word', '`Docker`', []],
    ['a stop word', '`token`', []],
    ['a stop word first', '`the thing`', []],
    ['too long', '`echo ' + 'x'.repeat(220) + '`', []],
    ['relative script', '`./run.sh --fast`', ['./run.sh --fast']],
    ['two kept, in order, no repeats', '`git status` then `git status` and `make -j4` and `ls`', ['git status', 'make -j4']],
  ])('%s', (_name, text, commands) => {
    const got = recoverCommands(text, '');
    expect(got.map((c) => c.command)).toEqual(commands);
    if (got[1]) expect(got[1].label).toBe('Suggested command 2');
  });
});

describe('extractAnswerText while streaming', () => {
  it.each([
    ['<answer>Hel', 'Hel'],
    ['<answer>Hello</ans', 'Hello'],
    ['<answer>Hello</answer>\n<commands>[{"label"', 'Hello'],
    ['{"answer": "from json", "commands"', 'from json'],
    ['<<ANSWER>> marked <<COMMANDS>> []', 'marked'],
    ['just text', 'just text'],
  ])('%j shows %j', (partial, shown) => {
    expect(extractAnswerText(partial)).toBe(shown);
  });
});
