import { describe, expect, it } from 'vitest';
import { BACKLOG_LIMIT, FEED_LIMIT, ScreenFeed } from './screenFeed';

// A terminal whose parser runs only when the test says so.
function harness() {
  const writes: Array<{ text: string; done?: () => void }> = [];
  const acks: number[] = [];
  const parsed: string[] = [];
  let hidden = false;
  const feed = new ScreenFeed(
    { write: (text, done) => writes.push({ text, done }) },
    { acknowledge: (n) => acks.push(n), hidden: () => hidden, parsed: (t) => parsed.push(t) },
  );
  let next = 0;
  /** Parses the next `count` writes. */
  const parse = (count = 1) => {
    for (let i = 0; i < count && next < writes.length; i += 1) writes[next++].done?.();
  };
  const sum = (xs: number[]) => xs.reduce((a, b) => a + b, 0);
  return { feed, writes, acks, parsed, parse, sum, setHidden: (h: boolean) => (hidden = h) };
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
    expect(h.feed.queued).toEqual({ backlog: 0, inView: 0, owed: 0, dropped: 0 });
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

  it('while hidden, output is acknowledged as it comes and the backlog keeps the newest lines', () => {
    const h = harness();
    h.setHidden(true);
    const line = 'y'.repeat(99) + '\n';
    const chunk = line.repeat(1000); // 100,000 units
    const chunks = Math.ceil((FEED_LIMIT + BACKLOG_LIMIT) / chunk.length) + 10;
    for (let i = 0; i < chunks; i += 1) h.feed.output(chunk);
    h.feed.line('[Process exited]');
    expect(h.sum(h.acks)).toBe(chunks * chunk.length);
    const q = h.feed.queued;
    expect(q.backlog).toBeLessThanOrEqual(BACKLOG_LIMIT + '[Process exited]'.length);
    expect(q.inView).toBeLessThanOrEqual(FEED_LIMIT + chunk.length);
    expect(q.dropped).toBeGreaterThan(0);
    expect(q.inView + q.backlog + q.dropped).toBe(chunks * chunk.length + '[Process exited]'.length);
    h.setHidden(false);
    h.feed.output('after');
    h.parse(1e6);
    h.parse(1e6);
    const shown = h.writes.map((w) => w.text);
    expect(shown.slice(-2)).toEqual(['[Process exited]', 'after']);
    // What was kept starts at a line and nothing acknowledged twice.
    expect(shown.slice(0, -2).join('').length % line.length).toBe(0);
    expect(h.sum(h.acks)).toBe(chunks * chunk.length + 'after'.length);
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
