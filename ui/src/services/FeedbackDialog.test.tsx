import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { resetContactPreferenceStore, updateContactPreference } from './contactPreferences';
import { FEEDBACK_UNAVAILABLE, FeedbackDialog } from './FeedbackDialog';
import { useNotificationStore } from './notifications';

const tracked: Array<[string, unknown]> = [];
vi.mock('./usage', () => ({
  track: (name: string, props: unknown) => tracked.push([name, props]),
  analyticsIdentity: () => ({ installId: 'i', sessionId: 's', appVersion: '0.8.7', os: 'linux', locale: 'en' }),
}));

function storage() {
  const items = new Map<string, string>();
  return { getItem: (k: string) => items.get(k) ?? null, setItem: (k: string, v: string) => void items.set(k, v) };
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
    render(<FeedbackDialog isOpen onClose={() => undefined} feedbackBaseUrl="" surface="status-bar" />);
    expect(screen.getByText(FEEDBACK_UNAVAILABLE)).toBeTruthy();
    expect((screen.getByPlaceholderText('you@example.com') as HTMLInputElement).value).toBe('me@example.com');
    typeMessage('hello');
    expect(sendButton().disabled).toBe(true);
    cleanup();
    render(<FeedbackDialog isOpen onClose={() => undefined} feedbackBaseUrl="https://fb" surface="status-bar" />);
    typeMessage('   ');
    expect(sendButton().disabled).toBe(true);
    expect(tracked[0]).toEqual(['feedback_dialog_opened', { surface: 'status-bar', panelName: 'feature-request' }]);
  });

  it('stays open with its fields on failure and cannot be cancelled while sending', async () => {
    let answer!: (r: Response) => void;
    vi.spyOn(globalThis, 'fetch').mockImplementation(() => new Promise((resolve) => (answer = resolve)));
    const onClose = vi.fn();
    render(<FeedbackDialog isOpen onClose={onClose} feedbackBaseUrl="https://fb" surface="status-bar" />);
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
});
