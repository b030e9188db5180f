// Opening the other windows: Settings, AI Help and separate web-page windows. Each is
// reused by its label; a new one is centred and stays above the main window.

import { currentWindowLabel as bridgeWindowLabel, emitTo, isNativeHost } from '../bridge';
import {
  closeCurrentWindow as nativeCloseCurrentWindow,
  createWindow,
  listWindows,
  navigateWindow,
  showWindow,
  type CreateWindowOptions,
} from '../bridge/windows';
import { appI18n, getWindowTitle } from '../i18n/instance';
import { flushPendingConfigSave, SETTINGS_OPEN_TAB_EVENT } from '../stores/configStore';
import { errorMessage } from './errors';
import { showNotification } from '../reporting/notifications';

export const MAIN_WINDOW_LABEL = 'main';
export const SETTINGS_WINDOW_LABEL = 'settings';
export const ASSISTANT_WINDOW_LABEL = 'assistant';
export const WEB_PAGE_LABEL_PREFIX = 'web-page-';
export const SETTINGS_TAB_RESEND_MS = 180;
export const DEFAULT_SETTINGS_TAB = 'themes';

interface WindowSize {
  width: number;
  height: number;
  minWidth: number;
  minHeight: number;
}

export const WINDOW_SIZES: Readonly<Record<'settings' | 'assistant' | 'webPage', WindowSize>> = Object.freeze({
  settings: { width: 1160, height: 920, minWidth: 860, minHeight: 640 },
  assistant: { width: 1080, height: 820, minWidth: 720, minHeight: 520 },
  webPage: { width: 1180, height: 860, minWidth: 720, minHeight: 520 },
});

/** The label of the window this page runs in, or null outside the native host. */
export function currentWindowLabel(): string | null {
  try {
    return isNativeHost() ? bridgeWindowLabel() : null;
  } catch {
    return null;
  }
}

export function closeCurrentWindow(): Promise<void> {
  return nativeCloseCurrentWindow();
}

/** h = h * 31 + code unit, wrapped to 32 bits; its absolute value in base 36. */
export function hashPageAddress(url: string): string {
  let h = 0;
  for (let i = 0; i < url.length; i += 1) h = (Math.imul(h, 31) + url.charCodeAt(i)) | 0;
  return Math.abs(h).toString(36);
}

export function webPageWindowLabel(url: string): string {
  return WEB_PAGE_LABEL_PREFIX + hashPageAddress(url);
}

export function settingsWindowUrl(tab: string): string {
  return `/index.html?settingsTab=${encodeURIComponent(tab)}`;
}

function currentLanguage(): string {
  try {
    return appI18n().language || 'en';
  } catch {
    return 'en';
  }
}

// Which address each web-page window shows, shared by the windows of our own pages
// (they share local storage), so a colliding label is noticed from any of them.
const WEB_PAGE_ADDRESSES_KEY = 'harrowmint.webPageWindows.v1';
const memoryAddresses = new Map<string, string>();

function readAddresses(): Record<string, string> {
  try {
    const text = globalThis.localStorage?.getItem(WEB_PAGE_ADDRESSES_KEY);
    const parsed: unknown = text ? JSON.parse(text) : {};
    return typeof parsed === 'object' && parsed !== null ? (parsed as Record<string, string>) : {};
  } catch {
    return {};
  }
}

function webPageAddress(label: string): string | undefined {
  const stored = readAddresses()[label];
  return typeof stored === 'string' ? stored : memoryAddresses.get(label);
}

function rememberWebPageAddress(label: string, url: string): void {
  memoryAddresses.set(label, url);
  try {
    globalThis.localStorage?.setItem(WEB_PAGE_ADDRESSES_KEY, JSON.stringify({ ...readAddresses(), [label]: url }));
  } catch {
    // The in-memory record still serves this page.
  }
}

/** Forgets every remembered web-page address (tests). */
export function forgetWebPageAddresses(): void {
  memoryAddresses.clear();
  try {
    globalThis.localStorage?.removeItem(WEB_PAGE_ADDRESSES_KEY);
  } catch {
    // nothing stored
  }
}

type OpenOutcome = 'created' | 'shown';

async function windowExists(label: string): Promise<boolean> {
  try {
    return (await listWindows()).includes(label);
  } catch {
    return false; // creation then tells whether the label is taken
  }
}

/**
 * Shows the window of `label` when it exists, else creates it. This window's pending
 * configuration change is written first, so the other window reads it.
 */
async function openWindow(
  options: Omit<CreateWindowOptions, 'center' | 'transientFor'>,
  beforeShow?: () => Promise<void>,
): Promise<OpenOutcome> {
  await flushPendingConfigSave();
  if (await windowExists(options.label)) {
    try {
      await beforeShow?.();
    } catch {
      // it still comes forward on its old page
    }
    await showWindow(options.label).catch(() => undefined);
    return 'shown';
  }
  try {
    await createWindow({ ...options, center: true, transientFor: MAIN_WINDOW_LABEL });
  } catch (error) {
    throw new Error(errorMessage(error, text('common.createWindowFailed', 'Failed to create window: {{label}}', { label: options.label })));
  }
  return 'created';
}

// A text of the English table (family `common`), in the page's language.
function text(key: string, english: string, values: Record<string, string> = {}): string {
  try {
    return appI18n().t(key, { defaultValue: english, ...values });
  } catch {
    return Object.entries(values).reduce((out, [name, value]) => out.replace(`{{${name}}}`, value), english);
  }
}

function reportOpenFailure(error: unknown, userMessage: string, consoleMessage: string): never {
  showNotification({ color: 'red', message: errorMessage(error, userMessage) });
  console.error(consoleMessage, error);
  throw error;
}

export async function openAssistantWindow(): Promise<void> {
  try {
    await openWindow({
      label: ASSISTANT_WINDOW_LABEL,
      url: '/',
      title: getWindowTitle('assistant', currentLanguage()),
      ...WINDOW_SIZES.assistant,
    });
  } catch (error) {
    reportOpenFailure(error, text('common.openAssistantFailed', 'Could not open AI Help.'), 'Failed to open AI Help window');
  }
}

export async function openSettingsWindow(tab: string = DEFAULT_SETTINGS_TAB): Promise<void> {
  try {
    await openWindow({
      label: SETTINGS_WINDOW_LABEL,
      url: settingsWindowUrl(tab),
      title: getWindowTitle('settings', currentLanguage()),
      ...WINDOW_SIZES.settings,
    });
  } catch (error) {
    reportOpenFailure(error, text('common.openSettingsFailed', 'Could not open Settings.'), 'Failed to open Settings window');
  }
  // Once at once and once more, for a page that is still starting.
  const send = () => emitTo(SETTINGS_WINDOW_LABEL, SETTINGS_OPEN_TAB_EVENT, { tab }).catch(() => undefined);
  void send();
  setTimeout(() => void send(), SETTINGS_TAB_RESEND_MS);
}

/** For menus and buttons: does not wait; a failure reaches the page's rejection handler. */
export function openSettingsWindowSoon(tab: string = DEFAULT_SETTINGS_TAB): void {
  void openSettingsWindow(tab);
}

export function openAssistantWindowSoon(): void {
  void openAssistantWindow();
}

/** Only outside web pages open in a web-page window, never one of our own pages or a local file. */
function isWebAddress(url: string): boolean {
  try {
    const protocol = new URL(url).protocol;
    return protocol === 'https:' || protocol === 'http:';
  } catch {
    return false;
  }
}

export async function openWebPageWindow(url: string, title?: string | null): Promise<void> {
  const label = webPageWindowLabel(url);
  const trimmed = typeof title === 'string' ? title.trim() : '';
  try {
    if (!isWebAddress(url)) throw new Error(text('common.webPageAddressOnly', 'Only http and https addresses open in a web page window.'));
    const outcome = await openWindow(
      { label, url, title: trimmed || text('common.webPageTitle', 'Web Page'), ...WINDOW_SIZES.webPage },
      // Another address with the same label: that window goes to the address asked for now.
      async () => {
        if (webPageAddress(label) === url) return;
        await navigateWindow(label, url);
        rememberWebPageAddress(label, url);
      },
    );
    if (outcome === 'created') rememberWebPageAddress(label, url);
  } catch (error) {
    reportOpenFailure(error, text('common.openWebPageFailed', 'Could not open web page.'), 'Failed to open web page window');
  }
}
