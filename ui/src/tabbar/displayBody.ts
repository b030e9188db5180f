// The small document of a display tab: one block per line, with headings ("#", "##",
// "###") and bullets ("-", "*") at the start of a line; nothing else is interpreted.

export type DisplayBlock =
  | { kind: 'spacer' }
  | { kind: 'heading'; level: 1 | 2 | 3; text: string }
  | { kind: 'bullet'; text: string }
  | { kind: 'paragraph'; text: string };

const HEADING = /^(###|##|#)\s+(.*)$/s;
const BULLET = /^[-*]\s+(.*)$/s;

export function displayBlocks(body: string): DisplayBlock[] {
  if (!body.trim()) return [];
  return body.split(/\r?\n/).map((line): DisplayBlock => {
    if (!line.trim()) return { kind: 'spacer' };
    const heading = HEADING.exec(line);
    if (heading) return { kind: 'heading', level: heading[1]!.length as 1 | 2 | 3, text: heading[2]! };
    const bullet = BULLET.exec(line);
    if (bullet) return { kind: 'bullet', text: bullet[1]! };
    return { kind: 'paragraph', text: line };
  });
}
