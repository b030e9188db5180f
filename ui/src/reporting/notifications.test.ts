import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { showNotification, useNotificationStore } from './notifications';
import { announceUpdate, installUpdate } from '../services/updates';

const shown = () => useNotificationStore.getState().notifications.map((n) => n.id);
const store = () => useNotificationStore.getState();

beforeEach(() => {
  vi.useFakeTimers();
  store().clear();
});

afterEach(() => {
  store().clear();
  vi.useRealTimers();
});

describe('notifications close by themselves', () => {
  it('after a few seconds, a longer text later, never sooner than 4 s nor later than 10 s', () => {
    showNotification({ id: 'paste', color: 'gray', message: 'Clipboard is empty.' });
    showNotification({ id: 'long', color: 'red', message: 'x'.repeat(120) });
    showNotification({ id: 'huge', color: 'red', message: 'x'.repeat(5000) });
    vi.advanceTimersByTime(3999);
    expect(shown()).toEqual(['paste', 'long', 'huge']);
    vi.advanceTimersByTime(1);
    expect(shown()).toEqual(['long', 'huge']);
    vi.advanceTimersByTime(2800);
    expect(shown()).toEqual(['huge']);
    vi.advanceTimersByTime(10000 - 6800);
    expect(shown()).toEqual([]);
  });

  it('shown again under its id, it starts its time again; an explicit time wins', () => {
    showNotification({ id: 'arrange', color: 'yellow', message: 'Open at least two terminals.' });
    vi.advanceTimersByTime(3000);
    showNotification({ id: 'arrange', color: 'yellow', message: 'Open at least two terminals.' });
    vi.advanceTimersByTime(3000);
    expect(shown()).toEqual(['arrange']);
    showNotification({ id: 'kept', color: 'blue', message: 'Kept.', autoClose: 15000 });
    vi.advanceTimersByTime(14999);
    expect(shown()).toEqual(['kept']);
    vi.advanceTimersByTime(1);
    expect(shown()).toEqual([]);
  });

  it('holds while the pointer rests on it', () => {
    showNotification({ id: 'paste', color: 'gray', message: 'Clipboard is empty.' });
    vi.advanceTimersByTime(3000);
    store().hold('paste');
    vi.advanceTimersByTime(60000);
    expect(shown()).toEqual(['paste']);
    store().release('paste');
    vi.advanceTimersByTime(4000);
    expect(shown()).toEqual([]);
  });

  it('stays while it carries an action not taken, and goes once it is taken', () => {
    const onClick = vi.fn();
    showNotification({ id: 'offer', color: 'blue', message: 'Something to do.', action: { label: 'Do it', onClick } });
    vi.advanceTimersByTime(60000);
    expect(shown()).toEqual(['offer']);
    store().actionTaken('offer');
    vi.advanceTimersByTime(4000);
    expect(shown()).toEqual([]);
  });

  it('but not the update notices: the announcement and the installation stay until closed', async () => {
    let finish!: () => void;
    const info = {
      latestVersion: '0.9.0',
      currentVersion: '0.8.7',
      source: 'updater' as const,
      install: () => new Promise<void>((resolve) => (finish = resolve)),
    };
    announceUpdate(info);
    const installing = installUpdate(info);
    vi.advanceTimersByTime(600000);
    expect(shown()).toEqual(['desktop-update-0.9.0', 'desktop-update-install']);
    finish();
    await installing;
    vi.advanceTimersByTime(600000);
    expect(useNotificationStore.getState().notifications.map((n) => n.title)).toEqual([
      'Harrowmint 0.9.0 is available',
      'Update ready',
    ]);
    store().hide('desktop-update-install');
    expect(shown()).toEqual(['desktop-update-0.9.0']);
  });
});
