// "Send Feedback": category, optional reply e-mail and message, posted with anonymous app
// data. The status bar opens it through its feedback dialog host. Its texts are the
// feedbackDialog family (and common's shared words).

import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { defaultFeedbackContact } from './contactPreferences';
import {
  DEFAULT_FEEDBACK_CATEGORY,
  FEEDBACK_CATEGORIES,
  FeedbackSubmitError,
  feedbackErrorKind,
  submitFeedback,
  type FeedbackCategory,
} from './feedback';
import { showNotification } from '../reporting/notifications';
import { track } from '../reporting/usage';

export interface FeedbackDialogProps {
  isOpen: boolean;
  onClose(): void;
  feedbackBaseUrl: string;
  surface: string;
}

/** An example address, the same in every language. */
const CONTACT_PLACEHOLDER = 'you@example.com';

// The status bar mounts the dialog each time it opens: the category outlives one opening.
let lastCategory: FeedbackCategory = DEFAULT_FEEDBACK_CATEGORY;

export function FeedbackDialog({ isOpen, onClose, feedbackBaseUrl, surface }: FeedbackDialogProps) {
  const { t } = useTranslation();
  const [category, setCategoryState] = useState<FeedbackCategory>(lastCategory);
  const setCategory = (next: FeedbackCategory) => {
    lastCategory = next;
    setCategoryState(next);
  };
  const [contact, setContact] = useState('');
  const [message, setMessage] = useState('');
  const [sending, setSending] = useState(false);
  const sendingRef = useRef(false);
  const hasBase = feedbackBaseUrl.trim() !== '';

  useEffect(() => {
    if (isOpen) setContact(defaultFeedbackContact());
  }, [isOpen]);

  useEffect(() => {
    if (isOpen) track('feedback_dialog_opened', { surface, panelName: category });
  }, [isOpen, category, surface]);

  if (!isOpen) return null;

  const close = () => {
    if (!sendingRef.current) onClose();
  };

  // The service's own failures in the window's language; a network failure keeps the platform's text.
  const failureText = (error: unknown): string => {
    if (error instanceof FeedbackSubmitError) return t(`feedbackDialog.errors.${error.reason}`, { status: error.status });
    return error instanceof Error && error.message ? error.message : t('feedbackDialog.sendFailed');
  };

  const send = async () => {
    if (sendingRef.current) return;
    sendingRef.current = true;
    setSending(true);
    try {
      await submitFeedback(feedbackBaseUrl, { category, contact, message });
      track('feedback_submitted', { surface, panelName: category, success: true });
      showNotification({ color: 'teal', message: t('feedbackDialog.sent') });
      setCategory(DEFAULT_FEEDBACK_CATEGORY);
      setContact('');
      setMessage('');
      sendingRef.current = false;
      onClose();
    } catch (error) {
      track('feedback_submit_failed', { surface, panelName: category, success: false, errorKind: feedbackErrorKind(error) });
      showNotification({ color: 'red', message: failureText(error) });
    } finally {
      sendingRef.current = false;
      setSending(false);
    }
  };

  const canSend = !sending && message.trim() !== '' && hasBase;
  const title = t('feedbackDialog.title');
  return (
    <div className="hm-preset-dialog-backdrop" onMouseDown={(event) => event.target === event.currentTarget && close()}>
      <div
        className="hm-preset-dialog hm-feedback-dialog"
        role="dialog"
        aria-modal="true"
        aria-label={title}
        data-surface={surface}
        onKeyDown={(event) => event.key === 'Escape' && close()}
      >
        <h2>{title}</h2>
        <p className="hm-feedback-note">{t('feedbackDialog.note')}</p>
        <label>
          {t('common.category')}
          <select value={category} onChange={(event) => setCategory(event.target.value as FeedbackCategory)} disabled={sending}>
            {FEEDBACK_CATEGORIES.map((c) => (
              <option key={c.value} value={c.value}>
                {t(`feedbackDialog.categories.${c.labelKey}`)}
              </option>
            ))}
          </select>
        </label>
        <label>
          {t('common.replyEmail')}
          <input type="email" dir="ltr" placeholder={CONTACT_PLACEHOLDER} value={contact} onChange={(event) => setContact(event.target.value)} />
        </label>
        <label>
          {t('common.message')}
          <textarea
            rows={6}
            placeholder={t('feedbackDialog.messagePlaceholder')}
            value={message}
            onChange={(event) => setMessage(event.target.value)}
          />
        </label>
        {hasBase ? null : <p className="hm-feedback-unavailable">{t('feedbackDialog.unavailable')}</p>}
        <div className="hm-preset-dialog-buttons">
          <button type="button" onClick={close} disabled={sending}>
            {t('common.cancel')}
          </button>
          <button type="button" className="hm-primary" onClick={() => void send()} disabled={!canSend}>
            {t('common.send')}
          </button>
        </div>
      </div>
    </div>
  );
}
