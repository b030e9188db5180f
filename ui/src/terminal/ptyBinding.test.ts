import { describe, expect, it } from 'vitest';
import { SpawnedPtySet } from '../backend/spawnedPtySet';
import { FitScheduler, type FrameClock } from './fitScheduler';
import { PtyBinding, type PtyBindingDeps } from './ptyBinding';

function deferred<T = void>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

const flush = () => new Promise((r) => setTimeout(r, 0));

function harness(options: { spawned?: number[]; fits?: boolean } = {}) {
  const screen = {
    cols: 120,
    rows: 30,
    written: [] as string[],
    output(text: string) {
      this.written.push(text);
    },
    line(text: string) {
      this.written.push(text);
    },
  };
  const calls: string[] = [];
  const handlers = new Map<string, (payload: unknown) => void>();
  const spawnGate = deferred<void>();
  const listenGates: Array<{ resolve: () => void }> = [];
  const spawned = new SpawnedPtySet();
  for (const id of options.spawned ?? []) spawned.add(id);
  const deps: PtyBindingDeps = {
    listen: async (event, handler) => {
      calls.push(`listen ${event}`);
      const gate = deferred<void>();
      listenGates.push(gate);
      await gate.promise;
      handlers.set(event, handler);
      return () => {
        calls.push(`unlisten ${event}`);
        handlers.delete(event);
      };
    },
    spawn: (id, cols, rows) => {
      calls.push(`spawn ${id} ${cols}x${rows}`);
      return spawnGate.promise;
    },
    resize: async (id, cols, rows) => {
      calls.push(`resize ${id} ${cols}x${rows}`);
    },
    spawned,
    reattach: () => {
      calls.push('reattach');
      return options.fits ?? true;
    },
    output: (text) => calls.push(`output ${text}`),
    claimOutput: () => {
      calls.push('claim');
      return () => calls.push('release');
    },
    exited: () => calls.push('exited'),
    spawnFailedLine: (error) => `[Failed to spawn process: ${error}]`,
    exitedLine: () => '[Process exited]',
    log: () => {},
  };
  const binding = new PtyBinding(7, screen, deps);
  const openListeners = async () => {
    for (let i = 0; i < 3; i += 1) {
      await flush();
      listenGates[i]?.resolve();
    }
    await flush();
  };
  return { screen, calls, handlers, spawnGate, spawned, binding, openListeners };
}

describe('PTY binding', () => {
  it('listens to output and exit before it spawns with the current size', async () => {
    const h = harness();
    const started = h.binding.start();
    await h.openListeners();
    expect(h.calls).toEqual(['listen pty-output-7', 'claim', 'listen pty-replay-7', 'listen pty-exit-7', 'spawn 7 120x30']);
    h.spawnGate.resolve();
    await started;
    expect(h.spawned.has(7)).toBe(true);
    expect(h.binding.state).toBe('attached');
  });

  it('sends no resize before the spawn answered, then one with the size of that moment', async () => {
    const h = harness();
    const started = h.binding.start();
    // Before and during the spawn: nothing reaches the PTY.
    h.binding.sizeChanged(100, 20);
    await h.openListeners();
    h.screen.cols = 90;
    h.screen.rows = 25;
    h.binding.sizeChanged(90, 25);
    h.screen.cols = 80;
    h.screen.rows = 24;
    h.binding.sizeChanged(80, 24);
    expect(h.calls.filter((c) => c.startsWith('resize'))).toEqual([]);
    h.spawnGate.resolve();
    await started;
    expect(h.calls.filter((c) => c.startsWith('resize'))).toEqual(['resize 7 80x24']);
    h.binding.sizeChanged(81, 24);
    expect(h.calls.at(-1)).toBe('resize 7 81x24');
  });

  it('sends no resize after the spawn when the size did not change', async () => {
    const h = harness();
    const started = h.binding.start();
    await h.openListeners();
    h.spawnGate.resolve();
    await started;
    expect(h.calls.some((c) => c.startsWith('resize'))).toBe(false);
  });

  it('reattaches to a PTY this page already started, without spawning, and sends it the fitted size', async () => {
    // The shell still has the size of the pane it had before (another layout), unknown here.
    const h = harness({ spawned: [7] });
    const started = h.binding.start();
    await h.openListeners();
    await started;
    expect(h.calls).toEqual(['listen pty-output-7', 'claim', 'listen pty-replay-7', 'listen pty-exit-7', 'reattach', 'resize 7 120x30']);
    h.binding.fitted(120, 30);
    h.binding.sizeChanged(70, 20);
    expect(h.calls.slice(6)).toEqual(['resize 7 70x20']);
  });

  it('reattached before the pane could fit: the first successful fit sends its size, even an unchanged one', async () => {
    const h = harness({ spawned: [7], fits: false });
    const started = h.binding.start();
    await h.openListeners();
    await started;
    expect(h.calls.some((c) => c.startsWith('resize'))).toBe(false);
    h.binding.fitted(120, 30);
    h.binding.fitted(120, 30);
    expect(h.calls.filter((c) => c.startsWith('resize'))).toEqual(['resize 7 120x30']);
  });

  it('a failed spawn shows its red line and leaves the id out of the set', async () => {
    const h = harness();
    const started = h.binding.start();
    await h.openListeners();
    h.spawnGate.reject("Working folder '/x' is not an existing absolute folder.");
    await started;
    expect(h.screen.written).toEqual([
      "\r\n\x1b[31m[Failed to spawn process: Working folder '/x' is not an existing absolute folder.]\x1b[0m\r\n",
    ]);
    expect(h.spawned.has(7)).toBe(false);
    h.binding.sizeChanged(10, 10);
    expect(h.calls.some((c) => c.startsWith('resize'))).toBe(false);
  });

  it('writes output and the exit line; after dispose nothing reaches the screen', async () => {
    const h = harness({ spawned: [7] });
    const started = h.binding.start();
    await h.openListeners();
    await started;
    h.handlers.get('pty-output-7')!('hello');
    // What the screen missed while it was not shown comes as a replay, in its place.
    h.handlers.get('pty-replay-7')!({ text: ' missed' });
    h.handlers.get('pty-replay-7')!({ text: '' });
    h.handlers.get('pty-exit-7')!(null);
    expect(h.screen.written).toEqual(['hello', ' missed', '\r\n\x1b[31m[Process exited]\x1b[0m\r\n']);
    expect(h.calls.slice(-3)).toEqual(['output hello', 'output  missed', 'exited']);
    const output = h.handlers.get('pty-output-7')!;
    h.binding.dispose();
    // The screen's claim on the acknowledgements ends with the output listener.
    expect(h.calls.slice(-4)).toEqual(['unlisten pty-output-7', 'release', 'unlisten pty-replay-7', 'unlisten pty-exit-7']);
    output('late');
    expect(h.screen.written).toHaveLength(3);
  });

  it('unmounted while a listener was being attached: removes it and never spawns', async () => {
    const h = harness();
    const started = h.binding.start();
    h.binding.dispose();
    await h.openListeners();
    await started;
    expect(h.calls).toEqual(['listen pty-output-7', 'unlisten pty-output-7']);
    expect(h.binding.state).toBe('disposed');
  });

  it('unmounted during the spawn: the shell still counts as started', async () => {
    const h = harness();
    const started = h.binding.start();
    await h.openListeners();
    h.binding.dispose();
    h.spawnGate.resolve();
    await started;
    expect(h.spawned.has(7)).toBe(true);
    expect(h.calls.some((c) => c.startsWith('resize'))).toBe(false);
  });
});

describe('PTY binding to a shell started with its tab, before the pane', () => {
  const resizes = (calls: string[]) => calls.filter((c) => c.startsWith('resize'));

  it.each([
    { when: 'still starting when the pane listens', settleFirst: false },
    { when: 'started before the pane mounted', settleFirst: true },
  ])('$when: restores what it wrote, never spawns, sends the fitted size once', async ({ settleFirst }) => {
    const h = harness();
    const early = deferred<void>();
    const outcome = h.spawned.track(7, early.promise);
    if (settleFirst) {
      early.resolve();
      await outcome;
    }
    const started = h.binding.start();
    await h.openListeners();
    // The record is put back as soon as the listeners are there, before newer output.
    expect(h.calls).toEqual(['listen pty-output-7', 'claim', 'listen pty-replay-7', 'listen pty-exit-7', 'reattach', ...(settleFirst ? ['resize 7 120x30'] : [])]);
    h.binding.sizeChanged(100, 20);
    if (!settleFirst) {
      expect(resizes(h.calls)).toEqual([]);
      h.handlers.get('pty-output-7')!('$ ');
      h.screen.cols = 90;
      early.resolve();
    }
    await started;
    expect(h.binding.state).toBe('attached');
    expect(h.spawned.has(7)).toBe(true);
    expect(h.calls.some((c) => c.startsWith('spawn'))).toBe(false);
    expect(resizes(h.calls)).toEqual(settleFirst ? ['resize 7 120x30', 'resize 7 100x20'] : ['resize 7 90x30']);

    // The size is owed once: the next pane of this shell reattaches as usual.
    expect(h.spawned.takeGuessedSize(7)).toBe(false);
  });

  it.each([
    { when: 'fails while the pane waits', settleFirst: false },
    { when: 'failed before the pane mounted', settleFirst: true },
  ])('$when: the red line, no second spawn, no resize', async ({ settleFirst }) => {
    const h = harness();
    const early = deferred<void>();
    const outcome = h.spawned.track(7, early.promise);
    if (settleFirst) {
      early.reject(new Error('No such shell: /bin/nope'));
      expect(await outcome).toBe(false);
    }
    const started = h.binding.start();
    await h.openListeners();
    if (!settleFirst) early.reject(new Error('No such shell: /bin/nope'));
    await started;
    expect(h.screen.written).toEqual(['\r\n\x1b[31m[Failed to spawn process: No such shell: /bin/nope]\x1b[0m\r\n']);
    expect(h.binding.state).toBe('failed');
    expect(h.spawned.has(7)).toBe(false);
    expect(h.spawned.failure(7)).toBe('No such shell: /bin/nope');
    h.binding.sizeChanged(10, 10);
    expect(h.calls.some((c) => c.startsWith('spawn') || c.startsWith('resize'))).toBe(false);
  });

  it('unmounted while waiting: the shell still counts as started, nothing more is sent', async () => {
    const h = harness();
    const early = deferred<void>();
    h.spawned.track(7, early.promise);
    const started = h.binding.start();
    await h.openListeners();
    h.binding.dispose();
    early.resolve();
    await started;
    expect(h.spawned.has(7)).toBe(true);
    expect(h.calls.some((c) => c.startsWith('spawn') || c.startsWith('resize'))).toBe(false);
  });
});

describe('fit scheduling', () => {
  function clock() {
    let frames: Array<{ id: number; cb: () => void }> = [];
    let timers: Array<{ id: number; cb: () => void; ms: number }> = [];
    let next = 1;
    const c: FrameClock = {
      requestFrame: (cb) => {
        frames.push({ id: next, cb });
        return next++;
      },
      cancelFrame: (id) => {
        frames = frames.filter((f) => f.id !== id);
      },
      setTimeout: (cb, ms) => {
        timers.push({ id: next, cb, ms });
        return next++ as unknown as ReturnType<typeof setTimeout>;
      },
      clearTimeout: (id) => {
        timers = timers.filter((t) => t.id !== (id as unknown as number));
      },
    };
    const frame = () => {
      const due = frames;
      frames = [];
      for (const f of due) f.cb();
    };
    const elapse = () => {
      const due = timers;
      timers = [];
      for (const t of due) t.cb();
    };
    return { c, frame, elapse, pending: () => ({ frames: frames.length, timers: timers.map((t) => t.ms) }) };
  }

  function scheduler(split: boolean, fitResult = true) {
    const k = clock();
    const log: string[] = [];
    const s = new FitScheduler(
      (reason) => {
        log.push(`fit ${reason}`);
        return fitResult;
      },
      () => log.push('focus'),
      () => split,
      k.c,
    );
    return { k, log, s };
  }

  it('single view: at once, after two frames and after 120 ms, focusing after each fit', () => {
    const { k, log, s } = scheduler(false);
    s.schedule('visible focus', true);
    expect(log).toEqual(['fit visible focus', 'focus']);
    expect(k.pending().timers).toEqual([120]);
    k.frame();
    expect(log).toHaveLength(2);
    k.frame();
    k.elapse();
    expect(log).toEqual(Array(3).fill(['fit visible focus', 'focus']).flat());
  });

  it('split view: size and layout reasons wait for a frame, others fit at once and on the frame', () => {
    for (const reason of ['resize observer', 'layout sync:profile', 'visible render']) {
      const { k, log, s } = scheduler(true);
      s.schedule(reason, false);
      expect(log).toEqual([]);
      k.frame();
      expect(log).toEqual([`fit ${reason}`]);
    }
    const { k, log, s } = scheduler(true);
    s.schedule('pane activate', true);
    k.frame();
    expect(log).toEqual(['fit pane activate', 'focus', 'fit pane activate', 'focus']);
    expect(k.pending()).toEqual({ frames: 0, timers: [] });
  });

  it('a new request cancels the last; a failed fit does not focus', () => {
    const { k, log, s } = scheduler(false, false);
    s.schedule('first', true);
    s.schedule('second', true);
    k.frame();
    k.frame();
    k.elapse();
    expect(log).toEqual(['fit first', 'fit second', 'fit second', 'fit second']);
  });
});
