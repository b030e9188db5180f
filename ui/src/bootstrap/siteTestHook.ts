// The test hook's part for the site services: usage events recorded and sent as views do.

import { flushAnalytics, queuedEvents, track } from '../reporting/usage';

export interface SiteTestHook {
  siteTrack(name: string, props?: Record<string, unknown>): void;
  /** The ids and names of the queued usage events, oldest first. */
  siteQueue(): Array<{ id: string; name: string; ts: string }>;
  siteFlush(): Promise<void>;
}

export function siteTestHook(): SiteTestHook {
  return {
    siteTrack: (name, props = {}) => track(name, props),
    siteQueue: () => queuedEvents().map((e) => ({ id: e.id, name: e.name, ts: e.ts })),
    siteFlush: () => flushAnalytics(),
  };
}
