// The optional reply e-mail: a wide modal without a close button. Escape and clicks
// beside it do nothing; only one of its two buttons, with a complete choice, ends it.

import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import {
  getContactPreference,
  updateContactPreference,
  useContactPreference,
  type ReplyPreference,
} from '../services/contactPreferences';
import { hideNotification, showNotification } from '../reporting/notifications';
import { useWorkspaceStore } from '../stores/workspaceStore';
import { contactSavePatch, contactStatus, DO_NOT_SHARE_PATCH } from './contactChoice';
import { contactDialogWanted } from './firstRunSteps';

const CHOICES: { value: ReplyPreference; key: string }[] = [
  { value: 'important-only', key: 'importantOnly' },
  { value: 'occasional-updates', key: 'occasionalUpdates' },
  { value: 'do-not-share', key: 'doNotShare' },
];

export const CONTACT_INVALID_NOTIFICATION_ID = 'contact-preference-invalid';

/** Open while the stored preference is incomplete and the workspace has a tab. */
export function ContactPreferenceGate() {
  const preference = useContactPreference();
  const tabCount = useWorkspaceStore((s) => s.tabs.length);
  return contactDialogWanted(preference, tabCount) ? <ContactPreferenceDialog /> : null;
}

export function ContactPreferenceDialog() {
  const { t } = useTranslation();
  // The fields start from what is stored when the dialog opens.
  const [preference, setPreference] = useState<ReplyPreference>(() => getContactPreference().preference);
  const [email, setEmail] = useState(() => getContactPreference().email);
  const dialog = useRef<HTMLDivElement>(null);

  // Keyboard input belongs to the dialog while it is open, and goes back where it was after.
  useEffect(() => {
    const previous = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    dialog.current?.focus();
    return () => {
      if (previous?.isConnected) previous.focus();
    };
  }, []);

  const sharing = preference !== 'do-not-share';
  const status = contactStatus(preference, email);

  const save = () => {
    const patch = contactSavePatch(preference, email);
    if (!patch) {
      showNotification({ id: CONTACT_INVALID_NOTIFICATION_ID, color: 'yellow', message: t('contactPreferences.notifications.invalidEmail') });
      return;
    }
    updateContactPreference(patch);
    hideNotification(CONTACT_INVALID_NOTIFICATION_ID);
    showNotification({ color: 'teal', message: t('contactPreferences.notifications.saved') });
  };

  const keepOpen = (event: KeyboardEvent) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
    }
  };

  return (
    <div className="hm-firstrun-backdrop hm-contact-backdrop" onKeyDown={keepOpen}>
      <div
        ref={dialog}
        className="hm-firstrun-card hm-contact-dialog"
        role="dialog"
        aria-modal="true"
        aria-labelledby="hm-contact-title"
        tabIndex={-1}
      >
        <h2 id="hm-contact-title">{t('contactPreferences.title')}</h2>
        <p>{t('contactPreferences.intro')}</p>
        <div role="radiogroup" className="hm-contact-choices" aria-labelledby="hm-contact-title">
          {CHOICES.map((choice) => (
            <label key={choice.value} className="hm-contact-choice" data-checked={preference === choice.value}>
              <input
                type="radio"
                name="hm-contact-preference"
                value={choice.value}
                checked={preference === choice.value}
                onChange={() => setPreference(choice.value)}
              />
              <span>
                <strong>{t(`contactPreferences.options.${choice.key}.label`)}</strong>
                <span className="hm-firstrun-muted">{t(`contactPreferences.options.${choice.key}.description`)}</span>
              </span>
            </label>
          ))}
        </div>
        <label className="hm-firstrun-field">
          <span>{t('common.replyEmail')}</span>
          <input
            type="email"
            dir="ltr"
            name="hm-contact-email"
            autoComplete="email"
            value={email}
            disabled={!sharing}
            aria-invalid={status === 'invalidEmail'}
            aria-describedby="hm-contact-status"
            onChange={(event) => setEmail(event.target.value)}
          />
        </label>
        <p id="hm-contact-status" className="hm-contact-status" data-status={status}>
          {t(`contactPreferences.status.${status}`)}
        </p>
        <div className="hm-firstrun-actions">
          <button type="button" onClick={() => updateContactPreference(DO_NOT_SHARE_PATCH)}>
            {t('contactPreferences.actions.doNotShare')}
          </button>
          <button type="button" className="hm-firstrun-primary" onClick={save}>
            {t('contactPreferences.actions.save')}
          </button>
        </div>
      </div>
    </div>
  );
}
