// A small modal dialog over the window: a title, its content and Escape to close.

import { useEffect, useId, useRef, type ReactNode } from 'react';

export interface DialogProps {
  title: string;
  onClose(): void;
  children: ReactNode;
  className?: string;
  /** Select the first field's text when the dialog opens (else the caret goes to its end). */
  selectField?: boolean;
}

export function Dialog({ title, onClose, children, className, selectField = false }: DialogProps) {
  const titleId = useId();
  const box = useRef<HTMLDivElement | null>(null);

  useEffect(() => {
    const previous = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    const field = box.current?.querySelector<HTMLElement>('input, button');
    field?.focus();
    if (field instanceof HTMLInputElement) {
      if (selectField) field.select();
      else field.setSelectionRange?.(field.value.length, field.value.length);
    }
    return () => {
      if (previous?.isConnected) previous.focus();
    };
    // Only when the dialog opens.
  }, []);

  return (
    <div
      className="hm-dialog-overlay"
      onPointerDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <div
        ref={box}
        className={className ? `hm-dialog ${className}` : 'hm-dialog'}
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        onKeyDown={(event) => {
          if (event.key === 'Escape') {
            event.stopPropagation();
            onClose();
          }
        }}
      >
        <h2 id={titleId} className="hm-dialog-title">
          {title}
        </h2>
        {children}
      </div>
    </div>
  );
}
