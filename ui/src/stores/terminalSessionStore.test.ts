import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { OUTPUT_TAIL_LIMIT, useTerminalSessionStore } from './terminalSessionStore';

const store = () => useTerminalSessionStore.getState();

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(1_700_000_000_000);
});

afterEach(() => {
  store().resetSessions();
  vi.useRealTimers();
});

describe('TerminalSessionStore', () => {
  it('keeps the last 100,000 characters of output', () => {
    const first = 'a'.repeat(59_999) + 'A';
    const second = 'b'.repeat(50_000);
    store().appendOutput('t', first);
    store().appendOutput('t', second);
    const tail = store().sessions.t.plainTextTail;
    expect(tail.length).toBe(OUTPUT_TAIL_LIMIT);
    expect(tail).toBe('a'.repeat(49_999) + 'A' + second);
  });

  it('never starts the tail on half of a surrogate pair', () => {
    store().appendOutput('t', '\u{1F600}' + 'x'.repeat(OUTPUT_TAIL_LIMIT - 1));
    const tail = store().sessions.t.plainTextTail;
    expect(tail).toBe('x'.repeat(OUTPUT_TAIL_LIMIT - 1));
  });

  it('stamps times and replaces the last input', () => {
    store().appendInput('t', 'l');
    vi.advanceTimersByTime(5);
    store().appendInput('t', 's');
    const afterInput = store().sessions.t;
    expect(afterInput).toMatchObject({ lastInput: 's', lastInputAt: 1_700_000_000_005, lastOutputAt: 0 });
    vi.advanceTimersByTime(10);
    store().appendOutput('t', 'out');
    store().setSerializedSnapshot('t', 'snap');
    expect(store().sessions.t).toMatchObject({
      outputChunks: [],
      plainTextTail: 'out',
      serializedSnapshot: 'snap',
      lastOutputAt: 1_700_000_000_015,
      lastUpdatedAt: 1_700_000_000_015,
    });
  });

  it('reads cleaned recent text by characters and by lines', () => {
    expect(store().getRecentText('missing')).toBe('');
    expect(store().getRecentTextByLines('missing')).toBe('');
    store().appendOutput('t', '\x1b[32mone\x1b[0m\r\ntwo\r\nthree');
    expect(store().getRecentText('t')).toBe('one\ntwo\nthree');
    expect(store().getRecentText('t', 5)).toBe('three');
    expect(store().getRecentTextByLines('t', 2)).toBe('two\nthree');
    expect(store().getRecentTextByLines('t', 3)).toBe('one\ntwo\nthree');
    // The raw tail keeps its escape sequences; cleaning happens on reading.
    expect(store().sessions.t.plainTextTail).toContain('\x1b[32m');
  });

  it('returns the whole cleaned text for 120 lines or fewer', () => {
    const lines = Array.from({ length: 120 }, (_, i) => `line ${i}`);
    store().appendOutput('t', lines.join('\n'));
    expect(store().getRecentTextByLines('t')).toBe(lines.join('\n'));
    store().appendOutput('t', '\nline 120');
    expect(store().getRecentTextByLines('t').split('\n')[0]).toBe('line 1');
  });

  it('counts every character ever appended and answers the output after a count, past the tail limit too', () => {
    expect(store().getOutputSince('missing', 0)).toBe('');
    store().appendOutput('t', 'seq 1\r\n');
    const marker = store().sessions.t.outputTotalChars;
    expect(marker).toBe(7);
    store().appendOutput('t', '\x1b[1mSTEP-2\x1b[0m\r\n');
    expect(store().getOutputSince('t', marker)).toBe('STEP-2\n');
    expect(store().getOutputSince('t', store().sessions.t.outputTotalChars)).toBe('');
    // Far more output than the tail keeps: the count goes on, the delta is the newest part.
    const before = store().sessions.t.outputTotalChars;
    store().appendOutput('t', 'y'.repeat(OUTPUT_TAIL_LIMIT));
    store().appendOutput('t', 'END\n');
    expect(store().sessions.t.outputTotalChars).toBe(before + OUTPUT_TAIL_LIMIT + 4);
    expect(store().getOutputSince('t', before + OUTPUT_TAIL_LIMIT)).toBe('END\n');
    expect(store().getOutputSince('t', marker).endsWith('yyyEND\n')).toBe(true);
    expect(store().getOutputSince('t', marker).length).toBe(OUTPUT_TAIL_LIMIT);
  });

  it('keeps the tail exact over many chunks, across other changes and records from elsewhere', () => {
    let all = '';
    for (let i = 0; i < 3000; i += 1) {
      const chunk = `${i} ${'z'.repeat(i % 97)}\r\n`;
      all += chunk;
      store().appendOutput('t', chunk);
      if (i % 500 === 0) store().appendInput('t', 'k'); // the tail lives on through other changes
    }
    expect(store().sessions.t.plainTextTail).toBe(all.slice(-OUTPUT_TAIL_LIMIT));
    expect(store().sessions.t.outputTotalChars).toBe(all.length);
    expect({ ...store().sessions.t }.plainTextTail).toBe(all.slice(-OUTPUT_TAIL_LIMIT));
    // A record another window's mirror wrote goes on from its text.
    useTerminalSessionStore.setState({ sessions: { m: { ...store().sessions.t, plainTextTail: 'mirrored ', outputTotalChars: 9 } } });
    store().appendOutput('m', 'more');
    expect(store().sessions.m.plainTextTail).toBe('mirrored more');
  });

  it('output left out before a text (a hidden tab\'s tail) counts, and the text is the newest', () => {
    store().appendOutput('t', 'old output ');
    store().appendOutput('t', 'newest', 5000);
    expect(store().sessions.t.plainTextTail).toBe('newest');
    expect(store().sessions.t.outputTotalChars).toBe('old output '.length + 5000 + 'newest'.length);
    expect(store().getOutputSince('t', 11)).toBe('newest');
  });

  it('resetSessions empties the map', () => {
    store().appendOutput('t', 'x');
    store().resetSessions();
    expect(store().sessions).toEqual({});
  });
});
