// A small modal dialog over the window: a title, its content and Escape to close.

import { useEffect, useId, useRef, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';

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

export interface DialogFormProps {
  submitLabel: string;
  onSubmit(): void;
  onCancel(): void;
  children: ReactNode;
}

/** The fields of a dialog with Cancel and the submit button; Enter in a field submits. */
export function DialogForm({ submitLabel, onSubmit, onCancel, children }: DialogFormProps) {
  const { t } = useTranslation();
  return (
    <form
      className="hm-dialog-form"
      noValidate
      onSubmit={(event) => {
        event.preventDefault();
        onSubmit();
      }}
    >
      {children}
      <div className="hm-dialog-actions">
        <button type="button" onClick={onCancel}>
          {t('common.cancel')}
        </button>
        <button type="submit" className="hm-primary">
          {submitLabel}
        </button>
      </div>
    </form>
  );
}
