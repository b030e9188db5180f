import { describe, expect, it } from 'vitest';
import { cleanTerminalOutput } from './cleanOutput';

const ESC = '\x1b';
const BEL = '\x07';
const ST = `${ESC}\\`;

describe('cleanTerminalOutput', () => {
  it.each([
    ['colour sequences around a word', `${ESC}[31mred${ESC}[0m`, 'red'],
    ['window title with BEL', `${ESC}]0;my title${BEL}$ ls`, '$ ls'],
    ['window title with ESC \\', `${ESC}]2;title${ST}prompt`, 'prompt'],
    ['two-character escapes', `${ESC}Ma${ESC}Db${ESC}_c`, 'abc'],
    ['CSI with parameters and intermediates', `${ESC}[?2004h${ESC}[2 qok${ESC}[1;32Hx`, 'okx'],
    ['CR LF and lone CR', 'a\r\nb\rc', 'a\nb\nc'],
    ['backspace', 'ab\bc', 'ac'],
    ['two backspaces past the start', 'a\b\bb', 'b'],
    ['backspace never eats a line feed', 'a\n\bb', 'a\nb'],
    ['controls removed, tab kept', 'a\x00\x01\tb\x7f\x0bc', 'a\tbc'],
    ['three identical lines', 'x\nx\nx\ny', 'x\ny'],
    ['five empty lines', 'a\n\n\n\n\n\nb', 'a\n\nb'],
    ['many line feeds between different lines', 'a\n \n\n\n \nb', 'a\n \n\n \nb'],
    ['a stray ESC that starts nothing', `a${ESC}`, 'a'],
  ])('%s', (_name, raw, expected) => {
    expect(cleanTerminalOutput(raw)).toBe(expected);
  });

  // Each sequence ends at its first terminator, so text between two sequences stays.
  it.each([
    ['hyperlinked file names', `${ESC}]8;;file:///a.txt${ST}a.txt${ESC}]8;;${ST}  ${ESC}]8;;file:///b.txt${ST}b.txt${ESC}]8;;${ST}`, 'a.txt  b.txt'],
    ['prompt marks with BEL', `${ESC}]133;A${BEL}user@host$ ${ESC}]133;B${BEL}ls${BEL}`, 'user@host$ ls'],
    ['mixed terminators', `${ESC}]0;t${ST}visible${ESC}]0;u${BEL}`, 'visible'],
    ['an OSC cut short by another sequence', `${ESC}]0;unfinished${ESC}[1mbold${ESC}[0m`, 'bold'],
  ])('keeps text between sequences: %s', (_name, raw, expected) => {
    expect(cleanTerminalOutput(raw)).toBe(expected);
  });

  it('stays linear on long backspace runs', () => {
    const raw = 'a'.repeat(50_000) + '\b'.repeat(50_000) + 'end';
    const started = performance.now();
    expect(cleanTerminalOutput(raw)).toBe('end');
    expect(performance.now() - started).toBeLessThan(1000);
  });
});
