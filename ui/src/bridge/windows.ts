// Window commands of the native host: create, show, navigate, list and close windows,
// and set the calling window's title. Thin wrappers over `invoke`; the names and keys
// here are the ones the host registers.

import { invoke } from './index';

export interface CreateWindowOptions {
  label: string;
  /** A path of our own scheme ("/index.html?x=1") or an https address for web pages. */
  url: string;
  title: string;
  width: number;
  height: number;
  minWidth?: number | null;
  minHeight?: number | null;
  center?: boolean;
  /** Label of the window the new one stays above (its parent), or null. */
  transientFor?: string | null;
}

export function createWindow(opts: CreateWindowOptions): Promise<void> {
  return invoke<null>('plugin:window|create', {
    label: opts.label,
    url: opts.url,
    title: opts.title,
    width: opts.width,
    height: opts.height,
    minWidth: opts.minWidth ?? null,
    minHeight: opts.minHeight ?? null,
    center: opts.center ?? false,
    transientFor: opts.transientFor ?? null,
  }).then(() => undefined);
}

/** Shows the window, takes it out of the minimised state and focuses it. */
export function showWindow(label: string): Promise<void> {
  return invoke<null>('plugin:window|show', { label }).then(() => undefined);
}

export function navigateWindow(label: string, url: string): Promise<void> {
  return invoke<null>('plugin:window|navigate', { label, url }).then(() => undefined);
}

/** Labels of every open window of the application. */
export function listWindows(): Promise<string[]> {
  return invoke<string[]>('plugin:window|list', {});
}

export function closeCurrentWindow(): Promise<void> {
  return invoke<null>('plugin:window|close', {}).then(() => undefined);
}

/** The answer to the host's close request: this window has finished and may close. */
export function closeReady(): Promise<void> {
  return invoke<null>('plugin:window|close_ready', {}).then(() => undefined);
}

export function setCurrentWindowTitle(title: string): Promise<void> {
  return invoke<null>('plugin:window|set_title', { title }).then(() => undefined);
}
