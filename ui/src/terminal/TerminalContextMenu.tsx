// The pane's right-click menu. It closes on Escape and on any pointer press outside it.

import { useEffect, useRef } from 'react';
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

export function TerminalContextMenu(props: TerminalContextMenuProps) {
  const { t } = useTranslation();
  const ref = useRef<HTMLDivElement | null>(null);
  const { onClose } = props;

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
