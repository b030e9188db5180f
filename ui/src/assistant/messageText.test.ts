import { describe, expect, it } from 'vitest';
import { segmentText, textSegments, type SegmentedText } from './messageText';

describe('textSegments', () => {
  it.each([
    ['short text stays whole', 'hello', 8, ['hello']],
    ['exactly the limit stays whole', 'abcdefgh', 8, ['abcdefgh']],
    ['cut after the last line feed of the second half', 'abcde\nfghij\nklm', 8, ['abcde\n', 'fghij\n', 'klm']],
    ['a line feed in the first half is too early: cut at the limit', 'ab\ncdefghijkl', 8, ['ab\ncdefg', 'hijkl']],
    ['one long line is cut at the limit', 'x'.repeat(20), 8, ['x'.repeat(8), 'x'.repeat(8), 'x'.repeat(4)]],
  ])('%s', (_name, text, limit, segments) => {
    expect(textSegments(text, limit)).toEqual(segments);
  });

  it('a growing text keeps the blocks it had but its last', () => {
    let text = '';
    let before: string[] = [''];
    for (let i = 0; i < 400; i += 1) {
      text += i % 7 === 0 ? `line ${i}\n` : `w${i} `;
      const now = textSegments(text, 64);
      expect(now.join('')).toBe(text);
      expect(now.every((s) => s.length <= 64)).toBe(true);
      expect(now.slice(0, before.length - 1)).toEqual(before.slice(0, -1));
      before = now;
    }
    expect(before.length).toBeGreaterThan(20);
  });

  // A text cut again with the blocks of the one before it gets the blocks of a fresh cut, whatever changed.
  it.each([
    ['a growing text without line feeds', (i: number) => 'x'.repeat(i * 37)],
    ['a growing text with line feeds', (i: number) => Array.from({ length: i * 5 }, (_, k) => `w${k}${k % 7 === 0 ? '\n' : ' '}`).join('')],
    ['an end that changes, as a tag still arriving is cut', (i: number) => `${'ab\n'.repeat(i * 9)}${i % 2 ? '' : 'tail\n'.repeat(i % 5)}`],
    ['a line feed arriving in the window of a kept cut', (i: number) => 'y'.repeat(100) + (i % 2 ? 'z'.repeat(i * 30) : '\n' + 'z'.repeat(i * 30))],
    ['a start that changes', (i: number) => (i === 20 ? 'Z' : 'a') + 'b'.repeat(i * 40)],
    ['a text that shrinks', (i: number) => 'c'.repeat(2000 - i * 45)],
  ])('%s', (_name, textAt) => {
    let previous: SegmentedText | null = null;
    for (let i = 1; i <= 40; i += 1) {
      const text = textAt(i);
      previous = segmentText(text, previous, 64);
      expect(previous.segments).toEqual(textSegments(text, 64));
    }
  });
});
