import { describe, expect, it } from 'vitest';
import { extractAnswerText, extractJsonishAnswer, parseActions, parseAssistantReply, recoverCommands, StreamingAnswer } from './replyParser';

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
    [
      'cut off inside the answer element: the tag is not shown, commands are still recovered',
      '<answer>Run `ls -la` to see',
      'Run `ls -la` to see',
      [{ label: 'Run ls', kind: 'command', command: 'ls -la', description: 'Recovered from the assistant reply text.', sendEnter: false }],
    ],
    [
      'an unclosed answer element before a commands element',
      '<answer>Listing<commands>[{"label":"L","command":"ls"}]</commands>',
      'Listing',
      [{ label: 'L', kind: 'command', command: 'ls', description: undefined, sendEnter: false }],
    ],
    ['an unclosed answer element with JSON in it', '<Answer>Send {"a": 1}', 'Send {"a": 1}', []],
    ['an answer tag that does not lead stays', 'Say <answer>hi', 'Say <answer>hi', []],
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
    ['an action member', { action: cmd('id') }, [{ label: 'L', kind: 'command', command: 'id', description: undefined, sendEnter: false }]],
  ])('%s', (_name, value, actions) => {
    expect(parseActions(JSON.stringify(value))).toEqual(actions);
  });

  // A command over several lines becomes the one line of shell input that runs it: each line
  // after a prompt is a command of its own, run after the one before it.
  it.each([
    ['three lines with prompts', '$ cd /tmp\n$ ls\r\n$ pwd', 'cd /tmp; ls; pwd'],
    ['PowerShell prompts', 'PS C:\\Users> cd x\nPS C:\\Users\\x> dir', 'cd x; dir'],
    ['list markers and a PowerShell prompt', '1. PS C:\\Users> dir\n- echo x', 'dir; echo x'],
    ['a line that already ends its command', '$ make &&\n$ make install\n$ ls;\n$ pwd |\n$ wc -c', 'make && make install; ls; pwd | wc -c'],
    ['a backslash carries the command on', 'docker run \\\n  --rm \\\n  img', 'docker run --rm img'],
    ['an escaped backslash at the end does not', 'echo a\\\\\necho b', 'echo a\\\\ echo b'],
    ['lines without prompts go on the line before', 'echo one\n  two', 'echo one two'],
  ])('%s', (_name, command, line) => {
    expect(parseActions(JSON.stringify([cmd(command)]))[0]!.command).toBe(line);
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

// The answer so far, as read from the whole text at once (the rules StreamingAnswer follows piece by piece).
function answerOfWholeText(text: string): string {
  const trimmed = text.trim();
  const answer = /<answer>([\s\S]*?)<\/answer>/i.exec(trimmed);
  if (answer || /<commands>([\s\S]*?)<\/commands>/i.test(trimmed)) return answer ? answer[1]!.trim() : '';
  const answerAt = trimmed.indexOf('<<ANSWER>>');
  const commandsAt = trimmed.indexOf('<<COMMANDS>>');
  if (answerAt >= 0 || commandsAt >= 0) {
    const part = answerAt >= 0 ? trimmed.slice(answerAt + 10).replace(/^\s+/, '') : trimmed;
    const cut = part.indexOf('<<COMMANDS>>');
    return (cut >= 0 ? part.slice(0, cut) : part).trim();
  }
  const open = /<answer>/i.exec(text);
  if (open) {
    let rest = text.slice(open.index + open[0].length);
    const commands = rest.search(/<commands>/i);
    if (commands >= 0) rest = rest.slice(0, commands);
    return rest.replace(/<\/?[a-z]*$/i, '').trim();
  }
  return extractJsonishAnswer(text) ?? text.trim();
}

describe('StreamingAnswer', () => {
  const replies = [
    '  <answer> Run `ls` </answer>\n<commands>[{"label":"L","command":"ls"}]</commands>',
    '<ANSWER>upper</Answer><COMMANDS>[]</COMMANDS>',
    '<commands>[]</commands> then <answer>late',
    '</answer> early <answer>open <b>bold</b> and <comm',
    '<answer>cut at <commands>[{"label":"x"}] and </answ',
    '<<ANSWER>> marked\n<<COMMANDS>> [] <answer>no',
    '<<COMMANDS>> first then <<ANSWER>> the answer',
    'prose <<COMMANDS>> []',
    '{"answer": "a \\"quoted\\" b", "commands": []}',
    '{"answer" x, "answer"  :\n "second" , \n "Commands": [1]}',
    '{"answer": "v", "commandz": 1, "more": "w"}',
    '{"answer": "", "commands": []} trailing',
    '{"answer":"x", "c"ommands", "commands"}',
    '{"answer":"a","answer":"b"}',
    '"answer"answer": "twice"}',
    '{"answer":"x", "}',
    '{"answer":"y", "",  "commands"}',
    'just words <and> tags</',
    'ünïcödé <answer>İstanbul ſtraße</answer>',
  ];
  // Deterministic pieces of 1, 2, 3, 7 characters and of mixed sizes.
  const splits = (text: string): string[][] => {
    const out: string[][] = [];
    for (const size of [1, 2, 3, 7]) {
      const pieces: string[] = [];
      for (let i = 0; i < text.length; i += size) pieces.push(text.slice(i, i + size));
      out.push(pieces);
    }
    let seed = text.length;
    const mixed: string[] = [];
    for (let i = 0; i < text.length; ) {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      const size = 1 + (seed % 13);
      mixed.push(text.slice(i, i + size));
      i += size;
    }
    out.push(mixed);
    return out;
  };

  it.each(replies)('after every piece of %j shows what the whole text so far gives', (reply) => {
    for (const pieces of splits(reply)) {
      const answer = new StreamingAnswer();
      let soFar = '';
      for (const piece of pieces) {
        answer.push(piece);
        soFar += piece;
        expect(answer.text(), JSON.stringify(soFar)).toBe(answerOfWholeText(soFar));
      }
      expect(answer.raw()).toBe(reply);
    }
  });

  it('agrees with the whole text on replies made of random tag and JSON pieces', () => {
    const tokens = ['<answer>', '</answer>', '<commands>', '</commands>', '<<ANSWER>>', '<<COMMANDS>>', '"answer"', '"commands"',
      ':', ' ', '"', ',', '}', 'x', '<', '/', 'ab', '\n', '<ANS', 'wer>', '"COMM', 'ands"'];
    let seed = 7;
    const next = (n: number) => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return seed % n;
    };
    for (let round = 0; round < 300; round += 1) {
      let reply = round % 2 ? '{"answer": "' : '';
      for (let k = 1 + next(14); k > 0; k -= 1) reply += tokens[next(tokens.length)];
      const answer = new StreamingAnswer();
      let soFar = '';
      for (let i = 0; i < reply.length; ) {
        const piece = reply.slice(i, i + 1 + next(5));
        i += piece.length;
        answer.push(piece);
        soFar += piece;
        expect(answer.text(), JSON.stringify(soFar)).toBe(answerOfWholeText(soFar));
      }
    }
  });
});
