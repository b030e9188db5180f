// When a pane fits its terminal to its element: at once, on animation frames and after
// a short wait, depending on the view and the reason. A new request cancels the last.

export interface FrameClock {
  requestFrame(callback: () => void): number;
  cancelFrame(handle: number): void;
  setTimeout(callback: () => void, ms: number): ReturnType<typeof setTimeout>;
  clearTimeout(handle: ReturnType<typeof setTimeout>): void;
}

export const browserClock: FrameClock = {
  requestFrame: (callback) => requestAnimationFrame(() => callback()),
  cancelFrame: (handle) => cancelAnimationFrame(handle),
  setTimeout: (callback, ms) => setTimeout(callback, ms),
  clearTimeout: (handle) => clearTimeout(handle),
};

export const SINGLE_VIEW_SETTLE_FIT_MS = 120;

/** Reasons that, in split view, wait for the next frame instead of fitting at once. */
export function fitsOnNextFrameOnly(reason: string): boolean {
  return reason.startsWith('resize observer') || reason.startsWith('layout sync:') || reason.includes('visible render');
}

export class FitScheduler {
  private frames = new Set<number>();
  private timers = new Set<ReturnType<typeof setTimeout>>();

  constructor(
    /** Fits now; answers whether it succeeded. */
    private readonly fit: (reason: string) => boolean,
    private readonly focus: () => void,
    private readonly splitView: () => boolean,
    private readonly clock: FrameClock = browserClock,
  ) {}

  schedule(reason: string, focus: boolean): void {
    this.cancel();
    const run = () => {
      if (this.fit(reason) && focus) this.focus();
    };
    if (this.splitView()) {
      if (!fitsOnNextFrameOnly(reason)) run();
      this.onFrame(run);
      return;
    }
    run();
    this.onFrame(() => this.onFrame(run));
    const timer = this.clock.setTimeout(() => {
      this.timers.delete(timer);
      run();
    }, SINGLE_VIEW_SETTLE_FIT_MS);
    this.timers.add(timer);
  }

  cancel(): void {
    for (const frame of this.frames) this.clock.cancelFrame(frame);
    for (const timer of this.timers) this.clock.clearTimeout(timer);
    this.frames.clear();
    this.timers.clear();
  }

  private onFrame(callback: () => void): void {
    const handle = this.clock.requestFrame(() => {
      this.frames.delete(handle);
      callback();
    });
    this.frames.add(handle);
  }
}
