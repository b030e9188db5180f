// PTY ids whose shell this page has already started. A pane that mounts for an id in
// the set reattaches instead of spawning a second shell.
//
// Failed spawns are remembered too (with the native error text), so that whoever opened
// a tab can learn that its shell never started. A spawn started before any pane exists
// (the first tab at start-up) is tracked while it runs, so the pane that mounts meanwhile
// waits for it instead of starting a second shell.

type Listener = () => void;

export class SpawnedPtySet {
  private readonly ids = new Set<number>();
  private readonly failures = new Map<number, string>();
  private readonly listeners = new Set<Listener>();
  private readonly early = new Map<number, Promise<boolean>>();
  private readonly guessedSize = new Set<number>();

  has(ptyId: number): boolean {
    return this.ids.has(ptyId);
  }

  add(ptyId: number): void {
    this.ids.add(ptyId);
    this.failures.delete(ptyId);
    this.notify();
  }

  delete(ptyId: number): boolean {
    this.failures.delete(ptyId);
    this.early.delete(ptyId);
    this.guessedSize.delete(ptyId);
    return this.ids.delete(ptyId);
  }

  clear(): void {
    this.ids.clear();
    this.failures.clear();
    this.early.clear();
    this.guessedSize.clear();
  }

  /**
   * Tracks a spawn of `ptyId` started before its pane, at a size guessed before any fit.
   * Its end adds the id (its size then waits for `takeGuessedSize`) or records the failure
   * (the error's text). Never rejects: answers whether the shell started.
   */
  track(ptyId: number, spawn: Promise<unknown>): Promise<boolean> {
    const outcome = spawn.then(
      () => {
        if (this.early.get(ptyId) !== outcome) return false;
        this.early.delete(ptyId);
        this.guessedSize.add(ptyId);
        this.add(ptyId);
        return true;
      },
      (error: unknown) => {
        if (this.early.get(ptyId) !== outcome) return false;
        this.recordFailure(ptyId, error instanceof Error ? error.message : String(error));
        return false;
      },
    );
    this.early.set(ptyId, outcome);
    return outcome;
  }

  /**
   * The tracked spawn of `ptyId` that has not started a shell: running, or failed (its
   * answer false); null when there is none.
   */
  earlySpawn(ptyId: number): Promise<boolean> | null {
    return this.early.get(ptyId) ?? null;
  }

  /** Whether the shell of `ptyId` still runs at the guessed size of its early spawn; answers once. */
  takeGuessedSize(ptyId: number): boolean {
    return this.guessedSize.delete(ptyId);
  }

  get size(): number {
    return this.ids.size;
  }

  values(): number[] {
    return [...this.ids];
  }

  /** Records that the spawn of `ptyId` failed with `error` (the native text). */
  recordFailure(ptyId: number, error: string): void {
    if (this.ids.has(ptyId)) return;
    this.failures.set(ptyId, error);
    this.notify();
  }

  /** The error of the last failed spawn of `ptyId`, or null. */
  failure(ptyId: number): string | null {
    return this.failures.get(ptyId) ?? null;
  }

  /** Called after every added id and every recorded failure; returns the unsubscribe. */
  subscribe(listener: Listener): () => void {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  }

  private notify(): void {
    for (const listener of [...this.listeners]) {
      try {
        listener();
      } catch {
        // One listener's fault never stops the others.
      }
    }
  }
}

export interface ShellStartOutcome {
  /** Ids whose spawn failed, with the native error text, in the order asked. */
  failed: { ptyId: number; error: string }[];
  /** Ids neither running nor failed when the time ran out, in the order asked. */
  pending: number[];
}

/**
 * Resolves once every id in `ptyIds` has either started (it is in `set`) or failed, or when
 * `timeoutMs` pass first. Never rejects.
 */
export function waitForShells(set: SpawnedPtySet, ptyIds: readonly number[], timeoutMs: number): Promise<ShellStartOutcome> {
  const outcome = (): ShellStartOutcome => {
    const failed: { ptyId: number; error: string }[] = [];
    const pending: number[] = [];
    for (const ptyId of ptyIds) {
      if (set.has(ptyId)) continue;
      const error = set.failure(ptyId);
      if (error !== null) failed.push({ ptyId, error });
      else pending.push(ptyId);
    }
    return { failed, pending };
  };
  return new Promise((resolve) => {
    let timer: ReturnType<typeof setTimeout> | null = null;
    let unsubscribe: () => void = () => {};
    const finish = () => {
      if (timer !== null) clearTimeout(timer);
      unsubscribe();
      resolve(outcome());
    };
    const check = () => {
      if (outcome().pending.length === 0) finish();
    };
    if (outcome().pending.length === 0) {
      resolve(outcome());
      return;
    }
    unsubscribe = set.subscribe(check);
    timer = setTimeout(finish, timeoutMs);
  });
}

export const spawnedPtys = new SpawnedPtySet();
