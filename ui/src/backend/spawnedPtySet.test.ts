import { afterEach, describe, expect, it, vi } from 'vitest';

const bridge = vi.hoisted(() => ({ invoke: vi.fn() }));
vi.mock('../bridge', () => ({ invoke: bridge.invoke, isNativeHost: () => true, listen: vi.fn() }));

import { spawnPty, spawnPtyWithShell } from './index';
import { SpawnedPtySet, spawnedPtys, waitForShells } from './spawnedPtySet';

afterEach(() => {
  vi.useRealTimers();
  spawnedPtys.clear();
});

describe('waiting for shells', () => {
  it('resolves when every id runs or failed, and on time-out with the ids still pending', async () => {
    vi.useFakeTimers();
    const set = new SpawnedPtySet();
    set.add(1);
    expect(await waitForShells(set, [1], 100)).toEqual({ failed: [], pending: [] });

    const both = waitForShells(set, [2, 3], 5_000);
    set.recordFailure(3, 'no folder');
    set.add(2);
    expect(await both).toEqual({ failed: [{ ptyId: 3, error: 'no folder' }], pending: [] });

    const late = waitForShells(set, [4, 5], 5_000);
    set.add(5);
    await vi.advanceTimersByTimeAsync(5_000);
    expect(await late).toEqual({ failed: [], pending: [4] });
  });

  it('a later successful spawn or a delete clears a failure; a running id never fails', () => {
    const set = new SpawnedPtySet();
    set.recordFailure(1, 'x');
    set.add(1);
    expect(set.failure(1)).toBeNull();
    set.recordFailure(1, 'y');
    expect(set.failure(1)).toBeNull();
    set.delete(1);
    set.recordFailure(1, 'z');
    expect(set.failure(1)).toBe('z');
    set.delete(1);
    expect(set.failure(1)).toBeNull();
  });

  it('the spawn wrappers record a rejected spawn under its id and still reject', async () => {
    bridge.invoke.mockRejectedValueOnce("Working folder '/x' is not an existing absolute folder.");
    await expect(spawnPtyWithShell(7, 80, 24, '/bin/sh', '/x')).rejects.toBe(
      "Working folder '/x' is not an existing absolute folder.",
    );
    expect(spawnedPtys.failure(7)).toBe("Working folder '/x' is not an existing absolute folder.");
    bridge.invoke.mockRejectedValueOnce(new Error('PTY 8 already exists'));
    await expect(spawnPty(8, 80, 24)).rejects.toThrow('PTY 8 already exists');
    expect(spawnedPtys.failure(8)).toBe('PTY 8 already exists');
    bridge.invoke.mockResolvedValueOnce(null);
    await spawnPty(9, 80, 24);
    expect(spawnedPtys.failure(9)).toBeNull();
  });
});
