// Turns raw PTY output into plain text for readers (AI Help, the control bridge):
// escape sequences removed, carriage returns and backspaces applied, repeats folded.

// An OSC runs from ESC ] to its first terminator (BEL or ESC \). A following ESC that
// is not a terminator aborts it, as a terminal does. Stopping at the first terminator
// keeps visible text between sequences (hyperlinked names, prompt marks).
const OSC = /\x1b\][^\x07\x1b]*(?:\x07|\x1b\\|(?=\x1b))/g;
const OTHER_ESCAPES = /\x1b(?:[\x40-\x5a\x5c-\x5f]|\[[\x30-\x3f]*[\x20-\x2f]*[\x40-\x7e])/g;
const CONTROLS = /[\x00-\x07\x0b-\x1f\x7f]/g;

function applyBackspaces(text: string): string {
  if (!text.includes('\b')) return text;
  const out: string[] = [];
  for (const ch of text) {
    if (ch === '\b') {
      if (out.length > 0 && out[out.length - 1] !== '\n') out.pop();
    } else {
      out.push(ch);
    }
  }
  return out.join('');
}

export function cleanTerminalOutput(raw: string): string {
  let text = raw.replace(OSC, '').replace(OTHER_ESCAPES, '');
  text = text.replace(/\r\n/g, '\n').replace(/\r/g, '\n');
  text = applyBackspaces(text).replace(CONTROLS, '');
  const lines: string[] = [];
  for (const line of text.split('\n')) {
    if (lines.length === 0 || lines[lines.length - 1] !== line) lines.push(line);
  }
  return lines.join('\n').replace(/\n{3,}/g, '\n\n');
}
