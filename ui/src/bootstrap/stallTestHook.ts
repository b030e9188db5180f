// The test hook's part that makes the page slow, as a busy machine makes it: the page's one
// thread is held busy, so keys, output, saves and control requests wait behind it. Tests use
// it where timing is the point, instead of a CPU load beside the app.
//
// A window can also start slow: the local storage key SLOW_PAGE_KEY ({stallMs, everyMs,
// labels?}) is read when the hook installs, before the window's view mounts, so a window
// opened after a test set it (or the next launch with the same HOME) is slow from its first
// script on. Keys of this origin are shared by every window of the app.

export const SLOW_PAGE_KEY = 'harrowmint.test.slowPage.v1';

export interface SlowPagePlan {
  /** How long each stall holds the thread. */
  stallMs: number;
  /** A stall starts this often (the first one at once). */
  everyMs: number;
  /** The windows that start slow; every window when left out. */
  labels?: string[];
}

export interface StallTestHook {
  /** Holds the page's thread busy for `ms`, starting `afterMs` from now; answers at once. */
  stallPage(ms: number, afterMs?: number): void;
  /** A stall of `stallMs` every `everyMs` from now on; `slowPage(0)` ends it. */
  slowPage(stallMs: number, everyMs?: number): void;
  /** How many stalls have run in this window, and whether it is slowed now. */
  stallState(): { stalls: number; slowed: boolean };
}

let stalls = 0;
let slowTimer: ReturnType<typeof setInterval> | null = null;

function busy(ms: number): void {
  if (!(ms > 0)) return;
  stalls += 1;
  const end = Date.now() + ms;
  while (Date.now() < end) {
    // The point is to hold the thread.
  }
}

function slowPage(stallMs: number, everyMs = 1000): void {
  if (slowTimer !== null) clearInterval(slowTimer);
  slowTimer = null;
  if (!(stallMs > 0)) return;
  const period = Math.max(everyMs, stallMs + 1);
  busy(stallMs);
  slowTimer = setInterval(() => busy(stallMs), period);
}

/** Starts the plan stored under SLOW_PAGE_KEY, when one is there for this window. */
export function startStoredSlowPage(label: string | null, storage: Storage | undefined): void {
  let plan: SlowPagePlan | null = null;
  try {
    const text = storage?.getItem(SLOW_PAGE_KEY);
    plan = text ? (JSON.parse(text) as SlowPagePlan) : null;
  } catch {
    plan = null;
  }
  if (!plan || typeof plan.stallMs !== 'number') return;
  if (Array.isArray(plan.labels) && !plan.labels.includes(label ?? '')) return;
  slowPage(plan.stallMs, typeof plan.everyMs === 'number' ? plan.everyMs : undefined);
}

export function stallTestHook(): StallTestHook {
  return {
    stallPage: (ms, afterMs = 0) => {
      setTimeout(() => busy(ms), Math.max(0, afterMs));
    },
    slowPage,
    stallState: () => ({ stalls, slowed: slowTimer !== null }),
  };
}
