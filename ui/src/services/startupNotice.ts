// Where the start-up display's content comes from: the site's "/dsp/" documents, read
// through the native trusted fetch. Three sources in turn (a one-off notice, the standing
// tab, the fallback page); any failure inside one moves on to the next.

import { fetchTrustedUrl } from '../backend';
import type { DisplayTabSpec } from './displayTabs';
import { DISPLAY_DOCUMENTS_BASE_URL } from '../reporting/siteSettings';
import { isTrustedDisplayUrl, normalizeWebUrl } from './webDisplays';

export const SEEN_ONSTART_KEY = 'harrowmint.seenOnstartIds';
export const SEEN_ONSTART_LIMIT = 50;
export const STARTUP_DISPLAY_KEY = 'harrowmint-startup-display';
export const STARTUP_DISPLAY_TITLE = 'Harrowmint Update';

export const ONSTART_URL = `${DISPLAY_DOCUMENTS_BASE_URL}onstart.json`;
export const CONTROL_URL = `${DISPLAY_DOCUMENTS_BASE_URL}control.json`;
export const FALLBACK_URL = `${DISPLAY_DOCUMENTS_BASE_URL}test.md`;

export interface StartupSources {
  fetchText(url: string): Promise<string>;
  storage(): Pick<Storage, 'getItem' | 'setItem'> | null;
  now(): Date;
}

function pageStorage(): Pick<Storage, 'getItem' | 'setItem'> | null {
  try {
    return typeof window !== 'undefined' && window.localStorage ? window.localStorage : null;
  } catch {
    return null;
  }
}

const defaultSources: StartupSources = { fetchText: fetchTrustedUrl, storage: pageStorage, now: () => new Date() };

function asObject(value: unknown): Record<string, unknown> | null {
  return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
}

function text(value: unknown): string {
  return typeof value === 'string' ? value.trim() : '';
}

function readSeen(sources: StartupSources): string[] {
  try {
    const raw = sources.storage()?.getItem(SEEN_ONSTART_KEY);
    const parsed: unknown = raw ? JSON.parse(raw) : [];
    return Array.isArray(parsed) ? parsed.filter((id): id is string => typeof id === 'string') : [];
  } catch {
    return [];
  }
}

function writeSeen(sources: StartupSources, ids: string[]): void {
  try {
    sources.storage()?.setItem(SEEN_ONSTART_KEY, JSON.stringify(ids.slice(-SEEN_ONSTART_LIMIT)));
  } catch {
    // a refused write only means the notice may show again
  }
}

async function fromOnstart(sources: StartupSources): Promise<DisplayTabSpec | null> {
  const doc = asObject(JSON.parse(await sources.fetchText(ONSTART_URL)));
  if (!doc || doc.enabled !== true) return null;
  const id = text(doc.id);
  const url = normalizeWebUrl(typeof doc.url === 'string' ? doc.url : null);
  if (!id || !url) return null;
  if (isTrustedDisplayUrl(url)) await sources.fetchText(url);
  const seen = readSeen(sources);
  if (doc.displayMode !== 'always' && seen.includes(id)) return null;
  writeSeen(sources, [...seen.filter((s) => s !== id), id]);
  const key = `onstart:${id}`;
  return {
    key,
    title: text(doc.title) || STARTUP_DISPLAY_TITLE,
    content: { key, sourceUrl: url, controlUrl: ONSTART_URL, format: 'markdown', body: '', fetchedAt: sources.now().toISOString(), launchUrl: url },
    focusOnOpen: doc.focusOnOpen !== false,
  };
}

async function fromControl(sources: StartupSources): Promise<DisplayTabSpec | null> {
  const doc = asObject(JSON.parse(await sources.fetchText(CONTROL_URL)));
  const tab = asObject(doc?.startupTab);
  if (!tab || tab.enabled === false) return null;
  const launchUrl = normalizeWebUrl(typeof tab.launchUrl === 'string' ? tab.launchUrl : null);
  const key = text(tab.key) || STARTUP_DISPLAY_KEY;
  const title = text(tab.title) || STARTUP_DISPLAY_TITLE;
  const focusOnOpen = tab.focusOnOpen !== false;
  const contentUrl = text(tab.contentUrl);
  const fetchedAt = sources.now().toISOString();
  if (contentUrl) {
    if (!isTrustedDisplayUrl(contentUrl)) return null;
    const body = await sources.fetchText(contentUrl);
    const format = tab.format === 'text' ? 'text' : 'markdown';
    return { key, title, content: { key, sourceUrl: contentUrl, controlUrl: CONTROL_URL, format, body, fetchedAt, launchUrl }, focusOnOpen };
  }
  if (!launchUrl) return null;
  return { key, title, content: { key, sourceUrl: launchUrl, controlUrl: CONTROL_URL, format: 'markdown', body: '', fetchedAt, launchUrl }, focusOnOpen };
}

async function fromFallback(sources: StartupSources): Promise<DisplayTabSpec | null> {
  const body = await sources.fetchText(FALLBACK_URL);
  const key = STARTUP_DISPLAY_KEY;
  return {
    key,
    title: STARTUP_DISPLAY_TITLE,
    content: { key, sourceUrl: FALLBACK_URL, controlUrl: CONTROL_URL, format: 'markdown', body, fetchedAt: sources.now().toISOString(), launchUrl: null },
    focusOnOpen: true,
  };
}

/** The first source that gives a tab, or null when none does. */
export async function loadStartupDisplay(overrides: Partial<StartupSources> = {}): Promise<DisplayTabSpec | null> {
  const sources = { ...defaultSources, ...overrides };
  for (const source of [fromOnstart, fromControl, fromFallback]) {
    try {
      const result = await source(sources);
      if (result) return result;
    } catch {
      // this source gives nothing; the next one is tried
    }
  }
  return null;
}
