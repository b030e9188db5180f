// Display tabs that point at web pages (any address, the vote page), which pages may be
// embedded in one, and the product site's own addresses.

import { contactContext, getContactPreference } from './contactPreferences';
import type { DisplayTabSpec } from './displayTabs';
import { APP_VERSION, PRODUCT_WEB_HOST } from '../reporting/siteSettings';
import { analyticsIdentity } from '../reporting/usage';

export { PRODUCT_WEB_HOST };
export const PRODUCT_SITE_URL = `https://${PRODUCT_WEB_HOST}/`;
/** The site's folder of documents for the app's display tabs. */
export const DISPLAY_DOCUMENTS_PATH = '/dsp/';

export const VOTE_PAGE_KEY = 'harrowmint-direct-vote-page';
export const VOTE_PAGE_TITLE = 'Harrowmint Vote Page';
export const VOTE_PAGE_URL = `https://${PRODUCT_WEB_HOST}${DISPLAY_DOCUMENTS_PATH}vote.html`;
export const VOTE_PAGE_LINES: readonly string[] = Object.freeze([
  '# Harrowmint Vote Page',
  '',
  'This tab was opened directly from the plus menu.',
  '',
  'If the embedded vote page still does not load from here, the problem is not the startup flow.',
]);
export const WEB_PAGE_FALLBACK_TITLE = 'Web Page';

function parseWebUrl(text: string): URL | null {
  try {
    const url = new URL(text);
    return url.protocol === 'http:' || url.protocol === 'https:' ? url : null;
  } catch {
    return null;
  }
}

/** The trimmed text as a normalised http or https address; null when it is not one. */
export function normalizeWebUrl(text: string | null | undefined): string | null {
  const trimmed = typeof text === 'string' ? text.trim() : '';
  if (!trimmed) return null;
  return parseWebUrl(trimmed)?.href ?? null;
}

function isProductHost(hostname: string): boolean {
  const host = hostname.toLowerCase();
  return host === PRODUCT_WEB_HOST || host === `www.${PRODUCT_WEB_HOST}`;
}

/** An http or https address on the product's host, bare or "www.". */
export function isProductSiteUrl(url: string): boolean {
  const parsed = parseWebUrl(url);
  return parsed !== null && isProductHost(parsed.hostname);
}

/** An https address on the product's host whose path lies in the display documents folder. */
export function isTrustedDisplayUrl(url: string): boolean {
  try {
    const parsed = new URL(url);
    return parsed.protocol === 'https:' && parsed.port === '' && isProductHost(parsed.hostname) &&
      parsed.pathname.startsWith(DISPLAY_DOCUMENTS_PATH);
  } catch {
    return false;
  }
}

/** Whether a display tab may show the page inline. */
export function mayEmbedWebsite(url: string, allowAny: boolean): boolean {
  return allowAny || isProductSiteUrl(url);
}

/**
 * The site's own display pages ("/dsp/" on the product host) get the install's identity
 * keys, replacing any of the same names; every other address is returned unchanged.
 */
export function decorateSiteLink(url: string, feedbackBase: string): string {
  if (!isTrustedDisplayUrl(url)) return url;
  const parsed = new URL(url);
  const { identityId, replyPreference } = contactContext();
  const email = getContactPreference().email;
  const query = parsed.searchParams;
  query.set('hm_identity_id', identityId);
  query.set('hm_install_id', analyticsIdentity().installId);
  query.set('hm_contact_pref', replyPreference);
  query.set('hm_app_version', APP_VERSION);
  if (replyPreference !== 'do-not-share' && email !== '') query.set('hm_email', email);
  else query.delete('hm_email');
  const base = feedbackBase.trim();
  if (base !== '') query.set('hm_feedback_base', base);
  else query.delete('hm_feedback_base');
  return parsed.href;
}

/** The host of an address without a leading "www.", or "" when it has none. */
export function displayHost(url: string): string {
  const parsed = parseWebUrl(url);
  return parsed ? parsed.hostname.replace(/^www\./i, '') : '';
}

/** A display tab of any web page; null for an address that is not http or https. */
export function webPageDisplay(
  url: string,
  title?: string | null,
  key?: string | null,
  descriptionLines: readonly string[] = [],
  now: () => Date = () => new Date(),
): DisplayTabSpec | null {
  const address = normalizeWebUrl(url);
  if (!address) return null;
  const tabKey = key?.trim() || `web:${address}`;
  return {
    key: tabKey,
    title: title?.trim() || displayHost(address) || WEB_PAGE_FALLBACK_TITLE,
    content: {
      key: tabKey,
      sourceUrl: address,
      controlUrl: null,
      format: 'markdown',
      body: descriptionLines.join('\n'),
      fetchedAt: now().toISOString(),
      launchUrl: address,
    },
    focusOnOpen: true,
  };
}

/** The site's vote page with a short note above it. */
export function votePageDisplay(now: () => Date = () => new Date()): DisplayTabSpec {
  return webPageDisplay(VOTE_PAGE_URL, VOTE_PAGE_TITLE, VOTE_PAGE_KEY, VOTE_PAGE_LINES, now)!;
}
