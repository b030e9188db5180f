// A long message is shown in blocks of at most 16,384 characters, each ending at a line end where the text
// has one: a message that grows (a streamed reply) then changes only its last block, and the page
// lays out only the blocks on the screen (assistant.css) instead of the whole text on every frame.

export const SEGMENT_LIMIT = 16 * 1024;

/** The blocks of `text` in order; they join to `text`. A block is cut after its last line feed
 * in its second half, else at the limit. The cuts depend only on the text before them. */
export function textSegments(text: string, limit = SEGMENT_LIMIT): string[] {
  const segments: string[] = [];
  let start = 0;
  while (text.length - start > limit) {
    const newline = text.lastIndexOf('\n', start + limit - 1);
    const end = newline >= start + limit / 2 ? newline + 1 : start + limit;
    segments.push(text.slice(start, end));
    start = end;
  }
  segments.push(text.slice(start));
  return segments;
}
