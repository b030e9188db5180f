import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const backend = vi.hoisted(() => ({ openExternalLink: vi.fn(async () => undefined) }));
const windows = vi.hoisted(() => ({ openWebPageWindow: vi.fn(async () => undefined) }));
vi.mock('../backend', async (importOriginal) => ({ ...(await importOriginal<object>()), ...backend }));
vi.mock('../services/windows', () => windows);

import { createAppI18n } from '../i18n/instance';
import { resetConfigStore, useConfigStore } from '../stores/configStore';
import type { WorkspaceTab } from '../stores/workspaceStore';
import { DisplayTabView } from './DisplayTabView';

function displayTab(body: string, launchUrl: string | null, title = 'Notes'): WorkspaceTab {
  return {
    id: 'display:k',
    kind: 'display',
    ptyId: -1,
    title,
    shell: 'harrowmint://display',
    displayContent: { key: 'k', sourceUrl: launchUrl ?? '', controlUrl: null, format: 'markdown', body, fetchedAt: '', launchUrl },
  };
}

function show(tab: WorkspaceTab, options: { visible?: boolean; allowAny?: boolean } = {}) {
  const config = useConfigStore.getState().config;
  useConfigStore.setState({ config: { ...config, features: { ...config.features, allowAnyWebsiteInTabs: options.allowAny ?? true } } });
  return render(
    <I18nextProvider i18n={createAppI18n()}>
      <DisplayTabView tab={tab} visible={options.visible ?? true} />
    </I18nextProvider>,
  );
}

const frame = () => document.querySelector('iframe');

beforeEach(resetConfigStore);
afterEach(cleanup);

describe('display tab view', () => {
  it('renders the body line by line as headings, bullets, spacers and paragraphs', () => {
    const { container } = show(displayTab('# Big\n## Mid\r\n### Small\n\n- first\n* second\n  # x\nplain **bold**', null));
    const blocks = [...container.querySelector('.hm-display-body')!.children].map((el) => [el.tagName, el.textContent]);
    expect(blocks).toEqual([
      ['H3', 'Big'],
      ['H4', 'Mid'],
      ['H5', 'Small'],
      ['DIV', ''],
      ['DIV', '• first'],
      ['DIV', '• second'],
      ['P', '  # x'],
      ['P', 'plain **bold**'],
    ]);
    expect(screen.getByText('Harrowmint Display')).toBeTruthy();
    expect(screen.getByRole('heading', { level: 2, name: 'Notes' })).toBeTruthy();
    // No linked address: no buttons, no frame.
    expect(screen.queryByRole('button')).toBeNull();
    expect(frame()).toBeNull();
  });

  it('embeds the linked page with its referrer policy, in a sandbox that never lets it move the main window', () => {
    const { container } = show(displayTab('', 'https://www.example.com/page'));
    expect(screen.getByRole('heading', { name: 'Linked web page' })).toBeTruthy();
    expect(screen.getByText(/^example\.com is loading inside this tab\./)).toBeTruthy();
    const el = frame()!;
    expect(el.getAttribute('src')).toBe('https://www.example.com/page');
    expect(el.getAttribute('referrerpolicy')).toBe('strict-origin-when-cross-origin');
    const sandbox = el.getAttribute('sandbox')!.split(' ');
    expect(sandbox).toContain('allow-scripts');
    expect(sandbox.filter((token) => token.startsWith('allow-top-navigation'))).toEqual([]);
    expect(el.getAttribute('loading')).toBe('eager');
    // No body: the frame takes the whole tab.
    expect(container.querySelector('.hm-display-tab')!.getAttribute('data-frame-only')).toBe('true');
  });

  it('loads the frame lazily while the tab is hidden', () => {
    show(displayTab('text', 'https://example.com/'), { visible: false });
    expect(frame()!.getAttribute('loading')).toBe('lazy');
    expect(document.querySelector('.hm-display-tab')!.getAttribute('data-frame-only')).toBeNull();
  });

  it('with inline sites limited, shows the notice for another host and embeds the product site', () => {
    show(displayTab('', 'https://example.com/'), { allowAny: false });
    expect(frame()).toBeNull();
    expect(screen.getByRole('note').textContent).toContain('Inline website tabs are limited to harrowmint.app because Allow any website in tabs is off.');
    expect(screen.getByRole('note').textContent).toContain('Turn Allow any website in tabs back on under Settings, Advanced, Security');
    cleanup();
    show(displayTab('', 'https://www.harrowmint.app/dsp/vote.html'), { allowAny: false });
    // The site's own pages carry the install's identity keys.
    const src = new URL(frame()!.getAttribute('src')!);
    expect(src.origin + src.pathname).toBe('https://www.harrowmint.app/dsp/vote.html');
    expect(src.searchParams.get('hm_app_version')).toBe('0.8.7');
  });

  it('treats a launch address that is not a web address as no link at all', () => {
    show(displayTab('body', 'javascript:alert(1)'));
    expect(frame()).toBeNull();
    expect(screen.queryByRole('button')).toBeNull();
  });

  it('opens the linked page in a separate window or the browser', () => {
    show(displayTab('', 'https://example.com/a', 'Docs'));
    fireEvent.click(screen.getByRole('button', { name: 'Open in separate window' }));
    expect(windows.openWebPageWindow).toHaveBeenCalledWith('https://example.com/a', 'Docs');
    fireEvent.click(screen.getByRole('button', { name: 'Open in browser' }));
    expect(backend.openExternalLink).toHaveBeenCalledWith('https://example.com/a');
  });
});
