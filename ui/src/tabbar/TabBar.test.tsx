import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const backend = vi.hoisted(() => ({
  createPtyId: vi.fn(),
  closePty: vi.fn(async () => undefined),
  writeToPty: vi.fn(async () => undefined),
  getShellInfo: vi.fn(),
  openExternalLink: vi.fn(async () => undefined),
}));
const windows = vi.hoisted(() => ({ openSettingsWindowSoon: vi.fn(), openWebPageWindow: vi.fn(async () => undefined) }));

vi.mock('../backend', async (importOriginal) => ({ ...(await importOriginal<object>()), ...backend }));
vi.mock('../reporting/usage', () => ({ track: vi.fn() }));
vi.mock('../services/windows', () => windows);

import type { CustomShellProfile } from '../config/types';
import { createAppI18n } from '../i18n/instance';
import { useNotificationStore } from '../reporting/notifications';
import { resetConfigStore, useConfigStore } from '../stores/configStore';
import { resetWindowBridgeStore, useWindowBridgeStore } from '../stores/windowBridgeStore';
import { useWorkspaceStore } from '../stores/workspaceStore';
import { TOOLTIP_DELAY_MS } from './Menu';
import { TabBar } from './TabBar';

const ws = () => useWorkspaceStore.getState();
let nextPty = 0;

async function openTabs(count: number): Promise<string[]> {
  const ids: string[] = [];
  for (let i = 0; i < count; i += 1) ids.push(await ws().addTab());
  return ids;
}

function setConfig(patch: { customShellProfiles?: CustomShellProfile[]; defaultShell?: string; allowAnyWebsiteInTabs?: boolean }) {
  const config = useConfigStore.getState().config;
  useConfigStore.setState({
    config: {
      ...config,
      window: {
        ...config.window,
        ...(patch.customShellProfiles ? { customShellProfiles: patch.customShellProfiles } : {}),
        ...(patch.defaultShell !== undefined ? { defaultShell: patch.defaultShell } : {}),
      },
      features: { ...config.features, allowAnyWebsiteInTabs: patch.allowAnyWebsiteInTabs ?? config.features.allowAnyWebsiteInTabs },
    },
  });
}

function renderBar() {
  return render(
    <I18nextProvider i18n={createAppI18n()}>
      <TabBar />
    </I18nextProvider>,
  );
}

const tabButtons = () => within(screen.getByRole('tablist', { name: 'Workspace tabs' })).getAllByRole('tab');
const menuLabels = () =>
  [...screen.getByRole('menu').children].map((el) =>
    el.getAttribute('role') === 'separator' ? '---' : `${el.textContent}${(el as HTMLButtonElement).disabled ? ' (disabled)' : ''}`,
  );
const notifications = () => useNotificationStore.getState().notifications.map((n) => [n.color, n.message]);

async function openMenu(name: string) {
  await act(async () => {
    fireEvent.click(screen.getByRole('button', { name }));
  });
}

function choose(label: string) {
  fireEvent.click(within(screen.getByRole('menu')).getByRole('menuitem', { name: label }));
}

beforeEach(() => {
  nextPty = 0;
  backend.createPtyId.mockImplementation(async () => nextPty++);
  backend.getShellInfo.mockResolvedValue({
    defaultShell: '/bin/bash',
    availableShells: [
      { label: 'bash', command: '/bin/bash' },
      { label: 'zsh', command: '/bin/zsh' },
    ],
    wslAvailable: false,
    platform: 'linux',
  });
  resetConfigStore();
});

afterEach(() => {
  cleanup();
  ws().resetTabs();
  resetWindowBridgeStore();
  useNotificationStore.getState().clear();
});

describe('tab list', () => {
  it('lists the tabs in order with their labels, the active one selected', async () => {
    const [a, b] = await openTabs(3);
    act(() => ws().updateTabTitle(b!, ''));
    renderBar();
    expect(tabButtons().map((t) => [t.textContent, t.getAttribute('aria-selected')])).toEqual([
      ['term1', 'false'],
      ['Tab 2', 'false'],
      ['term3', 'true'],
    ]);
    expect(within(tabButtons()[1]!).getByTitle('Tab 2')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Open actions for Tab 2' })).toBeTruthy();
    expect(screen.getByRole('img', { name: 'Harrowmint' })).toBeTruthy();
    fireEvent.click(tabButtons()[0]!);
    expect(ws().activeTabId).toBe(a);
  });

  it('with one tab: close is disabled and the three arrange buttons are too', async () => {
    await openTabs(1);
    renderBar();
    for (const name of ['Arrange horizontal split', 'Arrange vertical split', 'Arrange tabs in grid', 'Collapse pane layout']) {
      expect((screen.getByRole('button', { name }) as HTMLButtonElement).disabled, name).toBe(true);
    }
    await openMenu('Open actions for term1');
    expect(menuLabels()).toEqual(['Focus tab', 'Rename', 'Enable stall recovery', '---', 'Close tab (disabled)']);
  });

  it('in split view marks the shown tabs, and a hidden tab clicked takes the active pane', async () => {
    const [a, b, c] = await openTabs(3);
    act(() => {
      ws().arrangeTabIds([a!, b!], 'horizontal');
      ws().focusTab(b!);
    });
    renderBar();
    const marked = () => tabButtons().map((t) => t.classList.contains('split-active'));
    expect(marked()).toEqual([true, true, false]);
    await openMenu('Open actions for term3');
    expect(menuLabels()[0]).toBe('Show in layout');
    fireEvent.keyDown(screen.getByRole('menu'), { key: 'Escape' });
    await openMenu('Open actions for term1');
    expect(menuLabels()[0]).toBe('Focus pane');
    fireEvent.keyDown(screen.getByRole('menu'), { key: 'Escape' });

    fireEvent.click(tabButtons()[2]!);
    expect(ws().visibleTabIds).toEqual([a, c]);
    expect(ws().activeTabId).toBe(c);
    expect(ws().tabs.map((t) => t.id)).toEqual([a, b, c]);
    expect(marked()).toEqual([true, false, true]);
    // Collapse returns to one tab; the arrange buttons stop looking active.
    fireEvent.click(screen.getByRole('button', { name: 'Collapse pane layout' }));
    expect(ws().workspaceLayout).toBeNull();
    expect(screen.getByRole('button', { name: 'Arrange tabs in grid' }).dataset.active).toBeUndefined();
  });

  it('the stall-recovery item flips the switch of that tab only', async () => {
    const [a, b] = await openTabs(2);
    renderBar();
    await openMenu('Open actions for term1');
    choose('Enable stall recovery');
    expect(useWindowBridgeStore.getState().tabSettings).toEqual({ [a!]: { idleDetectionEnabled: true } });
    await openMenu('Open actions for term1');
    choose('Disable stall recovery');
    expect(useWindowBridgeStore.getState().tabSettings[a!]).toEqual({ idleDetectionEnabled: false });
    expect(useWindowBridgeStore.getState().tabSettings[b!]).toBeUndefined();
  });

  it('menus move with the arrow keys over enabled items, and Escape or a press outside closes them', async () => {
    await openTabs(1);
    renderBar();
    await openMenu('Open actions for term1');
    const items = within(screen.getByRole('menu')).getAllByRole('menuitem');
    expect(document.activeElement).toBe(items[0]);
    fireEvent.keyDown(screen.getByRole('menu'), { key: 'ArrowUp' });
    expect(document.activeElement).toBe(items[2]); // Close tab is disabled: skipped
    fireEvent.keyDown(screen.getByRole('menu'), { key: 'ArrowDown' });
    expect(document.activeElement).toBe(items[0]);
    fireEvent.keyDown(screen.getByRole('menu'), { key: 'End' });
    expect(document.activeElement).toBe(items[2]);
    fireEvent.keyDown(screen.getByRole('menu'), { key: 'Escape' });
    expect(screen.queryByRole('menu')).toBeNull();
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Open actions for term1' }));
    await openMenu('Open actions for term1');
    fireEvent.pointerDown(document.body);
    expect(screen.queryByRole('menu')).toBeNull();
    // Escape closes it also while the keys are still on its trigger.
    await openMenu('Open actions for term1');
    const trigger = screen.getByRole('button', { name: 'Open actions for term1' });
    trigger.focus();
    fireEvent.keyDown(trigger, { key: 'Escape' });
    expect(screen.queryByRole('menu')).toBeNull();
  });

  it('closes a tab from its menu', async () => {
    const [a, b] = await openTabs(2);
    renderBar();
    await openMenu('Open actions for term1');
    choose('Close tab');
    expect(ws().tabs.map((t) => t.id)).toEqual([b]);
    expect(ws().closedTabs.map((e) => e.tab.id)).toEqual([a]);
  });
});

describe('rename dialog', () => {
  it('double-clicking the label opens it filled with the label; Save stores the trimmed name', async () => {
    const [a] = await openTabs(2);
    renderBar();
    fireEvent.doubleClick(within(tabButtons()[0]!).getByText('term1'));
    const dialog = screen.getByRole('dialog', { name: 'Rename terminal' });
    const field = within(dialog).getByRole('textbox', { name: 'Rename terminal' }) as HTMLInputElement;
    expect(field.value).toBe('term1');
    expect(field.placeholder).toBe('term1');
    expect(document.activeElement).toBe(field);
    fireEvent.change(field, { target: { value: '  build  ' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Save' }));
    expect(ws().tabs.find((t) => t.id === a)!.title).toBe('build');
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it.each([
    ['blank text', (field: HTMLElement) => {
      fireEvent.change(field, { target: { value: '   ' } });
      fireEvent.submit(field);
    }],
    ['Escape', (field: HTMLElement) => {
      fireEvent.change(field, { target: { value: 'other' } });
      fireEvent.keyDown(field, { key: 'Escape' });
    }],
    ['Cancel', (field: HTMLElement) => {
      fireEvent.change(field, { target: { value: 'other' } });
      fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    }],
  ])('%s closes it and leaves the title', async (_what, act_) => {
    const [a] = await openTabs(1);
    renderBar();
    await openMenu('Open actions for term1');
    choose('Rename');
    act_(screen.getByRole('textbox', { name: 'Rename terminal' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(ws().tabs.find((t) => t.id === a)!.title).toBe('term1');
  });

  it('Enter in the field saves', async () => {
    const [a] = await openTabs(1);
    renderBar();
    fireEvent.doubleClick(screen.getByText('term1'));
    const field = screen.getByRole('textbox', { name: 'Rename terminal' });
    fireEvent.change(field, { target: { value: 'logs' } });
    fireEvent.submit(field);
    expect(ws().tabs.find((t) => t.id === a)!.title).toBe('logs');
  });
});

describe('new-terminal menu', () => {
  it('offers the default shell, the display tabs, detected and custom shells in order', async () => {
    await openTabs(1);
    setConfig({
      customShellProfiles: [
        { id: 'work', label: 'Work', command: '/usr/local/bin/work' },
        { id: 'myzsh', label: 'My zsh', command: '/bin/zsh' },
      ],
    });
    renderBar();
    await openMenu('New terminal');
    expect(backend.getShellInfo).toHaveBeenCalledTimes(1);
    expect(menuLabels()).toEqual([
      'New terminal (bash)',
      'Open web page tab...',
      'Open Harrowmint vote page tab',
      'Open vibe install guide tab',
      '---',
      'Detected shells',
      'bash',
      'Custom shell profiles',
      'My zsh',
      'Work',
      'Configure shell profiles...',
      '---',
      'Visit harrowmint.app',
    ]);
  });

  it('without shell information still offers the default terminal and the custom profiles', async () => {
    await openTabs(1);
    backend.getShellInfo.mockRejectedValue(new Error('no shells'));
    renderBar();
    await openMenu('New terminal');
    expect(menuLabels()).toEqual([
      'New terminal (Automatic)',
      'Open web page tab...',
      'Open Harrowmint vote page tab',
      'Open vibe install guide tab',
      '---',
      'Custom shell profiles',
      'No custom shell profiles yet (disabled)',
      'Configure shell profiles...',
      '---',
      'Visit harrowmint.app',
    ]);
  });

  it('opens terminals with the chosen shell or the configured default, and releases focus', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout'] });
    try {
      await openTabs(1);
      setConfig({ defaultShell: '/bin/zsh' });
      renderBar();
      await openMenu('New terminal');
      choose('zsh');
      await act(async () => {});
      expect(ws().tabs.at(-1)!.shell).toBe('/bin/zsh');
      await openMenu('New terminal');
      expect(menuLabels()[0]).toBe('New terminal (zsh)');
      const outside = document.body.appendChild(document.createElement('input'));
      outside.focus();
      const addTab = vi.spyOn(ws(), 'addTab');
      fireEvent.click(within(screen.getByRole('menu')).getByRole('menuitem', { name: 'New terminal (zsh)' }));
      expect(addTab).toHaveBeenCalledWith(undefined, undefined, expect.any(Function));
      expect(document.activeElement).toBe(document.body);
      await act(async () => {});
      outside.focus();
      await act(async () => {
        vi.advanceTimersByTime(24);
      });
      expect(document.activeElement).toBe(document.body);
      outside.remove();
    } finally {
      vi.useRealTimers();
    }
  });

  it('shows a failure to open a terminal', async () => {
    await openTabs(1);
    backend.createPtyId.mockRejectedValueOnce(new Error('PTY ids exhausted'));
    renderBar();
    await openMenu('New terminal');
    await act(async () => choose('New terminal (bash)'));
    expect(notifications()).toEqual([['red', 'Could not open a new terminal: PTY ids exhausted']]);
  });

  it('its tooltip is the page\'s own: shown after the pointer rests, gone once the menu opens', async () => {
    await openTabs(1);
    renderBar();
    const trigger = screen.getByRole('button', { name: 'New terminal' });
    // No native title: its tooltip window could lie over the menu's first item and take its click.
    expect(trigger.hasAttribute('title')).toBe(false);
    vi.useFakeTimers();
    try {
      fireEvent.pointerEnter(trigger);
      act(() => vi.advanceTimersByTime(TOOLTIP_DELAY_MS));
      expect(screen.getByRole('tooltip').textContent).toBe('New terminal');
      expect(trigger.getAttribute('aria-describedby')).toBe(screen.getByRole('tooltip').id);
      fireEvent.pointerDown(trigger);
      fireEvent.click(trigger);
      expect(screen.queryByRole('tooltip')).toBeNull();
      expect(screen.getByRole('menu')).toBeTruthy();
      // Resting on the trigger of an open menu brings no tooltip back.
      fireEvent.pointerLeave(trigger);
      fireEvent.pointerEnter(trigger);
      act(() => vi.advanceTimersByTime(TOOLTIP_DELAY_MS * 4));
      expect(screen.queryByRole('tooltip')).toBeNull();
    } finally {
      vi.useRealTimers();
    }
  });

  it('opens the vote page, the install guide, the settings page and the site', async () => {
    await openTabs(1);
    renderBar();
    await openMenu('New terminal');
    choose('Open Harrowmint vote page tab');
    expect(ws().activeTabId).toBe('display:harrowmint-direct-vote-page');
    await openMenu('New terminal');
    choose('Open vibe install guide tab');
    expect(ws().activeTabId).toBe('display:harrowmint-direct-vibe-guide');
    expect(tabButtons().map((t) => t.textContent)).toEqual(['term1', 'Harrowmint Vote Page', 'Vibe Install Guide']);
    await openMenu('New terminal');
    // The Advanced page holds the custom shell profiles.
    choose('Configure shell profiles...');
    expect(windows.openSettingsWindowSoon).toHaveBeenCalledWith('advanced');
    await openMenu('New terminal');
    choose('Visit harrowmint.app');
    expect(backend.openExternalLink).toHaveBeenCalledWith('https://harrowmint.app/');
  });
});

describe('arrange controls', () => {
  it('with 14 tabs the side-by-side menu offers 2 to 10 and arranges that many', async () => {
    await openTabs(14);
    renderBar();
    await openMenu('Arrange horizontal split');
    expect(menuLabels()).toEqual([2, 3, 4, 5, 6, 7, 8, 9, 10].map((n) => `Show ${n} side by side`));
    choose('Show 3 side by side');
    expect(ws().visibleTabIds).toHaveLength(3);
    expect(ws().workspaceLayout).toMatchObject({ type: 'branch', orientation: 'horizontal' });
    await openMenu('Arrange vertical split');
    choose('Stack 4 panes');
    expect(ws().workspaceLayout).toMatchObject({ type: 'branch', orientation: 'vertical' });
    expect(ws().visibleTabIds).toHaveLength(4);
    fireEvent.click(screen.getByRole('button', { name: 'Arrange tabs in grid' }));
    expect(ws().visibleTabIds).toHaveLength(14);
    expect(screen.getByRole('button', { name: 'Arrange horizontal split' }).dataset.active).toBe('true');
  });

  it('a layout the store refuses tells how many terminals it needs', async () => {
    await openTabs(3);
    renderBar();
    vi.spyOn(ws(), 'arrangeTabsInSplit').mockReturnValue({ ok: false, reason: 'insufficient-tabs' });
    await openMenu('Arrange vertical split');
    choose('Stack 3 panes');
    expect(notifications()).toEqual([['yellow', 'Need at least 3 open terminals for that layout.']]);
  });
});

describe('web-page dialog', () => {
  async function openDialog() {
    await openMenu('New terminal');
    choose('Open web page tab...');
    return screen.getByRole('dialog', { name: 'Open web page tab' });
  }

  it('starts with https:// and an empty title, and notes that some sites refuse embedding', async () => {
    await openTabs(1);
    renderBar();
    const dialog = await openDialog();
    expect((within(dialog).getByRole('textbox', { name: 'Web address' }) as HTMLInputElement).value).toBe('https://');
    const title = within(dialog).getByRole('textbox', { name: 'Tab title (optional)' }) as HTMLInputElement;
    expect([title.value, title.placeholder]).toEqual(['', 'Tab 2']);
    expect(dialog.textContent).toContain('Most sites work here, but some block iframe embedding.');
  });

  it.each([
    ['ftp://example.com/file', true, ['red', 'Enter a valid http:// or https:// web address.']],
    ['https://', true, ['red', 'Enter a valid http:// or https:// web address.']],
    [
      'https://example.com/',
      false,
      ['yellow', 'Inline website tabs are limited to harrowmint.app. Turn on Allow any website in tabs (Settings, Advanced, Security) to open other sites.'],
    ],
  ])('%s (any site %j) opens nothing and keeps the dialog', async (address, allowAny, notice) => {
    await openTabs(1);
    setConfig({ allowAnyWebsiteInTabs: allowAny });
    renderBar();
    const dialog = await openDialog();
    fireEvent.change(within(dialog).getByRole('textbox', { name: 'Web address' }), { target: { value: address } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Open tab' }));
    expect(notifications()).toEqual([notice]);
    expect(ws().tabs).toHaveLength(1);
    expect(screen.getByRole('dialog')).toBeTruthy();
  });

  it('opens a page as a focused display tab titled by its host without www.', async () => {
    await openTabs(1);
    renderBar();
    const dialog = await openDialog();
    const field = within(dialog).getByRole('textbox', { name: 'Web address' });
    fireEvent.change(field, { target: { value: 'ftp://example.com/' } });
    fireEvent.submit(field);
    fireEvent.submit(field);
    expect(notifications()).toHaveLength(1); // a repeated refusal replaces the notice
    fireEvent.change(field, { target: { value: 'https://www.example.com/docs' } });
    fireEvent.submit(field);
    expect(notifications()).toEqual([]);
    expect(screen.queryByRole('dialog')).toBeNull();
    const tab = ws().tabs.at(-1)!;
    expect([tab.kind, tab.title, tab.id, ws().activeTabId]).toEqual(['display', 'example.com', 'display:web:https://www.example.com/docs', tab.id]);
    expect(tab.displayContent?.launchUrl).toBe('https://www.example.com/docs');
  });

  it('with inline sites limited, explains it and still opens the product site', async () => {
    await openTabs(1);
    setConfig({ allowAnyWebsiteInTabs: false });
    renderBar();
    const dialog = await openDialog();
    expect(dialog.textContent).toContain('Inline website tabs are limited to harrowmint.app.');
    fireEvent.change(within(dialog).getByRole('textbox', { name: 'Web address' }), { target: { value: 'https://www.harrowmint.app/' } });
    fireEvent.change(within(dialog).getByRole('textbox', { name: 'Tab title (optional)' }), { target: { value: ' News ' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Open tab' }));
    expect(ws().tabs.at(-1)!.title).toBe('News');
  });

  it('Escape in the address field closes it', async () => {
    await openTabs(1);
    renderBar();
    const dialog = await openDialog();
    fireEvent.keyDown(within(dialog).getByRole('textbox', { name: 'Web address' }), { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(ws().tabs).toHaveLength(1);
  });
});
