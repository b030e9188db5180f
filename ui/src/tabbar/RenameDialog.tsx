// Renames a tab: the trimmed name replaces the title; an empty one changes nothing.

import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Dialog, DialogForm } from './Dialog';

export interface RenameDialogProps {
  /** The tab's label as the tab list shows it. */
  currentLabel: string;
  onRename(title: string): void;
  onClose(): void;
}

export function RenameDialog({ currentLabel, onRename, onClose }: RenameDialogProps) {
  const { t } = useTranslation();
  const [value, setValue] = useState(currentLabel);
  const submit = () => {
    const title = value.trim();
    if (title) onRename(title);
    onClose();
  };
  return (
    <Dialog title={t('tabBar.rename.title')} onClose={onClose} selectField>
      <DialogForm submitLabel={t('common.save')} onSubmit={submit} onCancel={onClose}>
        <label className="hm-field">
          <span>{t('tabBar.rename.field')}</span>
          <input
            type="text"
            aria-label={t('tabBar.rename.fieldName')}
            value={value}
            placeholder={currentLabel || t('tabBar.rename.placeholder')}
            onChange={(event) => setValue(event.target.value)}
          />
        </label>
      </DialogForm>
    </Dialog>
  );
}
