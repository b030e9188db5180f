import { describe, expect, it } from 'vitest';
import { FEED_LIMIT, ScreenFeed } from './screenFeed';

// A terminal whose parser runs only when the test says so.
function harness() {
  const writes: Array<{ text: string; done?: () => void }> = [];
  const acks: number[] = [];
  const parsed: string[] = [];
  const feed = new ScreenFeed(
    { write: (text, done) => writes.push({ text, done }) },
    { acknowledge: (n) => acks.push(n), parsed: (t) => parsed.push(t) },
  );
  let next = 0;
  /** Parses the next `count` writes. */
  const parse = (count = 1) => {
    for (let i = 0; i < count && next < writes.length; i += 1) writes[next++].done?.();
  };
  const sum = (xs: number[]) => xs.reduce((a, b) => a + b, 0);
  return { feed, writes, acks, parsed, parse, sum };
}

describe('screen feed', () => {
  it('while shown, output is acknowledged once parsed; the pane\'s own lines keep their place and are not', () => {
    const h = harness();
    h.feed.output('one\r\n');
    h.feed.line('[Process exited]');
    expect(h.writes.map((w) => w.text)).toEqual(['one\r\n', '[Process exited]']);
    expect(h.acks).toEqual([]);
    h.parse(2);
    expect(h.acks).toEqual([5]);
    expect(h.parsed).toEqual(['one\r\n']);
    expect(h.feed.queued).toEqual({ backlog: 0, inView: 0, owed: 0 });
  });

  it('hands xterm.js at most its limit ahead of the parser; the rest follows in order', () => {
    const h = harness();
    const chunk = 'x'.repeat(FEED_LIMIT / 4);
    for (let i = 0; i < 6; i += 1) h.feed.output(chunk + i);
    h.feed.line('END');
    expect(h.writes).toHaveLength(4);
    expect(h.feed.queued.backlog).toBe(2 * (chunk.length + 1) + 3);
    h.parse(1);
    expect(h.writes).toHaveLength(5);
    h.parse(10);
    h.parse(10);
    expect(h.writes.map((w) => w.text.slice(-1))).toEqual(['0', '1', '2', '3', '4', '5', 'D']);
    expect(h.sum(h.acks)).toBe(6 * (chunk.length + 1));
  });

  it('a pane that goes acknowledges what it will never parse, once', () => {
    const h = harness();
    const chunk = 'z'.repeat(FEED_LIMIT);
    h.feed.output(chunk);
    h.feed.output('tail');
    h.parse(0);
    h.feed.dispose();
    expect(h.acks).toEqual([FEED_LIMIT + 4]);
    h.parse(5); // a late write callback
    h.feed.output('more');
    h.feed.dispose();
    expect(h.acks).toEqual([FEED_LIMIT + 4]);
  });
});
