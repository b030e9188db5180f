// Asks for a web address and an optional title and opens the page as a display tab.

import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { hideNotification, showNotification } from '../reporting/notifications';
import { PRODUCT_WEB_HOST } from '../services/webDisplays';
import type { DisplayTabSpec } from '../services/displayTabs';
import { Dialog, DialogForm } from './Dialog';
import { submitWebPage } from './webPageForm';

/** One notice about the address at a time; it goes once a page opens. */
const ADDRESS_NOTICE = 'web-page-address';

export interface WebPageDialogProps {
  allowAnyWebsite: boolean;
  onOpen(display: DisplayTabSpec): void;
  onClose(): void;
}

export function WebPageDialog({ allowAnyWebsite, onOpen, onClose }: WebPageDialogProps) {
  const { t } = useTranslation();
  const [address, setAddress] = useState('https://');
  const [title, setTitle] = useState('');
  const limited = t('tabBar.webPage.limitedNote', { host: PRODUCT_WEB_HOST });

  const submit = () => {
    const result = submitWebPage(address, title, allowAnyWebsite);
    if (result.outcome === 'invalid') {
      showNotification({ id: ADDRESS_NOTICE, color: 'red', message: t('tabBar.webPage.invalid') });
      return;
    }
    if (result.outcome === 'not-embeddable') {
      showNotification({ id: ADDRESS_NOTICE, color: 'yellow', message: limited });
      return;
    }
    hideNotification(ADDRESS_NOTICE);
    onOpen(result.display);
    onClose();
  };

  return (
    <Dialog title={t('tabBar.webPage.title')} onClose={onClose}>
      <DialogForm submitLabel={t('tabBar.webPage.open')} onSubmit={submit} onCancel={onClose}>
        <label className="hm-field">
          <span>{t('tabBar.webPage.address')}</span>
          <input
            type="text"
            inputMode="url"
            dir="ltr"
            spellCheck={false}
            value={address}
            placeholder={t('tabBar.webPage.addressPlaceholder')}
            onChange={(event) => setAddress(event.target.value)}
          />
        </label>
        <label className="hm-field">
          <span>{t('tabBar.webPage.tabTitle')}</span>
          <input
            type="text"
            value={title}
            placeholder={t('tabBar.webPage.tabTitlePlaceholder')}
            onChange={(event) => setTitle(event.target.value)}
          />
        </label>
        <p className="hm-dialog-note">{allowAnyWebsite ? t('tabBar.webPage.anySiteNote') : limited}</p>
      </DialogForm>
    </Dialog>
  );
}
