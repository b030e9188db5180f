// What the terminal view takes from the theme: colours over a transparent
// background (the workspace's background or gradient shows through) and the font.

import type { TerminalTheme } from '../config/types';

export interface TerminalViewTheme {
  background: string;
  foreground: string;
  cursor: string;
  cursorAccent: string;
  selectionBackground: string;
  black: string;
  red: string;
  green: string;
  yellow: string;
  blue: string;
  magenta: string;
  cyan: string;
  white: string;
  brightBlack: string;
  brightRed: string;
  brightGreen: string;
  brightYellow: string;
  brightBlue: string;
  brightMagenta: string;
  brightCyan: string;
  brightWhite: string;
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
    fontFamily: terminal.fontFamily,
    fontSize: terminal.fontSize,
    fontWeight: terminal.fontWeight,
    fontWeightBold: terminal.fontWeightBold,
    cursorBlink: terminal.cursorBlink,
    drawBoldTextInBrightColors: terminal.drawBoldTextInBrightColors,
  };
}
