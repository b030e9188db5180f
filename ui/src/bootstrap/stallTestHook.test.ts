import { afterEach, describe, expect, it, vi } from 'vitest';
import { SLOW_PAGE_KEY, stallTestHook, startStoredSlowPage } from './stallTestHook';

function storageWith(value: string | null): Storage {
  return { getItem: (key: string) => (key === SLOW_PAGE_KEY ? value : null) } as unknown as Storage;
}

describe('a slow page for tests', () => {
  afterEach(() => {
    stallTestHook().slowPage(0);
    vi.useRealTimers();
  });

  it('answers a stall request at once and holds the thread when it runs', () => {
    vi.useFakeTimers({ toFake: ['setTimeout'] });
    const hook = stallTestHook();
    const before = hook.stallState().stalls;
    hook.stallPage(30, 5);
    expect(hook.stallState().stalls).toBe(before);
    const started = Date.now();
    vi.advanceTimersByTime(5);
    expect(Date.now() - started).toBeGreaterThanOrEqual(30);
    expect(hook.stallState().stalls).toBe(before + 1);
  });

  it.each([
    ['a plan for every window', JSON.stringify({ stallMs: 1, everyMs: 50 }), 'main', true],
    ['a plan for this window', JSON.stringify({ stallMs: 1, everyMs: 50, labels: ['settings'] }), 'settings', true],
    ['a plan for another window', JSON.stringify({ stallMs: 1, everyMs: 50, labels: ['settings'] }), 'main', false],
    ['no plan', null, 'main', false],
    ['a plan that is not JSON', '{stall', 'main', false],
  ])('starts slow from the stored plan: %s', (_name, stored, label, slowed) => {
    startStoredSlowPage(label, storageWith(stored));
    expect(stallTestHook().stallState().slowed).toBe(slowed);
  });
});
