// The pane's output path into xterm.js, with the acknowledgements of the PTY's output.
//
// While the page is shown, a chunk is acknowledged once xterm.js has parsed it (its
// write callback), so the native reader never runs further ahead of the screen than its
// window. While the page is hidden (the window minimised), the browser runs the page's
// timers, and with them xterm.js's parsing, only a few times a second; the shell must not
// crawl at that pace, so chunks are acknowledged as they arrive. xterm.js is then given
// at most FEED_LIMIT units ahead of its parser and the rest waits in a backlog; past
// BACKLOG_LIMIT the oldest of it gives way, from a line start, as the stored output of a
// hidden tab does. The pane's own lines (spawn failure, exit) keep their place after
// the output before them.

/** Units handed to xterm.js ahead of its parser. */
export const FEED_LIMIT = 1 << 20;
/** Units held back while the page is hidden; older ones give way. */
export const BACKLOG_LIMIT = 2_000_000;

export interface FeedScreen {
  /** `done` runs once the terminal has parsed the text. */
  write(text: string, done?: () => void): void;
}

export interface ScreenFeedDeps {
  /** `length` units of PTY output have been taken in. */
  acknowledge(length: number): void;
  /** Whether the page is hidden now. */
  hidden(): boolean;
  /** A PTY output chunk has been parsed by the terminal. */
  parsed?(text: string): void;
}

interface Piece {
  text: string;
  /** PTY output (the pane's own lines are not). */
  output: boolean;
  /** Acknowledged already (PTY output that arrived while the page was hidden). */
  acknowledged: boolean;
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
  private droppedUnits = 0;

  constructor(
    private readonly screen: FeedScreen,
    private readonly deps: ScreenFeedDeps,
  ) {}

  /** A chunk of the PTY's output. */
  output(text: string): void {
    if (this.disposed || !text) return;
    const acknowledged = this.deps.hidden();
    if (acknowledged) this.deps.acknowledge(text.length);
    else this.owed += text.length;
    this.add({ text, output: true, acknowledged });
    if (acknowledged) this.trimBacklog();
  }

  /** A line of the pane's own, after the output before it. */
  line(text: string): void {
    if (this.disposed || !text) return;
    this.add({ text, output: false, acknowledged: true });
  }

  /** Units waiting in front of xterm.js and inside it (tests, diagnostics). */
  get queued(): { backlog: number; inView: number; owed: number; dropped: number } {
    return { backlog: this.backlogLength, inView: this.inView, owed: this.owed, dropped: this.droppedUnits };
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
        if (!piece.acknowledged) {
          this.owed -= length;
          this.deps.acknowledge(length);
        }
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

  /** Past the limit the oldest output gives way; the newest kept starts at a line. */
  private trimBacklog(): void {
    if (this.backlogLength <= BACKLOG_LIMIT) return;
    while (this.backlog.length > 1 && this.backlogLength - this.backlog[0].text.length >= BACKLOG_LIMIT) {
      this.drop(this.backlog.shift()!);
    }
    if (this.backlogLength <= BACKLOG_LIMIT) return;
    const first = this.backlog[0];
    const cut = first.text.slice(this.backlogLength - BACKLOG_LIMIT);
    const newline = cut.indexOf('\n');
    const kept = newline >= 0 && newline < cut.length - 1 ? cut.slice(newline + 1) : cut;
    this.drop({ ...first, text: first.text.slice(0, first.text.length - kept.length) });
    this.backlog[0] = { ...first, text: kept };
  }

  private drop(piece: Piece): void {
    const length = piece.text.length;
    this.backlogLength -= length;
    this.droppedUnits += length;
    if (piece.output && !piece.acknowledged) {
      this.owed -= length;
      this.deps.acknowledge(length);
    }
  }
}
