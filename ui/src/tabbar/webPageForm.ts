// What the web-page dialog does with its two fields.

import type { DisplayTabSpec } from '../services/displayTabs';
import { mayEmbedWebsite, webPageDisplay } from '../services/webDisplays';

export type WebPageSubmission =
  | { outcome: 'invalid' }
  | { outcome: 'not-embeddable'; url: string }
  | { outcome: 'open'; display: DisplayTabSpec };

export function submitWebPage(address: string, title: string, allowAnyWebsite: boolean, now?: () => Date): WebPageSubmission {
  const display = webPageDisplay(address, title, null, [], now);
  if (!display) return { outcome: 'invalid' };
  const url = display.content.launchUrl!;
  if (!mayEmbedWebsite(url, allowAnyWebsite)) return { outcome: 'not-embeddable', url };
  return { outcome: 'open', display };
}
