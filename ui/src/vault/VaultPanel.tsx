// The Quick Secrets panel in the left dock's lower section: setting up, unlocking and using
// the vault. Codes and secrets stay in this view's fields until submitted and are never logged.

import { useEffect, useLayoutEffect, useRef, useState, type FormEvent, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { IconLock, IconMinus, IconPlus, IconTrash } from '@tabler/icons-react';
import { track } from '../reporting/usage';
import { useConfigStore } from '../stores/configStore';
import { useWorkspaceStore } from '../stores/workspaceStore';
import { pasteSecret } from './pasteSecret';
import { autoLockMinutesOf, SURFACE, useSecretVaultStore } from './secretVaultStore';
import { MIN_UNLOCK_CODE_LENGTH } from './vaultRecord';
import { keepWholeLines } from './wholeLines';
import './vault.css';

const PANEL_NAME = 'secret-vault';

function errorText(error: unknown): string {
  if (error instanceof Error && error.message.trim() !== '') return error.message;
  return typeof error === 'string' && error.trim() !== '' ? error : 'Could not paste the secret.';
}

export function VaultPanel() {
  const { t } = useTranslation();
  const status = useSecretVaultStore((s) => s.status);
  const entries = useSecretVaultStore((s) => s.entries);
  const isBusy = useSecretVaultStore((s) => s.isBusy);
  const storeError = useSecretVaultStore((s) => s.error);
  const minutes = autoLockMinutesOf(useConfigStore((s) => s.config.features.secretVaultAutoLockMinutes));
  const activeTabId = useWorkspaceStore((s) => s.activeTabId);

  const [ownError, setOwnError] = useState<string | null>(null);
  const [formOpen, setFormOpen] = useState(false);
  const [newCode, setNewCode] = useState('');
  const [confirmCode, setConfirmCode] = useState('');
  const [unlockCode, setUnlockCode] = useState('');
  const [label, setLabel] = useState('');
  const [secret, setSecret] = useState('');
  const [sendEnter, setSendEnter] = useState(false);

  // Shown again means locked again; hidden (the switch off, the dock collapsed) locks at once.
  useEffect(() => {
    useSecretVaultStore.getState().initialize();
    track('panel_opened', { surface: SURFACE, panelName: PANEL_NAME });
    return () => useSecretVaultStore.getState().lockVault();
  }, []);

  // A new setting or another number of entries restarts the auto-lock; pasting does not.
  const seen = useRef({ minutes, count: entries.length });
  useEffect(() => {
    if (seen.current.minutes === minutes && seen.current.count === entries.length) return;
    seen.current = { minutes, count: entries.length };
    if (useSecretVaultStore.getState().status === 'unlocked') useSecretVaultStore.getState().syncAutoLockTimer();
  }, [minutes, entries.length]);

  // Leaving the unlocked view drops what the fields held.
  useEffect(() => {
    setNewCode('');
    setConfirmCode('');
    setUnlockCode('');
    setLabel('');
    setSecret('');
    setSendEnter(false);
    setFormOpen(false);
    setOwnError(null);
  }, [status]);

  const edited = (apply: (value: string) => void) => (value: string) => {
    apply(value);
    setOwnError(null);
    if (useSecretVaultStore.getState().error !== null) useSecretVaultStore.getState().clearError();
  };

  const autoLockLabel = minutes <= 0 ? t('secretVault.autoLock.manual') : t('secretVault.autoLock.minutes', { minutes });
  const error = ownError ?? storeError;

  const create = async (event?: FormEvent) => {
    event?.preventDefault();
    if (isBusy) return;
    if (newCode !== confirmCode) {
      setOwnError(t('secretVault.setup.mismatch'));
      return;
    }
    await useSecretVaultStore.getState().createVault(newCode);
  };

  const unlock = async (event?: FormEvent) => {
    event?.preventDefault();
    if (isBusy || unlockCode.trim() === '') return;
    const code = unlockCode;
    setUnlockCode('');
    await useSecretVaultStore.getState().unlockVault(code);
  };

  const add = async (event?: FormEvent) => {
    event?.preventDefault();
    if (isBusy || label.trim() === '' || secret === '') return;
    if (await useSecretVaultStore.getState().addEntry(label, secret, sendEnter)) {
      setLabel('');
      setSecret('');
      setSendEnter(false);
      setFormOpen(false);
    }
  };

  const paste = (id: string) => {
    setOwnError(null);
    pasteSecret(id).catch((e: unknown) => setOwnError(errorText(e)));
  };

  const lock = () => {
    useSecretVaultStore.getState().lockVault();
    track('panel_toggled', { surface: SURFACE, panelName: PANEL_NAME, featureFlag: 'locked' });
  };

  // Enter in the code fields submits even while the button is disabled, so a mismatch is explained.
  const submitOnEnter = (submit: () => void) => (event: KeyboardEvent) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      submit();
    }
  };

  const showForm = status === 'unlocked' && (formOpen || entries.length === 0);

  // The set-up and unlock forms' note shows whole lines when it gives up room.
  const gate = useRef<HTMLFormElement>(null);
  const gateNote = useRef<HTMLParagraphElement>(null);
  useLayoutEffect(() => {
    if (!gate.current || !gateNote.current) return undefined;
    return keepWholeLines(gate.current, gateNote.current);
  }, [status]);

  return (
    <section className="hm-vault" data-testid="vault-panel" data-status={status} aria-label={t('secretVault.title')}>
      <header className="hm-vault-header">
        <span className="hm-vault-title">{t('secretVault.title')}</span>
        {status === 'unlocked' ? (
          <span className="hm-vault-header-actions">
            <button
              type="button"
              title={formOpen ? t('secretVault.header.hideAddForm') : t('secretVault.header.showAddForm')}
              aria-label={formOpen ? t('secretVault.header.hideAddFormLabel') : t('secretVault.header.showAddFormLabel')}
              onClick={() => setFormOpen(!formOpen)}
            >
              {formOpen ? <IconMinus size={14} aria-hidden="true" /> : <IconPlus size={14} aria-hidden="true" />}
            </button>
            <button type="button" title={t('secretVault.header.lock')} aria-label={t('secretVault.header.lockLabel')} onClick={lock}>
              <IconLock size={14} aria-hidden="true" />
            </button>
          </span>
        ) : (
          <IconLock size={14} role="img" aria-label={t('secretVault.header.lockedIcon')} />
        )}
      </header>

      {status === 'setup' ? (
        <form ref={gate} className="hm-vault-form hm-vault-gate" onSubmit={create}>
          <p ref={gateNote} className="hm-vault-note">{t('secretVault.setup.note')}</p>
          <label>
            {t('secretVault.setup.chooseCode')}
            <input type="password" autoComplete="off" value={newCode} onChange={(e) => edited(setNewCode)(e.target.value)} onKeyDown={submitOnEnter(() => void create())} />
          </label>
          <label>
            {t('secretVault.setup.confirmCode')}
            <input type="password" autoComplete="off" value={confirmCode} onChange={(e) => edited(setConfirmCode)(e.target.value)} onKeyDown={submitOnEnter(() => void create())} />
          </label>
          <button type="submit" disabled={isBusy || newCode.trim().length < MIN_UNLOCK_CODE_LENGTH || newCode !== confirmCode}>
            {t('secretVault.setup.create')}
          </button>
        </form>
      ) : null}

      {status === 'locked' ? (
        <form ref={gate} className="hm-vault-form hm-vault-gate" onSubmit={unlock}>
          <p ref={gateNote} className="hm-vault-note">
            {t('secretVault.locked.note')}
            {minutes >= 0 ? ` ${autoLockLabel}.` : ''}
          </p>
          <label>
            {t('secretVault.locked.code')}
            <input type="password" autoComplete="off" value={unlockCode} onChange={(e) => edited(setUnlockCode)(e.target.value)} />
          </label>
          <button type="submit" disabled={isBusy || unlockCode.trim() === ''}>
            {t('secretVault.locked.unlock')}
          </button>
        </form>
      ) : null}

      {status === 'unlocked' ? (
        <>
          <p className="hm-vault-note">{autoLockLabel}.</p>
          {entries.length === 0 ? (
            <p className="hm-vault-note">{t('secretVault.unlocked.empty')}</p>
          ) : (
            <ul className="hm-vault-entries">
              {entries.map((entry) => (
                <li key={entry.id} className="hm-vault-entry">
                  <button type="button" className="hm-vault-paste" disabled={!activeTabId} onClick={() => paste(entry.id)}>
                    <span className="hm-vault-entry-label">{entry.label}</span>
                    <span className="hm-vault-entry-hint">{entry.sendEnter ? t('secretVault.unlocked.pasteEnter') : t('secretVault.unlocked.pasteOnly')}</span>
                  </button>
                  <button
                    type="button"
                    className="hm-vault-delete"
                    disabled={isBusy}
                    aria-label={t('secretVault.unlocked.delete', { label: entry.label })}
                    onClick={() => void useSecretVaultStore.getState().removeEntry(entry.id)}
                  >
                    <IconTrash size={13} aria-hidden="true" />
                  </button>
                </li>
              ))}
            </ul>
          )}
          {showForm ? (
            <form className="hm-vault-form" onSubmit={add}>
              <label>
                {t('secretVault.form.label')}
                <input type="text" autoComplete="off" spellCheck={false} placeholder={t('secretVault.form.labelPlaceholder')} value={label} onChange={(e) => edited(setLabel)(e.target.value)} />
              </label>
              <label>
                {t('secretVault.form.secret')}
                <textarea
                  className="hm-vault-secret"
                  dir="ltr"
                  rows={2}
                  autoComplete="off"
                  autoCorrect="off"
                  autoCapitalize="off"
                  spellCheck={false}
                  placeholder={t('secretVault.form.secretPlaceholder')}
                  value={secret}
                  onChange={(e) => edited(setSecret)(e.target.value)}
                  onKeyDown={(e) => {
                    if (e.key === 'Enter' && (e.ctrlKey || e.metaKey)) {
                      e.preventDefault();
                      void add();
                    }
                  }}
                />
              </label>
              <label className="hm-vault-check">
                <input type="checkbox" checked={sendEnter} onChange={(e) => setSendEnter(e.target.checked)} />
                {t('secretVault.form.sendEnter')}
              </label>
              <button type="submit" disabled={isBusy || label.trim() === '' || secret === ''}>
                {t('secretVault.form.add')}
              </button>
            </form>
          ) : null}
        </>
      ) : null}

      {error ? (
        <p className="hm-vault-error" role="alert">
          {error}
        </p>
      ) : null}
    </section>
  );
}
