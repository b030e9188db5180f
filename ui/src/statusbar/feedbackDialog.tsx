// Where the feedback dialog opens. The feedback form registers its view here; the status bar
// asks for the dialog with the feedback service's base and the surface it was opened from.
// The dialog is drawn at the window's root, not inside the status bar, so it takes none of
// the bar's one-line layout, small type or button look.

import type { ComponentType, ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { useTranslation } from 'react-i18next';
import { create } from 'zustand';

export interface FeedbackDialogRequest {
  baseUrl: string;
  surface: string;
}

export interface FeedbackDialogViewProps extends FeedbackDialogRequest {
  onClose(): void;
}

interface FeedbackDialogState {
  request: FeedbackDialogRequest | null;
  open(request: FeedbackDialogRequest): void;
  close(): void;
}

export const useFeedbackDialogStore = create<FeedbackDialogState>()((set) => ({
  request: null,
  open: (request) => set({ request }),
  close: () => set({ request: null }),
}));

let registeredView: ComponentType<FeedbackDialogViewProps> | null = null;

export function registerFeedbackDialogView(view: ComponentType<FeedbackDialogViewProps> | null): void {
  registeredView = view;
}

export function openFeedbackDialog(request: FeedbackDialogRequest): void {
  useFeedbackDialogStore.getState().open(request);
}

function atWindowRoot(dialog: ReactNode) {
  return createPortal(dialog, document.querySelector('.hm-window') ?? document.body);
}

/** Shows the open dialog: the registered form, or an empty frame until the form exists. */
export function FeedbackDialogHost() {
  const { t } = useTranslation();
  const request = useFeedbackDialogStore((s) => s.request);
  const close = useFeedbackDialogStore((s) => s.close);
  if (!request) return null;
  const View = registeredView;
  if (View) return atWindowRoot(<View {...request} onClose={close} />);
  return atWindowRoot(
    <div className="hm-preset-dialog-backdrop" onMouseDown={(event) => event.target === event.currentTarget && close()}>
      <div className="hm-preset-dialog" role="dialog" aria-modal="true" aria-label={t('statusBar.feedback')} data-surface={request.surface}>
        <h2>{t('statusBar.feedback')}</h2>
        <div className="hm-preset-dialog-buttons">
          <button type="button" onClick={close}>
            {t('common.cancel')}
          </button>
        </div>
      </div>
    </div>,
  );
}
