// Terminal text zoom: the status bar's buttons and the menu's zoom items share these.

import { useConfigStore } from '../stores/configStore';

export const ZOOM_STEP = 1;
export const MIN_TERMINAL_FONT_SIZE = 8;
export const MAX_TERMINAL_FONT_SIZE = 40;
export const RESET_TERMINAL_FONT_SIZE = 14;

export type ZoomOperation = 'in' | 'out' | 'reset';

/** The font size an operation gives from `size`. */
export function zoomedFontSize(operation: ZoomOperation, size: number): number {
  const current = Number.isFinite(size) ? size : RESET_TERMINAL_FONT_SIZE;
  switch (operation) {
    case 'in':
      return Math.min(current + ZOOM_STEP, MAX_TERMINAL_FONT_SIZE);
    case 'out':
      return Math.max(current - ZOOM_STEP, MIN_TERMINAL_FONT_SIZE);
    case 'reset':
      return RESET_TERMINAL_FONT_SIZE;
  }
}

/** Applies an operation to the configured terminal font size; answers the size now in force. */
export function zoomTerminal(operation: ZoomOperation): number {
  const store = useConfigStore.getState();
  const current = store.config.theme.terminal.fontSize;
  const next = zoomedFontSize(operation, current);
  if (next !== current) store.updateTerminalFontSettings({ fontSize: next });
  return next;
}

export const zoomIn = () => zoomTerminal('in');
export const zoomOut = () => zoomTerminal('out');
export const zoomReset = () => zoomTerminal('reset');
