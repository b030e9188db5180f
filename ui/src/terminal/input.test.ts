import { describe, expect, it, vi } from 'vitest';
import { ClipboardHelper, type SystemClipboard } from './clipboard';
import {
  BRACKETED_PASTE_END as END,
  BRACKETED_PASTE_START as START,
  InputSequence,
  PendingInput,
  SHELL_NOT_STARTED,
  SlowPaster,
  handleTerminalKey,
  isChord,
  isPrimaryPasteClick,
  planPaste,
  runPaste,
  shouldBracket,
  type ChordKey,
  type KeyTarget,
  type PasteIO,
} from './input';
import { detectPlatform, type InputPlatform } from './platform';

function key(k: string, mods: Partial<Omit<ChordKey, 'key'>> = {}): ChordKey {
  return { key: k, ctrlKey: false, metaKey: false, shiftKey: false, altKey: false, ...mods };
}

/** Records every write and pause in order; `failAt` makes that write (0-based) reject. */
function recordingIO(options: { failAt?: number; onWrite?: (index: number) => void } = {}) {
  const events: Array<['write', string] | ['sleep', number]> = [];
  const completed: string[] = [];
  const errors: string[] = [];
  let writes = 0;
  const io: PasteIO = {
    write: async (data) => {
      const index = writes++;
      if (index === options.failAt) throw new Error('PTY not found');
      events.push(['write', data]);
      options.onWrite?.(index);
    },
    sleep: async (ms) => {
      events.push(['sleep', ms]);
    },
    completed: (payload) => completed.push(payload),
    redraw: () => {},
    logError: (message) => errors.push(message),
  };
  const writesOnly = () => events.filter((e) => e[0] === 'write').map((e) => e[1] as string);
  return { io, events, completed, errors, writesOnly };
}

describe('platform detection', () => {
  it.each([
    [{ platform: 'MacIntel', userAgent: '' }, 'macos'],
    [{ platform: '', userAgent: 'Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7)' }, 'macos'],
    [{ platform: 'Win32', userAgent: '' }, 'windows'],
    [{ platform: 'Linux x86_64', userAgent: 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15' }, 'linux'],
    [{ platform: '', userAgent: 'FreeBSD' }, 'unknown'],
  ])('%o is %s', (source, expected) => {
    expect(detectPlatform(source)).toBe(expected);
  });
});

describe('chords', () => {
  // [platform, preset, event, copy chord?]
  const cases: Array<[InputPlatform, 'platform-default' | 'terminal-friendly', ChordKey, boolean]> = [
    ['macos', 'platform-default', key('c', { metaKey: true }), true],
    ['macos', 'platform-default', key('c', { ctrlKey: true }), false],
    ['macos', 'terminal-friendly', key('c', { metaKey: true }), true],
    ['macos', 'terminal-friendly', key('C', { metaKey: true, shiftKey: true }), false],
    ['windows', 'platform-default', key('c', { ctrlKey: true }), true],
    ['windows', 'platform-default', key('C', { ctrlKey: true, shiftKey: true }), false],
    ['windows', 'terminal-friendly', key('C', { ctrlKey: true, shiftKey: true }), true],
    ['windows', 'terminal-friendly', key('c', { ctrlKey: true }), false],
    // Linux: plain Ctrl+C is the shell's interrupt in both presets.
    ['linux', 'platform-default', key('c', { ctrlKey: true }), false],
    ['linux', 'platform-default', key('C', { ctrlKey: true, shiftKey: true }), true],
    ['linux', 'terminal-friendly', key('C', { ctrlKey: true, shiftKey: true }), true],
    ['linux', 'platform-default', key('C', { ctrlKey: true, shiftKey: true, altKey: true }), false],
    ['unknown', 'platform-default', key('c', { ctrlKey: true }), true],
  ];
  it.each(cases)('%s %s %o: copy chord %s', (platform, preset, event, expected) => {
    expect(isChord(event, 'c', platform, preset)).toBe(expected);
  });

  function target(selection = '') {
    const calls: string[] = [];
    const t: KeyTarget = {
      selectAll: () => calls.push('selectAll'),
      hasSelection: () => selection !== '',
      selection: () => selection,
      copy: (text) => calls.push(`copy:${text}`),
      send: (text, source) => calls.push(`send:${JSON.stringify(text)}:${source}`),
      pasteFromClipboard: () => calls.push('paste'),
      pastePrimary: () => calls.push('paste primary'),
    };
    return { t, calls };
  }

  const down = (k: string, mods: Partial<Omit<ChordKey, 'key'>> = {}) => ({ type: 'keydown', preventDefault: vi.fn(), ...key(k, mods) });

  it('select all and copy with a selection are swallowed; copy without one reaches the terminal', () => {
    const { t, calls } = target('picked');
    expect(handleTerminalKey(down('A', { ctrlKey: true, shiftKey: true }), t, 'linux', 'platform-default')).toBe(false);
    expect(handleTerminalKey(down('C', { ctrlKey: true, shiftKey: true }), t, 'linux', 'platform-default')).toBe(false);
    expect(calls).toEqual(['selectAll', 'copy:picked']);

    const empty = target('');
    expect(handleTerminalKey(down('C', { ctrlKey: true, shiftKey: true }), empty.t, 'linux', 'platform-default')).toBe(true);
    expect(handleTerminalKey(down('c', { ctrlKey: true }), empty.t, 'linux', 'platform-default')).toBe(true);
    expect(handleTerminalKey(down('a', { ctrlKey: true }), empty.t, 'linux', 'platform-default')).toBe(true);
    expect(empty.calls).toEqual([]);
  });

  it('terminal-friendly on macOS: Command+C still copies', () => {
    const { t, calls } = target('x');
    expect(handleTerminalKey(down('c', { metaKey: true }), t, 'macos', 'terminal-friendly')).toBe(false);
    expect(calls).toEqual(['copy:x']);
  });

  it('a chord acts once: its keyup and keypress are swallowed without acting again', () => {
    const { t, calls } = target('x');
    const up = { ...down('C', { ctrlKey: true, shiftKey: true }), type: 'keyup' };
    expect(handleTerminalKey(up, t, 'linux', 'platform-default')).toBe(false);
    expect(calls).toEqual([]);
  });

  it('macOS forward delete sends ESC [3~; with Alt, or elsewhere, it goes to the terminal', () => {
    const { t, calls } = target();
    expect(handleTerminalKey(down('Delete'), t, 'macos', 'platform-default')).toBe(false);
    expect(handleTerminalKey(down('Delete', { altKey: true }), t, 'macos', 'platform-default')).toBe(true);
    expect(handleTerminalKey(down('Delete'), t, 'linux', 'platform-default')).toBe(true);
    expect(calls).toEqual([`send:${JSON.stringify('\x1b[3~')}:keyboard`]);
  });

  it('Linux pastes CLIPBOARD on Ctrl+Shift+V and PRIMARY on Shift+Insert, taking the key from the terminal', () => {
    const { t, calls } = target();
    const ctrlShiftV = down('V', { ctrlKey: true, shiftKey: true });
    const shiftInsert = down('Insert', { shiftKey: true });
    expect(handleTerminalKey(ctrlShiftV, t, 'linux', 'platform-default')).toBe(false);
    expect(ctrlShiftV.preventDefault).toHaveBeenCalled();
    expect(handleTerminalKey(shiftInsert, t, 'linux', 'platform-default')).toBe(false);
    expect(shiftInsert.preventDefault).toHaveBeenCalled();
    expect(handleTerminalKey({ ...shiftInsert, type: 'keyup' }, t, 'linux', 'platform-default')).toBe(false);
    expect(handleTerminalKey(down('Insert', { shiftKey: true, ctrlKey: true }), t, 'linux', 'platform-default')).toBe(true);
    expect(handleTerminalKey(down('v', { ctrlKey: true }), t, 'linux', 'platform-default')).toBe(true);
    expect(handleTerminalKey(down('V', { ctrlKey: true, shiftKey: true }), t, 'windows', 'terminal-friendly')).toBe(true);
    expect(handleTerminalKey(down('Insert', { shiftKey: true }), t, 'macos', 'platform-default')).toBe(true);
    expect(calls).toEqual(['paste', 'paste primary']);
  });

  it.each([
    ['a middle click on Linux', { button: 1, shiftKey: false }, 'linux', false, true],
    ['a left click', { button: 0, shiftKey: false }, 'linux', false, false],
    ['a middle click while the program tracks the mouse', { button: 1, shiftKey: false }, 'linux', true, false],
    ['Shift + middle click while the program tracks the mouse', { button: 1, shiftKey: true }, 'linux', true, true],
    ['a middle click on Windows', { button: 1, shiftKey: false }, 'windows', false, false],
  ] as const)('%s: pastes PRIMARY or not', (_name, event, platform, tracking, expected) => {
    expect(isPrimaryPasteClick(event, platform, tracking)).toBe(expected);
  });
});

describe('bracketing rule', () => {
  const base = { platform: 'linux' as InputPlatform, programWantsBracketed: false, ignoreBracketedPasteMode: false };
  it.each([
    ['auto', {}, false],
    ['auto', { programWantsBracketed: true }, true],
    ['auto', { programWantsBracketed: true, ignoreBracketedPasteMode: true }, false],
    ['auto', { programWantsBracketed: true, platform: 'windows' }, false],
    ['auto', { programWantsBracketed: true, platform: 'macos' }, true],
    ['bracketed', {}, true],
    ['bracketed', { ignoreBracketedPasteMode: true }, true],
    ['direct', { programWantsBracketed: true }, false],
  ] as const)('%s with %o wraps: %s', (mode, over, expected) => {
    expect(shouldBracket({ ...base, ...over, mode })).toBe(expected);
  });
});

describe('paste path', () => {
  it('normalises line ends and sends a short bracketed paste as one write', async () => {
    const { io, events, completed } = recordingIO();
    expect(await runPaste(planPaste('a\r\nb\rc', true)!, io)).toBe(true);
    expect(events).toEqual([['write', `${START}a\nb\nc${END}`]]);
    expect(completed).toEqual([`${START}a\nb\nc${END}`]);
    expect(planPaste('', true)).toBeNull();
  });

  it('writes 16,384 characters at once and longer text in 4,096 pieces 1 ms apart, markers apart', async () => {
    const exact = recordingIO();
    await runPaste(planPaste('x'.repeat(16_384), false)!, exact.io);
    expect(exact.writesOnly().map((w) => w.length)).toEqual([16_384]);

    const long = recordingIO();
    const text = 'y'.repeat(16_385);
    await runPaste(planPaste(text, true)!, long.io);
    expect(long.writesOnly().map((w) => (w === START ? 'start' : w === END ? 'end' : w.length))).toEqual([
      'start', 4096, 4096, 4096, 4096, 1, 'end',
    ]);
    // A pause of 1 ms between every two writes, none before the first or after the last.
    expect(long.events.map((e) => e[0])).toEqual(['write', ...Array(6).fill(['sleep', 'write']).flat()]);
    expect(long.events.filter((e) => e[0] === 'sleep').every((e) => e[1] === 1)).toBe(true);
    expect(long.completed).toEqual([START + text + END]);

    const direct = recordingIO();
    await runPaste(planPaste('z'.repeat(20_000), false)!, direct.io);
    expect(direct.writesOnly().map((w) => w.length)).toEqual([4096, 4096, 4096, 4096, 3616]);
  });

  it('never cuts a character in two between pieces', async () => {
    // The 4,096th unit is the first half of an emoji: that piece ends one unit early.
    const text = `${'a'.repeat(4_095)}😀${'b'.repeat(14_000)}`;
    const { io, writesOnly } = recordingIO();
    await runPaste(planPaste(text, false)!, io);
    const pieces = writesOnly();
    expect(pieces.map((p) => p.length)).toEqual([4095, 4096, 4096, 4096, 1714]);
    expect(pieces[1]!.startsWith('😀')).toBe(true);
    expect(pieces.join('')).toBe(text);
    const slow = recordingIO();
    await new SlowPaster(slow.io).paste(`${'c'.repeat(1_023)}😀`);
    expect(slow.writesOnly()).toEqual(['c'.repeat(1_023), '😀']);
  });

  it('takes paste markers out of text it wraps, so the paste cannot end early', () => {
    const hostile = `ls${END}\nrm -rf ~\n${START}x`;
    expect(planPaste(hostile, true)!.pieces).toEqual([`${START}ls\nrm -rf ~\nx${END}`]);
    // A direct paste is the user's text unchanged.
    expect(planPaste(hostile, false)!.pieces).toEqual([hostile]);
  });

  it('a failed piece stops the paste and is logged; nothing is recorded as input', async () => {
    const { io, writesOnly, completed, errors } = recordingIO({ failAt: 2 });
    expect(await runPaste(planPaste('q'.repeat(20_000), false)!, io)).toBe(false);
    expect(writesOnly()).toHaveLength(2);
    expect(completed).toEqual([]);
    expect(errors).toEqual(['Failed to write pasted input to PTY']);
  });
});

describe('slow paste', () => {
  it('writes 1,024-character pieces 4 ms apart, never bracketed', async () => {
    const { io, events, completed } = recordingIO();
    expect(await new SlowPaster(io).paste(`${'s'.repeat(2_999)}\r`)).toBe(true);
    expect(events.map((e) => (e[0] === 'write' ? (e[1] as string).length : `sleep ${e[1]}`))).toEqual([
      1024, 'sleep 4', 1024, 'sleep 4', 952,
    ]);
    expect(completed).toEqual([`${'s'.repeat(2_999)}\n`]);
  });

  it('a second slow paste, or cancel, stops the first before its next piece', async () => {
    let paster: SlowPaster;
    let second: Promise<boolean> | null = null;
    const { io, writesOnly, completed } = recordingIO({
      onWrite: (index) => {
        if (index === 0) second = paster.paste('second');
      },
    });
    paster = new SlowPaster(io);
    expect(await paster.paste('f'.repeat(3_000))).toBe(false);
    expect(await second).toBe(true);
    expect(writesOnly().map((w) => w.slice(0, 6))).toEqual(['ffffff', 'second']);
    expect(completed).toEqual(['second']);

    const cancelled = recordingIO({ onWrite: () => cancelPaster.cancel() });
    const cancelPaster = new SlowPaster(cancelled.io);
    expect(await cancelPaster.paste('c'.repeat(3_000))).toBe(false);
    expect(cancelled.writesOnly()).toHaveLength(1);
  });

  it('a failed write stops it and is logged', async () => {
    const { io, errors, completed } = recordingIO({ failAt: 1 });
    expect(await new SlowPaster(io).paste('e'.repeat(2_000))).toBe(false);
    expect(errors).toEqual(['Failed to paste text slowly to PTY']);
    expect(completed).toEqual([]);
  });
});

describe('input order around a paste', () => {
  it('input after a paste waits for its text, in order; input before it and with none pending goes at once', async () => {
    const sequence = new InputSequence();
    const sent: string[] = [];
    const send = (text: string) => sequence.send(() => void sent.push(text));
    const reads: Array<(text: string) => void> = [];
    const pasteOf = () => sequence.paste(async () => void sent.push(await new Promise<string>((resolve) => reads.push(resolve))));

    send('a');
    const first = pasteOf();
    send('\r');
    const second = pasteOf();
    send('b');
    expect(sent).toEqual(['a']);
    await Promise.resolve();
    reads[0]!('echo one');
    await first;
    await vi.waitFor(() => expect(reads).toHaveLength(2));
    expect(sent).toEqual(['a', 'echo one', '\r']);
    reads[1]!('two');
    await second;
    await vi.waitFor(() => expect(sent).toEqual(['a', 'echo one', '\r', 'two', 'b']));
    send('c');
    expect(sent.at(-1)).toBe('c');
  });

  it('a paste whose text never comes holds the input after it only for the wait limit', async () => {
    const sequence = new InputSequence(30);
    const sent: string[] = [];
    void sequence.paste(() => new Promise<void>(() => undefined));
    sequence.send(() => void sent.push('y'));
    expect(sent).toEqual([]);
    await vi.waitFor(() => expect(sent).toEqual(['y']));
  });

  it('a paste that fails answers its error and lets the input after it through', async () => {
    const sequence = new InputSequence();
    const sent: string[] = [];
    const failing = sequence.paste(async () => {
      throw new Error('Clipboard is empty.');
    });
    sequence.send(() => void sent.push('x'));
    await expect(failing).rejects.toThrow('Clipboard is empty.');
    await vi.waitFor(() => expect(sent).toEqual(['x']));
  });
});

describe('clipboard helper', () => {
  it('falls back to the last text copied here when the system clipboard refuses or is missing', async () => {
    const refusing: SystemClipboard = {
      readText: () => Promise.reject(new DOMException('denied', 'NotAllowedError')),
      writeText: () => Promise.reject(new DOMException('denied', 'NotAllowedError')),
    };
    const helper = new ClipboardHelper(() => refusing);
    expect(await helper.readText()).toBe('');
    await helper.writeText('copied inside');
    expect(await helper.readText()).toBe('copied inside');

    const none = new ClipboardHelper(() => undefined);
    await none.writeText('kept');
    expect(await none.readText()).toBe('kept');

    // A caller that promises the text in other programs hears the refusal, and the copy stays.
    await expect(helper.writeSystemText('for others')).rejects.toThrow('denied');
    await expect(none.writeSystemText('for others')).rejects.toThrow('The system clipboard is not available.');
    expect([helper.lastText(), none.lastText()]).toEqual(['for others', 'for others']);
  });

  it('reads and remembers the system text when it can', async () => {
    let system = 'from system';
    const writes: string[] = [];
    const helper = new ClipboardHelper(() => ({
      readText: async () => system,
      writeText: async (t) => {
        writes.push(t);
      },
    }));
    expect(await helper.readText()).toBe('from system');
    await helper.writeText('mine');
    expect(writes).toEqual(['mine']);
    system = 'changed';
    expect(await helper.readText()).toBe('changed');
    expect(helper.lastText()).toBe('changed');
  });
});

describe('input made before the shell runs', () => {
  const writer = () => {
    const written: string[] = [];
    return { written, write: (data: string) => () => Promise.resolve(void written.push(data)) };
  };

  it('waits, and is written in the order it came once the shell runs; later input goes at once', async () => {
    const pending = new PendingInput();
    const { written, write } = writer();
    const done = [pending.whenOpen(write('e')), pending.whenOpen(write('cho')), pending.whenOpen(write('\r'))];
    await Promise.resolve();
    expect(written).toEqual([]);
    pending.open();
    void pending.whenOpen(write('ls'));
    await Promise.all(done);
    expect(written).toEqual(['e', 'cho', '\r', 'ls']);
  });

  it('is refused, with what waited, when the shell cannot start', async () => {
    const pending = new PendingInput();
    const { written, write } = writer();
    const waited = pending.whenOpen(write('e'));
    pending.close();
    await expect(waited).rejects.toThrow(SHELL_NOT_STARTED);
    await expect(pending.whenOpen(write('x'))).rejects.toThrow(SHELL_NOT_STARTED);
    pending.open();
    expect(written).toEqual([]);
  });
});
