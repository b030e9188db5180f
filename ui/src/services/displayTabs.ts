// Display tabs that show a fixed web page.

import { INSTALL_GUIDE_URL } from '../config/serviceHosts';
import type { DisplayTabContent } from '../stores/workspaceStore';

export interface DisplayTabSpec {
  key: string;
  title: string;
  content: DisplayTabContent;
  focusOnOpen: boolean;
}

export const INSTALL_GUIDE_KEY = 'harrowmint-direct-vibe-guide';
export const INSTALL_GUIDE_TITLE = 'Vibe Install Guide';

/** The install guide of the product's maker as a display tab. */
export function installGuideDisplay(now: () => Date = () => new Date()): DisplayTabSpec {
  return {
    key: INSTALL_GUIDE_KEY,
    title: INSTALL_GUIDE_TITLE,
    content: {
      key: INSTALL_GUIDE_KEY,
      sourceUrl: INSTALL_GUIDE_URL,
      controlUrl: null,
      format: 'markdown',
      body: '',
      fetchedAt: now().toISOString(),
      launchUrl: INSTALL_GUIDE_URL,
    },
    focusOnOpen: true,
  };
}
