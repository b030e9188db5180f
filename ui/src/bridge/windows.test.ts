import { beforeEach, describe, expect, it, vi } from 'vitest';

const invoke = vi.hoisted(() => vi.fn());
vi.mock('./index', () => ({ invoke }));

import {
  closeCurrentWindow,
  createWindow,
  listWindows,
  navigateWindow,
  setCurrentWindowTitle,
  showWindow,
} from './windows';

beforeEach(() => {
  invoke.mockReset();
  invoke.mockResolvedValue(null);
});

describe('window command wrappers', () => {
  it.each([
    [
      'createWindow (optional keys as null)',
      () => createWindow({ label: 'settings', url: '/index.html?settingsTab=themes', title: 'Settings', width: 1160, height: 920 }),
      'plugin:window|create',
      {
        label: 'settings',
        url: '/index.html?settingsTab=themes',
        title: 'Settings',
        width: 1160,
        height: 920,
        minWidth: null,
        minHeight: null,
        center: false,
        transientFor: null,
      },
    ],
    ['showWindow', () => showWindow('assistant'), 'plugin:window|show', { label: 'assistant' }],
    ['navigateWindow', () => navigateWindow('web-page-1', 'https://a.test/'), 'plugin:window|navigate', { label: 'web-page-1', url: 'https://a.test/' }],
    ['listWindows', () => listWindows(), 'plugin:window|list', {}],
    ['closeCurrentWindow', () => closeCurrentWindow(), 'plugin:window|close', {}],
    ['setCurrentWindowTitle', () => setCurrentWindowTitle('AI Help'), 'plugin:window|set_title', { title: 'AI Help' }],
  ])('%s', async (_name, call, command, args) => {
    await call();
    expect(invoke).toHaveBeenCalledWith(command, args);
  });

  it('passes the native error text on unchanged', async () => {
    invoke.mockRejectedValueOnce('a window with the label `settings` already exists');
    await expect(createWindow({ label: 'settings', url: '/', title: 't', width: 1, height: 1 })).rejects.toBe(
      'a window with the label `settings` already exists',
    );
  });
});
