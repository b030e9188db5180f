// A long message is shown in blocks of at most 16,384 characters, each ending at a line end where the text
// has one: a message that grows (a streamed reply) then changes only its last block, and the page
// lays out only the blocks on the screen (assistant.css) instead of the whole text on every frame.

export const SEGMENT_LIMIT = 16 * 1024;

/** A text and its blocks. */
export interface SegmentedText {
  text: string;
  segments: string[];
}

/** The blocks of `text` in order; they join to `text`. A block is cut after its last line feed
 * in its second half, else at the limit. The cuts depend only on the text before them. */
export function textSegments(text: string, limit = SEGMENT_LIMIT): string[] {
  return segmentText(text, null, limit).segments;
}

/**
 * `textSegments(text)`, reusing the blocks of `previous` (the same strings) that the new text
 * leaves as they were: a text that grows costs a comparison of what it kept and the cutting of
 * what is new, and a view drawing the kept blocks sees the very strings it drew before.
 */
export function segmentText(text: string, previous: SegmentedText | null, limit = SEGMENT_LIMIT): SegmentedText {
  const half = Math.ceil(limit / 2);
  const segments: string[] = [];
  let start = 0;
  const count = previous ? previous.segments.length - 1 : 0;  // its last block is cut again
  if (previous && count > 0) {
    const lastStart = previous.text.length - previous.segments[count]!.length;
    // Every kept cut was decided by the text before `decided`, and made because more text followed.
    const decided = lastStart - previous.segments[count - 1]!.length + limit;
    if (text.length > decided && startsTheSame(text, previous, count, decided)) {
      segments.push(...previous.segments.slice(0, count));
      start = lastStart;
    }
  }
  while (text.length - start > limit) {
    // Only the block's second half is searched: a text without line feeds costs its length, not
    // its length for every block.
    const newline = text.slice(start + half, start + limit).lastIndexOf('\n');
    const end = newline >= 0 ? start + half + newline + 1 : start + limit;
    segments.push(text.slice(start, end));
    start = end;
  }
  segments.push(text.slice(start));
  return { text, segments };
}

// Whether `text` begins with the first `decided` characters of `previous.text`, compared in place
// (block by block, then what follows the kept blocks), without copying either text.
function startsTheSame(text: string, previous: SegmentedText, count: number, decided: number): boolean {
  let at = 0;
  for (let i = 0; i < count; i += 1) {
    const segment = previous.segments[i]!;
    if (!text.startsWith(segment, at)) return false;
    at += segment.length;
  }
  return text.startsWith(previous.segments[count]!.slice(0, decided - at), at);
}
