import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import type { ReactElement } from 'react';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createAppI18n } from '../i18n/instance';
import { loadTranslationTable } from '../i18n/locales';
import { common as deCommon } from '../i18n/locales/de/core';
import { feedbackDialog as deFeedback } from '../i18n/locales/de/feedbackDialog';
import { en } from '../i18n/locales/en';
import { resetContactPreferenceStore, updateContactPreference } from './contactPreferences';
import { FeedbackDialog } from './FeedbackDialog';
import { useNotificationStore } from '../reporting/notifications';

const tracked: Array<[string, unknown]> = [];
vi.mock('../reporting/usage', () => ({
  track: (name: string, props: unknown) => tracked.push([name, props]),
  analyticsIdentity: () => ({ installId: 'i', sessionId: 's', appVersion: '0.8.7', os: 'linux', locale: 'en' }),
}));

function storage() {
  const items = new Map<string, string>();
  return { getItem: (k: string) => items.get(k) ?? null, setItem: (k: string, v: string) => void items.set(k, v) };
}

// German is shown below: its table loads before the dialogs are built.
await loadTranslationTable('de');

function show(dialog: ReactElement, language = 'en') {
  return render(<I18nextProvider i18n={createAppI18n(undefined, language)}>{dialog}</I18nextProvider>);
}

const sendButton = () => screen.getByRole('button', { name: 'Send' }) as HTMLButtonElement;
const cancelButton = () => screen.getByRole('button', { name: 'Cancel' }) as HTMLButtonElement;
const typeMessage = (text: string) => fireEvent.change(screen.getByPlaceholderText(/Tell me what went wrong/), { target: { value: text } });

describe('feedback dialog', () => {
  beforeEach(() => {
    tracked.length = 0;
    resetContactPreferenceStore(storage());
    useNotificationStore.getState().clear();
  });
  afterEach(() => {
    cleanup();
    resetContactPreferenceStore();
  });

  it('keeps Send off for a blank message or without a base, and fills the saved contact', () => {
    updateContactPreference({ preference: 'occasional-updates', email: 'me@example.com' });
    show(<FeedbackDialog isOpen onClose={() => undefined} feedbackBaseUrl="" surface="status-bar" />);
    expect(screen.getByText(en.feedbackDialog.unavailable)).toBeTruthy();
    expect((screen.getByPlaceholderText('you@example.com') as HTMLInputElement).value).toBe('me@example.com');
    typeMessage('hello');
    expect(sendButton().disabled).toBe(true);
    cleanup();
    show(<FeedbackDialog isOpen onClose={() => undefined} feedbackBaseUrl="https://fb" surface="status-bar" />);
    typeMessage('   ');
    expect(sendButton().disabled).toBe(true);
    expect(tracked[0]).toEqual(['feedback_dialog_opened', { surface: 'status-bar', panelName: 'feature-request' }]);
  });

  it('stays open with its fields on failure and cannot be cancelled while sending', async () => {
    let answer!: (r: Response) => void;
    vi.spyOn(globalThis, 'fetch').mockImplementation(() => new Promise((resolve) => (answer = resolve)));
    const onClose = vi.fn();
    show(<FeedbackDialog isOpen onClose={onClose} feedbackBaseUrl="https://fb" surface="status-bar" />);
    typeMessage('it broke');
    fireEvent.click(sendButton());
    expect(cancelButton().disabled).toBe(true);
    await act(async () => answer(new Response('', { status: 500 })));
    expect(onClose).not.toHaveBeenCalled();
    expect(useNotificationStore.getState().notifications.at(-1)).toMatchObject({ color: 'red', message: 'Feedback request failed with 500.' });
    expect((screen.getByPlaceholderText(/Tell me what went wrong/) as HTMLTextAreaElement).value).toBe('it broke');
    expect(tracked.at(-1)).toEqual(['feedback_submit_failed', { surface: 'status-bar', panelName: 'feature-request', success: false, errorKind: 'Error' }]);
    expect(cancelButton().disabled).toBe(false);
  });

  it('speaks the window language, the service failure included', async () => {
    vi.spyOn(globalThis, 'fetch').mockResolvedValue(new Response('', { status: 503 }));
    show(<FeedbackDialog isOpen onClose={() => undefined} feedbackBaseUrl="https://fb" surface="status-bar" />, 'de');
    expect(screen.getByRole('dialog', { name: deFeedback.title })).toBeTruthy();
    expect(screen.getByText(deFeedback.note)).toBeTruthy();
    const options = [...screen.getByRole('combobox').querySelectorAll('option')].map((o) => o.textContent);
    expect(options).toEqual(Object.values(deFeedback.categories));
    fireEvent.change(screen.getByPlaceholderText(deFeedback.messagePlaceholder), { target: { value: 'kaputt' } });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: deCommon.send })));
    expect(useNotificationStore.getState().notifications.at(-1)?.message).toBe('Feedback-Anfrage mit 503 fehlgeschlagen.');
  });
});
