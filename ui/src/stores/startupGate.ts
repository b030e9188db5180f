// Background work that a window starts while it opens (the house themes' seeding after its
// first load) waits until the window has shown what it opened for. The main window holds the
// gate from its start until its first prompt is drawn, or its start-up ends another way (the
// language choice, a failure); the other windows never hold it. A held gate opens by itself
// after STARTUP_GATE_LIMIT_MS, so nothing waits on a start-up that never ends.

export const STARTUP_GATE_LIMIT_MS = 10_000;

let held: { promise: Promise<void>; release: () => void } | null = null;
let opened = false;

/** Holds the gate (once per page; a second hold, or one after it opened, changes nothing). */
export function holdUntilStarted(limitMs = STARTUP_GATE_LIMIT_MS): void {
  if (held || opened) return;
  let release = () => undefined as void;
  const promise = new Promise<void>((resolve) => {
    release = resolve;
  });
  const timer = setTimeout(() => releaseStartupGate(), limitMs);
  held = {
    promise,
    release: () => {
      clearTimeout(timer);
      release();
    },
  };
}

/** The window has shown what it opened for: what waited goes on. */
export function releaseStartupGate(): void {
  opened = true;
  held?.release();
}

/** Resolves once the gate is open (at once where nobody holds it). */
export function afterStartup(): Promise<void> {
  return held && !opened ? held.promise : Promise.resolve();
}

/** Forgets the gate (tests). */
export function resetStartupGate(): void {
  held?.release();
  held = null;
  opened = false;
}
