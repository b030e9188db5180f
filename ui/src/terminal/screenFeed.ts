// The pane's output path into xterm.js, with the acknowledgements of the PTY's output.
//
// A chunk is acknowledged once xterm.js has parsed it (its write callback), so the native
// reader never runs further ahead of the screen than its window. xterm.js is given at most
// FEED_LIMIT units ahead of its parser; the rest waits in order (the native window bounds
// it). Output that arrives while the pane is not shown (a hidden tab, a minimised window) is
// only what was on its way when the pane said so: the native side keeps the rest and replays
// it when the pane is shown again. The pane's own lines (spawn failure, exit) keep their
// place after the output before them.

/** Units handed to xterm.js ahead of its parser. */
export const FEED_LIMIT = 1 << 20;

export interface FeedScreen {
  /** `done` runs once the terminal has parsed the text. */
  write(text: string, done?: () => void): void;
}

export interface ScreenFeedDeps {
  /** `length` units of PTY output have been taken in. */
  acknowledge(length: number): void;
  /** A PTY output chunk has been parsed by the terminal. */
  parsed?(text: string): void;
}

interface Piece {
  text: string;
  /** PTY output, acknowledged once parsed (the pane's own lines are not). */
  output: boolean;
}

export class ScreenFeed {
  /** Handed to xterm.js and not parsed yet, oldest first (its callbacks come in order). */
  private handed: Piece[] = [];
  private backlog: Piece[] = [];
  private backlogLength = 0;
  private inView = 0;
  /** PTY output handed on but not acknowledged yet. */
  private owed = 0;
  private disposed = false;

  constructor(
    private readonly screen: FeedScreen,
    private readonly deps: ScreenFeedDeps,
  ) {}

  /** A chunk of the PTY's output (live, or the replay of what a hidden pane missed). */
  output(text: string): void {
    if (this.disposed || !text) return;
    this.owed += text.length;
    this.add({ text, output: true });
  }

  /** A line of the pane's own, after the output before it. */
  line(text: string): void {
    if (this.disposed || !text) return;
    this.add({ text, output: false });
  }

  /** Units waiting in front of xterm.js and inside it (tests, diagnostics). */
  get queued(): { backlog: number; inView: number; owed: number } {
    return { backlog: this.backlogLength, inView: this.inView, owed: this.owed };
  }

  /** Everything given to the feed that xterm.js has not parsed yet, in order. */
  unparsed(): string {
    return [...this.handed, ...this.backlog].map((piece) => piece.text).join('');
  }

  /** The pane goes: what it will never parse is acknowledged now. */
  dispose(): void {
    if (this.disposed) return;
    this.disposed = true;
    if (this.owed > 0) this.deps.acknowledge(this.owed);
    this.owed = 0;
    this.handed = [];
    this.backlog = [];
    this.backlogLength = 0;
  }

  private add(piece: Piece): void {
    if (this.backlog.length === 0 && this.inView < FEED_LIMIT) {
      this.hand(piece);
      return;
    }
    this.backlog.push(piece);
    this.backlogLength += piece.text.length;
  }

  private hand(piece: Piece): void {
    const length = piece.text.length;
    this.inView += length;
    this.handed.push(piece);
    this.screen.write(piece.text, () => {
      if (this.disposed) return;
      this.handed.shift();
      this.inView -= length;
      if (piece.output) {
        this.owed -= length;
        this.deps.acknowledge(length);
        this.deps.parsed?.(piece.text);
      }
      this.drain();
    });
  }

  private drain(): void {
    while (this.backlog.length > 0 && this.inView < FEED_LIMIT) {
      const piece = this.backlog.shift()!;
      this.backlogLength -= piece.text.length;
      this.hand(piece);
    }
  }
}
