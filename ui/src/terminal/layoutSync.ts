// The layout-sync signal: a window-wide event that tells every visible terminal pane
// to refit. Sending schedules the event for the next animation frame.

export const LAYOUT_SYNC_EVENT = 'harrowmint:terminal-layout-sync';
export const DEFAULT_LAYOUT_SYNC_REASON = 'layout sync';

export interface LayoutSyncDetail {
  reason?: string;
}

type FrameScheduler = (callback: () => void) => void;

function nextFrame(callback: () => void): void {
  if (typeof requestAnimationFrame === 'function') requestAnimationFrame(() => callback());
  else setTimeout(callback, 0);
}

/** Dispatches the signal with `reason` on the next animation frame. */
export function sendLayoutSync(reason: string, target: EventTarget = window, schedule: FrameScheduler = nextFrame): void {
  schedule(() => {
    target.dispatchEvent(new CustomEvent<LayoutSyncDetail>(LAYOUT_SYNC_EVENT, { detail: { reason } }));
  });
}

/** Calls `handler` with each signal's reason ("layout sync" when it has none); answers the unsubscribe. */
export function onLayoutSync(handler: (reason: string) => void, target: EventTarget = window): () => void {
  const listener = (event: Event) => {
    const detail = (event as CustomEvent<LayoutSyncDetail | null>).detail;
    const reason = detail && typeof detail.reason === 'string' && detail.reason ? detail.reason : DEFAULT_LAYOUT_SYNC_REASON;
    handler(reason);
  };
  target.addEventListener(LAYOUT_SYNC_EVENT, listener);
  return () => target.removeEventListener(LAYOUT_SYNC_EVENT, listener);
}
