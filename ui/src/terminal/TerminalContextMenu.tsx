// The pane's right-click menu. It closes on Escape and on any pointer press outside it.

import { useEffect, useLayoutEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';

export interface TerminalContextMenuProps {
  x: number;
  y: number;
  hasSelection: boolean;
  showClose: boolean;
  canClose: boolean;
  onClose(): void;
  onCopy(): void;
  onPaste(): void;
  onPasteSlowly(): void;
  onCloseTerminal(): void;
}

/**
 * Where a menu of `width` × `height` opened at the pointer (x, y) goes so that all of it is in
 * the window: above the pointer when it would run past the bottom (a right click on the
 * prompt's row), to the left when it would run past the right edge.
 */
export function menuPlacement(x: number, y: number, width: number, height: number, viewWidth: number, viewHeight: number) {
  const left = x + width > viewWidth ? Math.max(0, viewWidth - width) : x;
  const top = y + height > viewHeight ? Math.max(0, y - height) : y;
  return { left, top };
}

export function TerminalContextMenu(props: TerminalContextMenuProps) {
  const { t } = useTranslation();
  const ref = useRef<HTMLDivElement | null>(null);
  const { onClose, x, y } = props;

  useLayoutEffect(() => {
    const menu = ref.current;
    if (!menu) return;
    const { width, height } = menu.getBoundingClientRect();
    const place = menuPlacement(x, y, width, height, window.innerWidth, window.innerHeight);
    menu.style.left = `${place.left}px`;
    menu.style.top = `${place.top}px`;
  }, [x, y]);

  useEffect(() => {
    const onPointer = (event: Event) => {
      if (ref.current && event.target instanceof Node && ref.current.contains(event.target)) return;
      onClose();
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onClose();
    };
    document.addEventListener('pointerdown', onPointer, true);
    document.addEventListener('keydown', onKey, true);
    ref.current?.querySelector<HTMLButtonElement>('button:not(:disabled)')?.focus();
    return () => {
      document.removeEventListener('pointerdown', onPointer, true);
      document.removeEventListener('keydown', onKey, true);
    };
  }, [onClose]);

  const item = (label: string, enabled: boolean, action: () => void) => (
    <button
      type="button"
      role="menuitem"
      disabled={!enabled}
      onClick={() => {
        onClose();
        action();
      }}
    >
      {label}
    </button>
  );

  return (
    <div
      ref={ref}
      className="hm-terminal-menu"
      role="menu"
      aria-label={t('terminalPane.menu.label')}
      style={{ left: props.x, top: props.y }}
      onMouseDown={(event) => event.stopPropagation()}
      onContextMenu={(event) => {
        event.preventDefault();
        event.stopPropagation();
      }}
    >
      {item(t('terminalPane.menu.copy'), props.hasSelection, props.onCopy)}
      {item(t('terminalPane.menu.paste'), true, props.onPaste)}
      {item(t('terminalPane.menu.pasteSlowly'), true, props.onPasteSlowly)}
      {props.showClose ? item(t('terminalPane.menu.close'), props.canClose, props.onCloseTerminal) : null}
    </div>
  );
}
