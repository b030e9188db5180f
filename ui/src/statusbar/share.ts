// "Share": the system share sheet when there is one, else the clipboard.

import type { NotificationColor } from '../reporting/notifications';
import { PRODUCT_SITE_URL } from './siteAddresses';

export const SHARE_TITLE = 'Harrowmint';
export const SHARE_TEXT =
  'Tinkering with Harrowmint — a really flexible terminal that lets you wire up buttons, themes, and AI helpers. Worth a look if you spend a lot of time in a shell.';
export const SHARE_TOOLTIP = 'Share Harrowmint — AI credit reward coming once auth is wired up';
export const SHARE_LABEL = 'Share Harrowmint';
export const SHARED_NATIVE_NOTICE = 'Opened the share sheet.';
export const SHARED_CLIPBOARD_NOTICE = 'Copied the share text to your clipboard.';
export const SHARE_FAILED_NOTICE = 'Could not share Harrowmint: no share sheet or clipboard accepted the text.';

export interface ShareDeps {
  share?: (data: { title: string; text: string; url: string }) => Promise<void>;
  writeClipboard?: (text: string) => Promise<void>;
  track(event: string, props: Record<string, unknown>): void;
  notify(notice: { color: NotificationColor; message: string }): void;
  siteUrl?: string;
}

function errorName(error: unknown): string {
  const name = (error as { name?: unknown } | null)?.name;
  return typeof name === 'string' && name !== '' ? name : 'unknown';
}

export async function shareProduct(deps: ShareDeps): Promise<'native' | 'clipboard' | 'none'> {
  const url = deps.siteUrl ?? PRODUCT_SITE_URL;
  const surface = 'status-bar';
  deps.track('share_button_clicked', { surface, hasNative: typeof deps.share === 'function', title: SHARE_TITLE });
  if (deps.share) {
    try {
      await deps.share({ title: SHARE_TITLE, text: SHARE_TEXT, url });
      deps.track('share_native_completed', { surface });
      deps.notify({ color: 'blue', message: SHARED_NATIVE_NOTICE });
      return 'native';
    } catch (error) {
      const name = errorName(error);
      if (name !== 'AbortError') deps.track('share_native_failed', { surface, errorName: name });
    }
  }
  if (deps.writeClipboard) {
    try {
      await deps.writeClipboard(`${SHARE_TEXT}\n\n${url}`);
      deps.track('share_clipboard_completed', { surface });
      deps.notify({ color: 'blue', message: SHARED_CLIPBOARD_NOTICE });
      return 'clipboard';
    } catch (error) {
      deps.track('share_clipboard_failed', { surface, errorName: errorName(error) });
    }
  }
  deps.notify({ color: 'yellow', message: SHARE_FAILED_NOTICE });
  return 'none';
}

/** The page's share sheet and clipboard, where they exist. */
export function pageShareDeps(): Pick<ShareDeps, 'share' | 'writeClipboard'> {
  const nav = typeof navigator === 'undefined' ? undefined : navigator;
  return {
    share: typeof nav?.share === 'function' ? (data) => nav.share(data) : undefined,
    writeClipboard: typeof nav?.clipboard?.writeText === 'function' ? (text) => nav.clipboard.writeText(text) : undefined,
  };
}
