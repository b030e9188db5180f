// "Send Feedback": category, optional reply e-mail and message, posted with anonymous app
// data. The status bar opens it through its feedback dialog host.

import { useEffect, useRef, useState } from 'react';
import { defaultFeedbackContact } from './contactPreferences';
import { DEFAULT_FEEDBACK_CATEGORY, FEEDBACK_CATEGORIES, feedbackErrorKind, submitFeedback, type FeedbackCategory } from './feedback';
import { showNotification } from './notifications';
import { track } from './usage';

export interface FeedbackDialogProps {
  isOpen: boolean;
  onClose(): void;
  feedbackBaseUrl: string;
  surface: string;
}

export const FEEDBACK_NOTE =
  'Send a bug report, complaint, idea, or feature request. This form does not attach terminal contents, commands, clipboard text, file paths, or secrets automatically. It only sends what you type here plus anonymous app metadata like version, OS, and locale. If you already shared a reply email on first run, it is used here as the default contact.';
export const FEEDBACK_UNAVAILABLE = 'Feedback is temporarily unavailable because the feedback endpoint is not configured.';

// The status bar mounts the dialog each time it opens: the category outlives one opening.
let lastCategory: FeedbackCategory = DEFAULT_FEEDBACK_CATEGORY;

export function FeedbackDialog({ isOpen, onClose, feedbackBaseUrl, surface }: FeedbackDialogProps) {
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

  const send = async () => {
    if (sendingRef.current) return;
    sendingRef.current = true;
    setSending(true);
    try {
      await submitFeedback(feedbackBaseUrl, { category, contact, message });
      track('feedback_submitted', { surface, panelName: category, success: true });
      showNotification({ color: 'teal', message: 'Feedback sent. Thanks for the report or idea.' });
      setCategory(DEFAULT_FEEDBACK_CATEGORY);
      setContact('');
      setMessage('');
      sendingRef.current = false;
      onClose();
    } catch (error) {
      track('feedback_submit_failed', { surface, panelName: category, success: false, errorKind: feedbackErrorKind(error) });
      const text = error instanceof Error && error.message ? error.message : 'Could not send feedback right now.';
      showNotification({ color: 'red', message: text });
    } finally {
      sendingRef.current = false;
      setSending(false);
    }
  };

  const canSend = !sending && message.trim() !== '' && hasBase;
  return (
    <div className="hm-preset-dialog-backdrop" onMouseDown={(event) => event.target === event.currentTarget && close()}>
      <div
        className="hm-preset-dialog hm-feedback-dialog"
        role="dialog"
        aria-modal="true"
        aria-label="Send Feedback"
        data-surface={surface}
        onKeyDown={(event) => event.key === 'Escape' && close()}
      >
        <h2>Send Feedback</h2>
        <p>{FEEDBACK_NOTE}</p>
        <label>
          Category
          <select value={category} onChange={(event) => setCategory(event.target.value as FeedbackCategory)} disabled={sending}>
            {FEEDBACK_CATEGORIES.map((c) => (
              <option key={c.value} value={c.value}>
                {c.label}
              </option>
            ))}
          </select>
        </label>
        <label>
          Reply email
          <input type="email" dir="ltr" placeholder="you@example.com" value={contact} onChange={(event) => setContact(event.target.value)} />
        </label>
        <label>
          Message
          <textarea
            rows={6}
            placeholder="Tell me what went wrong, what you wish existed, or what you want changed."
            value={message}
            onChange={(event) => setMessage(event.target.value)}
          />
        </label>
        {hasBase ? null : <p className="hm-feedback-unavailable">{FEEDBACK_UNAVAILABLE}</p>}
        <div className="hm-preset-dialog-buttons">
          <button type="button" onClick={close} disabled={sending}>
            Cancel
          </button>
          <button type="button" className="hm-primary" onClick={() => void send()} disabled={!canSend}>
            Send
          </button>
        </div>
      </div>
    </div>
  );
}
