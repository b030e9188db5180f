// A pane's tie to its PTY: the output and exit listeners first, then either a reattach
// (the shell already runs for this page) or the spawn, and the size kept in step.

import type { SpawnedPtySet } from '../backend/spawnedPtySet';

export const SGR_RED = '\x1b[31m';
export const SGR_RESET = '\x1b[0m';

export interface PtyBindingScreen {
  readonly cols: number;
  readonly rows: number;
  /** A chunk of the PTY's output, or the replay of what the screen missed while not shown. */
  output(text: string): void;
  /** A line of the pane's own (spawn failure, exit), after the output before it. */
  line(text: string): void;
}

export interface PtyBindingDeps {
  listen(event: string, handler: (payload: unknown) => void): Promise<() => void>;
  spawn(ptyId: number, cols: number, rows: number): Promise<void>;
  resize(ptyId: number, cols: number, rows: number): Promise<void>;
  spawned: SpawnedPtySet;
  /**
   * The shell runs already: the last snapshot back on the screen (the pane may have put it back
   * as it opened) and a fit; answers whether the fit succeeded.
   */
  reattach(): boolean;
  output(text: string): void;
  /**
   * The pane takes over acknowledging the PTY's output while its output listener is
   * attached; the answer hands it back.
   */
  claimOutput(): () => void;
  exited(): void;
  spawnFailedLine(error: string): string;
  exitedLine(): string;
  log(level: 'debug' | 'warn' | 'error', message: string, details?: Record<string, unknown>): void;
}

export type BindingState = 'idle' | 'listening' | 'spawning' | 'attached' | 'failed' | 'disposed';

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

export function redLine(text: string): string {
  return `\r\n${SGR_RED}${text}${SGR_RESET}\r\n`;
}

export class PtyBinding {
  private stateValue: BindingState = 'idle';
  private unlisteners: Array<() => void> = [];
  /** Reattached before the pane could fit: the shell's size is unknown until the first fit. */
  private sizeOwed = false;

  constructor(
    readonly ptyId: number,
    private readonly screen: PtyBindingScreen,
    private readonly deps: PtyBindingDeps,
  ) {}

  get state(): BindingState {
    return this.stateValue;
  }

  /** Whether start() will join a shell that runs or is starting already (no spawn of its own). */
  get joinsRunningShell(): boolean {
    return this.stateValue === 'idle' && (this.deps.spawned.has(this.ptyId) || this.deps.spawned.earlySpawn(this.ptyId) !== null);
  }

  /** Resize calls reach the PTY only once it runs for this pane. */
  get attached(): boolean {
    return this.stateValue === 'attached';
  }

  async start(): Promise<void> {
    if (this.stateValue !== 'idle') return;
    this.stateValue = 'listening';
    const id = this.ptyId;
    if (!(await this.addListener(`pty-output-${id}`, (payload) => this.onOutput(payload)))) return;
    this.unlisteners.push(this.deps.claimOutput());
    // What the screen missed while it was not shown, sent when it is shown again.
    if (!(await this.addListener(`pty-replay-${id}`, (payload) => this.onReplay(payload)))) return;
    if (!(await this.addListener(`pty-exit-${id}`, () => this.onExit()))) return;

    if (this.deps.spawned.has(id)) {
      this.stateValue = 'attached';
      this.deps.log('debug', 'Reattached terminal pane to existing PTY', { ptyId: id });
      this.deps.spawned.takeGuessedSize(id);
      // The shell has the size of the pane it had before (another layout, another split),
      // or of its spawn: this pane's size goes to it once the pane has one.
      if (this.deps.reattach()) this.sizeChanged(this.screen.cols, this.screen.rows);
      else this.sizeOwed = true;
      return;
    }

    const early = this.deps.spawned.earlySpawn(id);
    if (early) {
      await this.attachToEarlySpawn(early);
      return;
    }

    const { cols, rows } = this.screen;
    this.stateValue = 'spawning';
    this.deps.log('debug', 'Spawning PTY after listeners attached', { ptyId: id, cols, rows });
    try {
      await this.deps.spawn(id, cols, rows);
    } catch (error) {
      const text = errorText(error);
      this.deps.log('error', 'Failed to spawn PTY', { ptyId: id, error: text });
      if (this.isDisposed()) return;
      this.stateValue = 'failed';
      this.screen.line(redLine(this.deps.spawnFailedLine(text)));
      return;
    }
    // The shell runs whether or not the pane is still there.
    this.deps.spawned.add(id);
    if (this.isDisposed()) return;
    this.stateValue = 'attached';
    if (this.screen.cols !== cols || this.screen.rows !== rows) this.sizeChanged(this.screen.cols, this.screen.rows);
  }

  /**
   * The shell is being started before this pane, at a guessed size: what it wrote so far
   * is in the stored record (put back at once, before any newer output reaches this
   * listener), then the spawn's end decides: the failure line, or the pane's size sent once.
   */
  private async attachToEarlySpawn(early: Promise<boolean>): Promise<void> {
    const id = this.ptyId;
    this.stateValue = 'spawning';
    this.deps.log('debug', 'Waiting for the PTY spawned before its pane', { ptyId: id });
    this.deps.reattach();
    const started = await early;
    if (this.isDisposed()) return;
    if (!started) {
      const error = this.deps.spawned.failure(id);
      this.stateValue = 'failed';
      if (error !== null) this.screen.line(redLine(this.deps.spawnFailedLine(error)));
      return;
    }
    this.stateValue = 'attached';
    this.deps.log('debug', 'Attached terminal pane to PTY spawned before it', { ptyId: id });
    if (this.deps.spawned.takeGuessedSize(id)) this.sizeChanged(this.screen.cols, this.screen.rows);
  }

  private isDisposed(): boolean {
    return this.stateValue === 'disposed';
  }

  /** The pane fitted its terminal: a reattached shell still waiting for a size gets this one. */
  fitted(cols: number, rows: number): void {
    if (this.sizeOwed) this.sizeChanged(cols, rows);
  }

  sizeChanged(cols: number, rows: number): void {
    if (!this.attached) return;
    this.sizeOwed = false;
    this.deps.resize(this.ptyId, cols, rows).catch((error: unknown) => {
      this.deps.log('warn', 'Failed to resize PTY', { ptyId: this.ptyId, cols, rows, error: errorText(error) });
    });
  }

  dispose(): void {
    this.stateValue = 'disposed';
    for (const stop of this.unlisteners.splice(0)) {
      try {
        stop();
      } catch {
        // Already gone.
      }
    }
  }

  private async addListener(event: string, handler: (payload: unknown) => void): Promise<boolean> {
    let stop: () => void;
    try {
      stop = await this.deps.listen(event, handler);
    } catch (error) {
      this.deps.log('error', 'Failed to listen to PTY events', { ptyId: this.ptyId, event, error: errorText(error) });
      if (this.stateValue !== 'disposed') this.stateValue = 'failed';
      return false;
    }
    if (this.stateValue === 'disposed') {
      stop();
      return false;
    }
    this.unlisteners.push(stop);
    return true;
  }

  private onOutput(payload: unknown): void {
    if (this.stateValue === 'disposed') return;
    const text = typeof payload === 'string' ? payload : String(payload ?? '');
    if (!text) return;
    this.screen.output(text);
    this.deps.output(text);
  }

  private onReplay(payload: unknown): void {
    if (this.stateValue === 'disposed') return;
    const text = (payload as { text?: unknown } | null)?.text;
    if (typeof text !== 'string' || !text) return;
    this.screen.output(text);
    this.deps.output(text);
  }

  private onExit(): void {
    if (this.stateValue === 'disposed') return;
    this.deps.log('debug', 'PTY exited', { ptyId: this.ptyId });
    this.screen.line(redLine(this.deps.exitedLine()));
    this.deps.exited();
  }
}
