// Addresses on the product's site that the status bar uses. The feedback service's base
// comes from the runtime configuration once it is loaded; until then the default serves.

export const PRODUCT_SITE_URL = 'https://harrowmint.app';
export const DEFAULT_FEEDBACK_BASE_URL = `${PRODUCT_SITE_URL}/hmnt-metrics`;

let feedbackBase: () => string = () => DEFAULT_FEEDBACK_BASE_URL;

/** The runtime configuration installs where the feedback base comes from. */
export function setFeedbackBaseSource(source: () => string): void {
  feedbackBase = source;
}

export function feedbackBaseUrl(): string {
  return feedbackBase();
}
