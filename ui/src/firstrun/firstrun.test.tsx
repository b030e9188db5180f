import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const backend = vi.hoisted(() => ({ createPtyId: vi.fn(), closePty: vi.fn(async () => undefined), writeToPty: vi.fn() }));
vi.mock('../backend', async (original) => ({ ...(await original<typeof import('../backend')>()), ...backend }));
vi.mock('../reporting/usage', () => ({ track: vi.fn() }));

import { PRODUCT_LOGO_URL } from '../brand';
import type { AppConfig } from '../config/types';
import { AppLocalizationProvider, SUPPORTED_LANGUAGES, createAppI18n, englishTable, type TranslationTable } from '../i18n';
import { CONTACT_PREFERENCE_STORAGE_KEY, getContactPreference, resetContactPreferenceStore, updateContactPreference } from '../services/contactPreferences';
import { useNotificationStore } from '../reporting/notifications';
import { resetConfigStore, setConfigStoreIO, useConfigStore } from '../stores/configStore';
import { resetProfileStore } from '../stores/profileStore';
import { useWorkspaceStore } from '../stores/workspaceStore';
import { finishLanguageOnboarding, resetWorkspaceStart, startMainWindow } from '../workspace/startup';
import { BootSplash } from './BootSplash';
import { setBootLogoRenderer, type StartBootLogoRenderer } from './bootLogoRenderer';
import { BOOT_LOGO_PRESETS, DEFAULT_BOOT_LOGO_TWEAKS } from './bootLogoTweaks';
import { ContactPreferenceGate } from './ContactPreferenceDialog';
import { FirstRunScreens } from './FirstRunScreens';
import { resetFirstRunSteps, useBootSplashStore } from './firstRunSteps';
import { LanguageOnboarding } from './LanguageOnboarding';

let saved: AppConfig[] = [];
let nextPty = 0;

function useFakeNative(stored: Partial<Record<string, unknown>> | null = null) {
  setConfigStoreIO({
    loadConfig: async () => (stored === null ? null : JSON.stringify(stored)),
    saveConfig: async (text) => {
      saved.push(JSON.parse(text));
    },
    listWindows: async () => ['main'],
    emitTo: async () => undefined,
    listen: async () => () => undefined,
    windowLabel: () => 'main',
    seedThemes: async () => [],
  });
}

function Localized({ children, table }: { children?: ReactNode; table?: TranslationTable }) {
  return (
    <AppLocalizationProvider settings={{ mode: 'manual', manualLocale: 'en' }} windowLabel="main" i18n={createAppI18n(table ? { en: table } : undefined)}>
      {children}
    </AppLocalizationProvider>
  );
}

const notifications = () => useNotificationStore.getState().notifications.map((n) => [n.color, n.message]);
const button = (name: string) => screen.getByRole('button', { name });

beforeEach(() => {
  saved = [];
  nextPty = 0;
  backend.createPtyId.mockImplementation(async () => nextPty++);
  localStorage.clear();
  resetContactPreferenceStore();
  useFakeNative();
  vi.spyOn(console, 'debug').mockImplementation(() => {});
});

afterEach(() => {
  cleanup();
  useWorkspaceStore.getState().resetTabs();
  useNotificationStore.getState().clear();
  resetFirstRunSteps();
  resetWorkspaceStart();
  resetConfigStore();
  resetProfileStore();
  setBootLogoRenderer(null);
});

function pseudoTable(table: TranslationTable): TranslationTable {
  return Object.fromEntries(
    Object.entries(table).map(([key, value]) => [key, typeof value === 'string' ? `⟦${value}⟧` : pseudoTable(value)]),
  );
}

function visibleTexts(): string[] {
  const texts: string[] = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  while (walker.nextNode()) texts.push(walker.currentNode.textContent ?? '');
  return texts;
}

describe('language onboarding', () => {
  it('offers "System default" and the twenty languages, starting on the pinned one', () => {
    render(
      <Localized>
        <LanguageOnboarding settings={{ mode: 'manual', manualLocale: 'ja' }} onConfirm={async () => undefined} onError={() => undefined} />
      </Localized>,
    );
    expect(screen.getByRole('dialog', { name: 'Choose your app language' })).toBeTruthy();
    const options = [...document.querySelectorAll('option')];
    expect(options.map((o) => o.value)).toEqual(['system', ...SUPPORTED_LANGUAGES.map((l) => l.code)]);
    expect([options[0]!.textContent, options[2]!.textContent]).toEqual(['System default (English)', 'Español - Spanish']);
    expect(screen.getByRole<HTMLSelectElement>('combobox', { name: 'Display language' }).value).toBe('ja');
    expect(screen.getByText('Detected from your system: English')).toBeTruthy();
  });

  it('reports a failed start with the error text or the fallback sentence, and stays open', async () => {
    const onError = vi.fn();
    const onConfirm = vi.fn().mockRejectedValueOnce(new Error('Disk full.')).mockRejectedValueOnce('??');
    render(
      <Localized>
        <LanguageOnboarding settings={{ mode: 'system' }} onConfirm={onConfirm} onError={onError} />
      </Localized>,
    );
    fireEvent.change(screen.getByRole('combobox'), { target: { value: 'de' } });
    await act(async () => button('Continue').click());
    fireEvent.change(screen.getByRole('combobox'), { target: { value: 'system' } });
    await act(async () => button('Continue').click());
    expect(onConfirm.mock.calls).toEqual([
      [{ mode: 'manual', manualLocale: 'de', firstRunLanguageConfirmed: true }],
      [{ mode: 'system', firstRunLanguageConfirmed: true }],
    ]);
    expect(onError.mock.calls).toEqual([['Disk full.'], ['Could not finish startup.']]);
    expect(screen.getByRole('dialog')).toBeTruthy();
  });

  it('leaves no English text outside the string table, in the onboarding and the contact dialog', async () => {
    await useWorkspaceStore.getState().addTab();
    render(
      <Localized table={pseudoTable(englishTable)}>
        <FirstRunScreens languagePending localization={{ mode: 'system' }} onConfirmLanguage={async () => undefined} />
      </Localized>,
    );
    const texts = visibleTexts();
    expect(texts.join('')).toContain('⟦Choose your app language⟧');
    expect(texts.join('')).toContain('⟦Optional reply email⟧');
    const names = SUPPORTED_LANGUAGES.flatMap((l) => [l.nativeLabel, l.englishLabel]).sort((a, b) => b.length - a.length);
    const unwrapped = texts
      .map((text) => names.reduce((rest, name) => rest.split(name).join(''), text.replace(/⟦[^⟧]*⟧/g, '')))
      .filter((rest) => /[A-Za-z]/.test(rest));
    expect(unwrapped).toEqual([]);
  });
});

describe('start-up steps', () => {
  it('a fresh profile waits for the language; Continue stores it, saves at once and shows the splash', async () => {
    useFakeNative(null);
    expect(await startMainWindow()).toBe('language');
    expect(useWorkspaceStore.getState().tabs).toHaveLength(0);
    expect(useBootSplashStore.getState().visible).toBe(false);
    const writes = saved.length;

    await finishLanguageOnboarding({ mode: 'manual', manualLocale: 'fr', firstRunLanguageConfirmed: true });
    expect(saved).toHaveLength(writes + 1);
    expect(saved.at(-1)!.localization).toMatchObject({ mode: 'manual', manualLocale: 'fr', firstRunLanguageConfirmed: true });
    expect(useBootSplashStore.getState().visible).toBe(true);
  });

  it('a failed write keeps the onboarding: the start rejects with the write\'s text and shows no splash', async () => {
    useFakeNative(null);
    expect(await startMainWindow()).toBe('language');
    setConfigStoreIO({
      saveConfig: async () => {
        throw new Error('No space left on device');
      },
    });
    vi.spyOn(console, 'error').mockImplementation(() => {});
    await expect(finishLanguageOnboarding({ mode: 'system', firstRunLanguageConfirmed: true })).rejects.toThrow('No space left on device');
    expect(useBootSplashStore.getState().visible).toBe(false);

    useFakeNative(null); // the disk recovers: Continue again goes on
    await finishLanguageOnboarding({ mode: 'system', firstRunLanguageConfirmed: true });
    expect(saved.at(-1)!.localization.firstRunLanguageConfirmed).toBe(true);
    expect(useBootSplashStore.getState().visible).toBe(true);
  });

  it.each([
    [false, true],
    [true, false],
  ])('a confirmed profile starts its workspace; splash dismissed %s → splash shown %s', async (dismissed, shown) => {
    useFakeNative({ localization: { mode: 'system', firstRunLanguageConfirmed: true }, features: { bootSplashDismissed: dismissed } });
    expect(await startMainWindow()).toBe('ready');
    expect(useWorkspaceStore.getState().tabs).toHaveLength(1);
    expect(useBootSplashStore.getState().visible).toBe(shown);
  });
});

describe('contact-preference dialog', () => {
  const dialog = () => screen.queryByRole('dialog', { name: 'Optional reply email' });
  const emailField = () => screen.getByRole<HTMLInputElement>('textbox', { name: 'Reply email' });
  const status = () => document.querySelector('.hm-contact-status')!.textContent;

  async function openDialog() {
    render(
      <Localized>
        <ContactPreferenceGate />
      </Localized>,
    );
    expect(dialog()).toBeNull(); // no tab yet
    await act(async () => {
      await useWorkspaceStore.getState().addTab();
    });
    expect(dialog()).toBeTruthy();
  }

  it('opens once a tab exists, from the stored choice; not sharing disables the field and hides the warning', async () => {
    await openDialog();
    expect(screen.getByRole<HTMLInputElement>('radio', { name: /Do not share email address/ }).checked).toBe(true);
    expect(emailField().disabled).toBe(true);
    expect(status()).toMatch(/^No email will be stored\./);

    fireEvent.click(screen.getByRole('radio', { name: /Super important only/ }));
    expect(emailField().disabled).toBe(false);
    expect(status()).toMatch(/^This email can be forwarded/); // empty is not flagged while typing
    fireEvent.change(emailField(), { target: { value: 'me@example' } });
    expect(status()).toBe('Enter a valid email address or choose Do not share email address.');
    fireEvent.click(screen.getByRole('radio', { name: /Do not share email address/ }));
    expect(status()).toMatch(/^No email will be stored\./);
    expect(emailField().disabled).toBe(true);
  });

  it('refuses a sharing choice without a valid address, stores nothing, and cannot be escaped', async () => {
    await openDialog();
    const before = localStorage.getItem(CONTACT_PREFERENCE_STORAGE_KEY);
    fireEvent.click(screen.getByRole('radio', { name: /Super important only/ }));
    for (const address of ['', 'not an@address.org', 'me@example']) {
      fireEvent.change(emailField(), { target: { value: address } });
      fireEvent.click(button('Save preference'));
    }
    expect(notifications()).toEqual([['yellow', 'Add a valid reply email, or choose Do not share email address if you want to skip this.']]);
    expect(localStorage.getItem(CONTACT_PREFERENCE_STORAGE_KEY)).toBe(before);
    fireEvent.keyDown(emailField(), { key: 'Escape' });
    fireEvent.mouseDown(document.querySelector('.hm-contact-backdrop')!);
    expect(dialog()).toBeTruthy();
    expect(screen.queryByRole('button', { name: /close/i })).toBeNull();
  });

  it('stores a valid choice with the trimmed address and closes', async () => {
    await openDialog();
    fireEvent.click(screen.getByRole('radio', { name: /Occasional Harrowmint updates are fine/ }));
    fireEvent.change(emailField(), { target: { value: '  me@example.org  ' } });
    fireEvent.click(button('Save preference'));
    expect(JSON.parse(localStorage.getItem(CONTACT_PREFERENCE_STORAGE_KEY)!)).toMatchObject({
      preference: 'occasional-updates',
      email: 'me@example.org',
      onboardingComplete: true,
    });
    expect(notifications()).toEqual([['teal', 'Contact preference saved for this install.']]);
    expect(dialog()).toBeNull();
  });

  it('"Do not share email" stores an empty address even when one was typed', async () => {
    await openDialog();
    fireEvent.click(screen.getByRole('radio', { name: /Super important only/ }));
    fireEvent.change(emailField(), { target: { value: 'me@example.org' } });
    fireEvent.click(button('Do not share email'));
    expect(getContactPreference()).toMatchObject({ preference: 'do-not-share', email: '', onboardingComplete: true });
    expect(notifications()).toEqual([]);
    expect(dialog()).toBeNull();
  });

  it('starts from a stored address, and stays away once complete', async () => {
    updateContactPreference({ preference: 'important-only', email: 'old@example.org' });
    await openDialog();
    expect(emailField().value).toBe('old@example.org');
    act(() => {
      updateContactPreference({ onboardingComplete: true });
    });
    expect(dialog()).toBeNull();
  });
});

describe('boot splash', () => {
  const slider = (name: string) => screen.getByRole<HTMLInputElement>('slider', { name });
  const pressed = () => screen.queryAllByRole('button', { pressed: true }).map((b) => b.textContent);

  async function loadConfig() {
    useFakeNative({ localization: { firstRunLanguageConfirmed: true } });
    await useConfigStore.getState().loadConfig();
  }

  it('without a logo renderer shows the still logo and every control', () => {
    render(<BootSplash />);
    const splash = screen.getByTestId('boot-splash');
    expect(splash.dataset.logo).toBe('still');
    expect(splash.querySelector('canvas')).toBeNull();
    expect(screen.getByRole<HTMLImageElement>('img', { name: 'Harrowmint' }).getAttribute('src')).toBe(PRODUCT_LOGO_URL);
    expect(screen.getByRole('heading', { name: 'Animation Tweaks' })).toBeTruthy();
    expect(screen.getAllByRole('slider')).toHaveLength(10);
    expect(screen.getByText(/^You are encouraged to hit that feedback button located in the bottom status bar, to complain about bugs, or to suggest ideas\./)).toBeTruthy();
    expect(screen.getByRole('checkbox', { name: "Don't show this again" })).toBeTruthy();
    fireEvent.error(screen.getByRole('img'));
    expect(screen.getByText('Harrowmint')).toBeTruthy();
  });

  it('chips set the values, a slider clears the chip, Save keeps a chip, Reset brings the defaults', () => {
    render(<BootSplash />);
    expect(pressed()).toEqual(['Default']);
    fireEvent.click(button('Static Storm'));
    expect(pressed()).toEqual(['Static Storm']);
    expect(slider('Glitch').value).toBe('0.9');
    expect(slider('Osc. Period').value).toBe('1800');

    fireEvent.change(slider('Shift Range'), { target: { value: '12' } });
    expect(pressed()).toEqual([]);
    expect(slider('Shift Range').value).toBe('12');

    expect(button('Save').hasAttribute('disabled')).toBe(true);
    fireEvent.change(screen.getByRole('textbox', { name: 'Preset name' }), { target: { value: '  Calm  ' } });
    fireEvent.click(button('Save'));
    expect(pressed()).toEqual(['Calm']);
    fireEvent.click(button('Reset Defaults'));
    expect(pressed()).toEqual(['Default']);
    expect(slider('Shift Range').value).toBe('48');
    fireEvent.click(button('Calm'));
    expect([slider('Shift Range').value, slider('Glitch').value]).toEqual(['12', '0.9']);
  });

  it('OK without the box closes for this start only; with it, the choice is saved first', async () => {
    await loadConfig();
    useBootSplashStore.getState().show();
    const onClosed = vi.fn();
    const { unmount } = render(<BootSplash onClosed={onClosed} />);
    await act(async () => button('OK').click());
    expect(useBootSplashStore.getState().visible).toBe(false);
    expect(saved).toEqual([]);
    expect(useConfigStore.getState().config.features.bootSplashDismissed).toBe(false);
    unmount();

    useBootSplashStore.getState().show();
    render(<BootSplash onClosed={onClosed} />);
    fireEvent.click(screen.getByRole('checkbox', { name: "Don't show this again" }));
    await act(async () => button('OK').click());
    expect(saved.map((c) => c.features.bootSplashDismissed)).toEqual([true]);
    expect(useBootSplashStore.getState().visible).toBe(false);
    expect(onClosed).toHaveBeenCalledTimes(2);
  });

  it('drives a registered renderer: tweaks reach it, it stops with the splash, and its failure shows the still logo', () => {
    const handle = { setTweaks: vi.fn(), stop: vi.fn() };
    let fail: () => void = () => undefined;
    const start = vi.fn<StartBootLogoRenderer>((_canvas, _url, _tweaks, onUnavailable) => {
      fail = onUnavailable;
      return handle;
    });
    setBootLogoRenderer(start);
    const { unmount } = render(<BootSplash />);
    const splash = screen.getByTestId('boot-splash');
    expect(splash.dataset.logo).toBe('animated');
    expect(start).toHaveBeenCalledWith(splash.querySelector('canvas'), PRODUCT_LOGO_URL, DEFAULT_BOOT_LOGO_TWEAKS, expect.any(Function));
    fireEvent.click(button('Rainbow Drift'));
    expect(handle.setTweaks).toHaveBeenLastCalledWith(BOOT_LOGO_PRESETS[2]!.tweaks);

    act(() => fail());
    expect(splash.dataset.logo).toBe('still');
    expect(splash.querySelector<HTMLCanvasElement>('canvas')!.hidden).toBe(true);
    expect(screen.getAllByRole('slider')).toHaveLength(10);
    unmount();
    expect(handle.stop).toHaveBeenCalledOnce();
  });

  it('a renderer that throws at start leaves the still logo', () => {
    setBootLogoRenderer(() => {
      throw new Error('no WebGL');
    });
    render(<BootSplash />);
    expect(screen.getByTestId('boot-splash').dataset.logo).toBe('still');
  });
});
