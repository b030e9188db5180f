import { describe, expect, it } from 'vitest';
import { textSegments } from './messageText';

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
});
