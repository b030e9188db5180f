// The Add/Edit preset dialog. Saving with an empty label or command does nothing and keeps it open.

import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { PresetItem } from '../config/types';
import { presetFromDraft, type PresetDraft } from './presetLogic';

export interface PresetDialogProps {
  mode: 'add' | 'edit';
  initial: PresetDraft;
  onCancel(): void;
  onSave(preset: PresetItem): void;
}

export function PresetDialog({ mode, initial, onCancel, onSave }: PresetDialogProps) {
  const { t } = useTranslation();
  const [draft, setDraft] = useState<PresetDraft>(initial);
  const labelRef = useRef<HTMLInputElement | null>(null);

  useEffect(() => {
    labelRef.current?.focus();
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onCancel();
    };
    document.addEventListener('keydown', onKey, true);
    return () => document.removeEventListener('keydown', onKey, true);
  }, [onCancel]);

  const submit = () => {
    const preset = presetFromDraft(draft);
    if (preset) onSave(preset);
  };
  const title = mode === 'add' ? t('presetBar.dialog.addTitle') : t('presetBar.dialog.editTitle');

  return (
    <div className="hm-preset-dialog-backdrop" onMouseDown={(event) => event.target === event.currentTarget && onCancel()}>
      <form
        className="hm-preset-dialog"
        role="dialog"
        aria-modal="true"
        aria-label={title}
        onSubmit={(event) => {
          event.preventDefault();
          submit();
        }}
      >
        <h2>{title}</h2>
        <label>
          <span>{t('presetBar.dialog.label')}</span>
          <input
            ref={labelRef}
            name="label"
            value={draft.label}
            placeholder={t('presetBar.dialog.labelPlaceholder')}
            onChange={(event) => setDraft({ ...draft, label: event.target.value })}
          />
        </label>
        <label>
          <span>{t('presetBar.dialog.command')}</span>
          <textarea
            name="command"
            dir="ltr"
            rows={3}
            value={draft.command}
            placeholder={t('presetBar.dialog.commandPlaceholder')}
            onChange={(event) => setDraft({ ...draft, command: event.target.value })}
          />
        </label>
        <label className="hm-preset-dialog-check">
          <input
            type="checkbox"
            name="sendEnter"
            checked={draft.sendEnter}
            onChange={(event) => setDraft({ ...draft, sendEnter: event.target.checked })}
          />
          <span>{t('presetBar.dialog.sendEnter')}</span>
        </label>
        <p className="hm-preset-dialog-note">{t('presetBar.dialog.sendEnterNote')}</p>
        <div className="hm-preset-dialog-buttons">
          <button type="button" onClick={onCancel}>
            {t('presetBar.dialog.cancel')}
          </button>
          <button type="submit" className="hm-primary">
            {mode === 'add' ? t('presetBar.dialog.add') : t('presetBar.dialog.save')}
          </button>
        </div>
      </form>
    </div>
  );
}
