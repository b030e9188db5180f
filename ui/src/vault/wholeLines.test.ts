import { describe, expect, it } from 'vitest';
import { wholeLinesHeight } from './wholeLines';

describe('wholeLinesHeight', () => {
  it.each([
    // available, line height, expected
    [100, 16.2, 97.2], // six lines; a seventh would be cut
    [97, 16.2, 97.2], // six lines within the half pixel layout rounds away
    [48.6, 16.2, 48.6],
    [20, 16.2, 32.4], // never under two lines
    [0, 16.2, 32.4],
    [55, 0, 55], // no line height to go by: what is available
    [55, Number.NaN, 55],
  ])('%d px at lines of %d px: %d px', (available, lineHeight, expected) => {
    expect(wholeLinesHeight(available, lineHeight)).toBeCloseTo(expected, 6);
  });
});
