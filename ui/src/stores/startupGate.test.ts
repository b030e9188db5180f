import { afterEach, describe, expect, it, vi } from 'vitest';
import { afterStartup, holdUntilStarted, releaseStartupGate, resetStartupGate } from './startupGate';

afterEach(() => {
  resetStartupGate();
  vi.useRealTimers();
});

async function settled(promise: Promise<void>): Promise<boolean> {
  let done = false;
  void promise.then(() => (done = true));
  await Promise.resolve();
  await Promise.resolve();
  return done;
}

describe('startup gate', () => {
  it('lets work through at once where nobody holds it, and holds it until released', async () => {
    expect(await settled(afterStartup())).toBe(true);
    holdUntilStarted();
    const waiting = afterStartup();
    expect(await settled(waiting)).toBe(false);
    releaseStartupGate();
    expect(await settled(waiting)).toBe(true);
    // Opened once, it stays open: a later hold changes nothing.
    holdUntilStarted();
    expect(await settled(afterStartup())).toBe(true);
  });

  it('opens by itself after its limit, so nothing waits on a start-up that never ends', async () => {
    vi.useFakeTimers();
    holdUntilStarted(5_000);
    const waiting = afterStartup();
    await vi.advanceTimersByTimeAsync(4_999);
    expect(await settled(waiting)).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(await settled(waiting)).toBe(true);
  });
});
