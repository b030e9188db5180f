// Update notices: the native update plugin's signed update first, else the legacy update
// document the runtime configuration may name. A found version is announced once per
// page; "Download and install" runs one installation at a time.

import { check as checkPluginUpdate, type Update } from '../bridge/updater';
import { showNotification } from '../reporting/notifications';
import { APP_VERSION } from '../reporting/siteSettings';

export interface UpdateInfo {
  latestVersion: string;
  currentVersion: string;
  message?: string;
  downloadUrl?: string;
  releaseNotesUrl?: string;
  source: 'updater' | 'legacy';
  install?: () => Promise<void>;
}

function partValue(part: string): number {
  const digits = /\d+/.exec(part);
  return digits ? Number.parseInt(digits[0], 10) : 0;
}

/** Part by part from the left, each the value of its first run of digits; missing parts count 0. */
export function compareVersions(a: string, b: string): number {
  const left = a.split('.');
  const right = b.split('.');
  for (let i = 0; i < Math.max(left.length, right.length); i += 1) {
    const diff = partValue(left[i] ?? '') - partValue(right[i] ?? '');
    if (diff !== 0) return diff;
  }
  return 0;
}

export interface UpdateSources {
  plugin(): Promise<Update | null>;
  fetch(url: string, init: RequestInit): Promise<Response>;
}

const defaultSources: UpdateSources = { plugin: checkPluginUpdate, fetch: (u, i) => fetch(u, i) };

function isHttps(url: string): boolean {
  try {
    return new URL(url).protocol === 'https:';
  } catch {
    return false;
  }
}

export async function checkForUpdate(url: string | null, overrides: Partial<UpdateSources> = {}): Promise<UpdateInfo | null> {
  const sources = { ...defaultSources, ...overrides };
  const currentVersion = APP_VERSION;
  let update: Update | null = null;
  try {
    update = await sources.plugin();
  } catch {
    update = null;
  }
  if (update) {
    return {
      latestVersion: update.version,
      currentVersion,
      ...(typeof update.body === 'string' ? { message: update.body } : {}),
      source: 'updater',
      install: () => update!.downloadAndInstall(),
    };
  }
  // The legacy document is read over HTTPS only: a plain address could be rewritten on the way.
  if (url === null || !isHttps(url)) return null;
  const response = await sources.fetch(url, { headers: { Accept: 'application/json' } });
  if (!response.ok) return null;
  const doc: unknown = JSON.parse(await response.text());
  const record = typeof doc === 'object' && doc !== null && !Array.isArray(doc) ? (doc as Record<string, unknown>) : {};
  const latestVersion = typeof record.latestVersion === 'string' ? record.latestVersion.trim() : '';
  if (latestVersion === '' || compareVersions(latestVersion, currentVersion) <= 0) return null;
  const info: UpdateInfo = { latestVersion, currentVersion, source: 'legacy' };
  if (typeof record.downloadUrl === 'string' && isHttps(record.downloadUrl)) info.downloadUrl = record.downloadUrl;
  if (typeof record.releaseNotesUrl === 'string') info.releaseNotesUrl = record.releaseNotesUrl;
  if (typeof record.message === 'string') info.message = record.message;
  return info;
}

export const INSTALL_NOTICE_ID = 'desktop-update-install';

let announced: string | null = null;
let installing: string | null = null;
let generation = 0;

/** Tests: forget what this page announced and installed. */
export function resetUpdateNotices(): void {
  announced = null;
  installing = null;
  generation = 0;
}

function errorMessage(error: unknown): string {
  if (error instanceof Error && error.message) return error.message;
  if (typeof error === 'string' && error) return error;
  return 'Could not download or install the update.';
}

/** "Download and install": one installation of a version at a time. */
export async function installUpdate(info: UpdateInfo): Promise<void> {
  if (!info.install || installing === info.latestVersion) return;
  installing = info.latestVersion;
  showNotification({
    id: INSTALL_NOTICE_ID,
    color: 'blue',
    loading: true,
    autoClose: false,
    title: `Installing Harrowmint ${info.latestVersion}`,
    message: 'Downloading and verifying the signed update package.',
  });
  try {
    await info.install();
    showNotification({
      id: INSTALL_NOTICE_ID,
      color: 'teal',
      loading: false,
      autoClose: false,
      title: 'Update ready',
      message: 'Harrowmint finished staging the update. Restart the app if it does not relaunch automatically.',
    });
  } catch (error) {
    showNotification({ id: INSTALL_NOTICE_ID, color: 'red', loading: false, autoClose: false, title: 'Update failed', message: errorMessage(error) });
  } finally {
    installing = null;
  }
}

function noticeText(info: UpdateInfo): string {
  if (info.install) return info.message || 'A signed in-app update is ready to download and install.';
  if (info.message) return info.message;
  if (info.downloadUrl) return `A newer desktop build is available. Download page: ${info.downloadUrl}`;
  return 'A newer desktop build is available on the server.';
}

export function announceUpdate(info: UpdateInfo): void {
  if (announced === info.latestVersion) return;
  announced = info.latestVersion;
  showNotification({
    id: `desktop-update-${info.latestVersion}`,
    color: 'blue',
    autoClose: false,
    title: `Harrowmint ${info.latestVersion} is available`,
    message: noticeText(info),
    ...(info.install ? { action: { label: 'Download and install', onClick: () => void installUpdate(info) } } : {}),
  });
}

/** Runs a check and announces its result unless a later check replaced it meanwhile. */
export async function runUpdateCheck(url: string | null, overrides: Partial<UpdateSources> = {}): Promise<void> {
  const mine = ++generation;
  const info = await checkForUpdate(url, overrides);
  if (info && mine === generation) announceUpdate(info);
}
