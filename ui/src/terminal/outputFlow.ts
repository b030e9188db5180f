// Acknowledgements of PTY output to the native side. Each terminal's thread stops
// reading while too much of its output is unacknowledged, so the page acknowledges what
// it has taken in: the pane's screen feed once xterm.js has parsed a chunk, the main
// window's output consumer at once while no pane shows the terminal. Amounts are text
// lengths (UTF-16 code units). At most one acknowledgement per terminal is on its way;
// what comes meanwhile goes in the next one.

import { acknowledgePtyOutput } from '../backend';

/** The largest amount one acknowledgement carries (the command takes a 32-bit length). */
const MAX_ACK = 0xffff_ffff;

export type SendAcknowledgement = (ptyId: number, length: number) => Promise<void>;

export class OutputFlow {
  private readonly pending = new Map<number, number>();
  private readonly sending = new Set<number>();
  private readonly screens = new Map<number, number>();

  constructor(private readonly send: SendAcknowledgement = acknowledgePtyOutput) {}

  /** `length` units of the terminal's output have been taken in. */
  acknowledge(ptyId: number, length: number): void {
    if (!(length > 0)) return;
    this.pending.set(ptyId, (this.pending.get(ptyId) ?? 0) + length);
    this.flush(ptyId);
  }

  /**
   * A pane's screen takes over acknowledging the terminal's output (from its write
   * callbacks); the answer hands it back. While no screen holds it, the output consumer
   * acknowledges at once.
   */
  claimScreen(ptyId: number): () => void {
    this.screens.set(ptyId, (this.screens.get(ptyId) ?? 0) + 1);
    let held = true;
    return () => {
      if (!held) return;
      held = false;
      const left = (this.screens.get(ptyId) ?? 1) - 1;
      if (left > 0) this.screens.set(ptyId, left);
      else this.screens.delete(ptyId);
    };
  }

  screenClaimed(ptyId: number): boolean {
    return this.screens.has(ptyId);
  }

  /** Units taken in but not sent yet (tests). */
  unsent(ptyId: number): number {
    return this.pending.get(ptyId) ?? 0;
  }

  private flush(ptyId: number): void {
    if (this.sending.has(ptyId)) return;
    const total = this.pending.get(ptyId) ?? 0;
    if (total <= 0) return;
    const part = Math.min(total, MAX_ACK);
    if (total > part) this.pending.set(ptyId, total - part);
    else this.pending.delete(ptyId);
    this.sending.add(ptyId);
    const done = () => {
      this.sending.delete(ptyId);
      this.flush(ptyId);
    };
    // A failure means the terminal has gone ("PTY not found"): nothing is left to tell.
    this.send(ptyId, part).then(done, done);
  }
}

export const outputFlow = new OutputFlow();
