// What the terminal view takes from the theme: colours over a transparent
// background (the workspace's background or gradient shows through) and the font.

import type { AnsiColors, TerminalTheme } from '../config/types';
import { drawableStack } from '../fonts/systemFamilies';

export interface TerminalViewTheme extends AnsiColors {
  background: string;
  foreground: string;
  cursor: string;
  cursorAccent: string;
  selectionBackground: string;
}

export interface TerminalViewOptions {
  theme: TerminalViewTheme;
  fontFamily: string;
  fontSize: number;
  fontWeight: number;
  fontWeightBold: number;
  cursorBlink: boolean;
  drawBoldTextInBrightColors: boolean;
}

export const TRANSPARENT_TERMINAL_BACKGROUND = 'rgba(0, 0, 0, 0)';

export function terminalViewOptions(terminal: TerminalTheme): TerminalViewOptions {
  return {
    theme: {
      background: TRANSPARENT_TERMINAL_BACKGROUND,
      foreground: terminal.foreground,
      cursor: terminal.cursor,
      cursorAccent: terminal.cursorAccent,
      selectionBackground: terminal.selectionBackground,
      ...terminal.ansiColors,
    },
    // Without the families the system lacks: the view measures its cells with the stack.
    fontFamily: drawableStack(terminal.fontFamily),
    fontSize: terminal.fontSize,
    fontWeight: terminal.fontWeight,
    fontWeightBold: terminal.fontWeightBold,
    cursorBlink: terminal.cursorBlink,
    drawBoldTextInBrightColors: terminal.drawBoldTextInBrightColors,
  };
}
