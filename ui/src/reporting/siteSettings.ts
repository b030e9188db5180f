// The product site's addresses that the running app talks to, each defined once.

/** The product's web host in its bare form; "www." + this is the other accepted form. */
export const PRODUCT_WEB_HOST = 'harrowmint.app';

/** The application version every report names. */
export const APP_VERSION = '0.8.7';
export const APP_ID = 'harrowmint';

/** The production insights base: usage events, feedback and the runtime configuration. */
export const INSIGHTS_BASE_URL = `https://${PRODUCT_WEB_HOST}/hmnt-metrics`;
/** The local test insights base (plain HTTP on the loopback address). */
export const LOCAL_INSIGHTS_BASE_URL = 'http://127.0.0.1:38173';
export const RUNTIME_CONFIG_PATH = '/api/v1/runtime-config';
export const INGEST_PATH = '/api/v1/ingest';
export const FEEDBACK_PATH = '/api/v1/feedback';

/** The site's folder of start-up documents (served over HTTPS only). */
export const DISPLAY_DOCUMENTS_BASE_URL = `https://${PRODUCT_WEB_HOST}/dsp/`;

/** A base address without its trailing slashes. */
export function trimBase(url: string): string {
  return url.trim().replace(/\/+$/, '');
}
