// One consumer per terminal tab, listening to its PTY's output for the tab's whole life.
// It is the one writer of the output into the tab's session record (the raw tail), from the
// live output ("pty-output-{id}") and, while no shown pane takes the output in, from the text
// tail the native side sends instead ("pty-tail-{id}"; the screen's part is kept natively and
// replayed, "pty-replay-{id}", when a pane shows the tab again).
// While a pane of the tab listens, the pane draws the output and leaves a snapshot of its
// screen as it goes; while none does (the tab is outside the split layout, or its pane has
// just gone) the consumer keeps the screen snapshot complete with what still arrives for the
// screen, so the pane shows everything when it mounts again.
// It also acknowledges each chunk at once while no pane's screen does (../terminal/outputFlow),
// so the terminal's thread never waits on a terminal nobody draws.

import { listen, listenerCount } from '../bridge';
import { appI18n } from '../i18n/instance';
import { logWarn } from '../reporting/logger';
import { useTerminalSessionStore } from '../stores/terminalSessionStore';
import { useWorkspaceStore } from '../stores/workspaceStore';
import { outputFlow } from '../terminal/outputFlow';
import { redLine } from '../terminal/ptyBinding';
import { terminalRegistry } from '../stores/terminalRegistry';
import { markFirstOutput } from './startupTimings';

/** Output kept after the last snapshot; past it only the newest lines are kept. */
export const HIDDEN_OUTPUT_LIMIT = 2_000_000;

export const ptyOutputEvent = (ptyId: number) => `pty-output-${ptyId}`;
export const ptyExitEvent = (ptyId: number) => `pty-exit-${ptyId}`;
export const ptyTailEvent = (ptyId: number) => `pty-tail-${ptyId}`;
export const ptyReplayEvent = (ptyId: number) => `pty-replay-${ptyId}`;

/** The text of a tail or replay event's payload, or null. */
function payloadText(payload: unknown): string | null {
  const text = (payload as { text?: unknown } | null)?.text;
  return typeof text === 'string' ? text : null;
}

export interface ConsumerIO {
  listen(event: string, handler: (payload: unknown) => void): Promise<() => void>;
  listenerCount(event: string): number;
  /** Whether a pane of the tab is mounted (the terminal registry by default). */
  paneMounted?(tabId: string): boolean;
  /** Whether a pane's screen acknowledges the terminal's output itself. */
  screenClaimed(ptyId: number): boolean;
  /** Acknowledges output taken in (see ../terminal/outputFlow). */
  acknowledge(ptyId: number, length: number): void;
}

const bridgeIO: ConsumerIO = {
  listen: (event, handler) => listen(event, handler),
  listenerCount,
  screenClaimed: (ptyId) => outputFlow.screenClaimed(ptyId),
  acknowledge: (ptyId, length) => outputFlow.acknowledge(ptyId, length),
};

/** The newest `limit` units of `text`, cut at a line start when there is one. */
function keepNewest(text: string, limit: number): string {
  if (text.length <= limit) return text;
  const cut = text.slice(text.length - limit);
  const newline = cut.indexOf('\n');
  return newline >= 0 && newline < cut.length - 1 ? cut.slice(newline + 1) : cut;
}

/** How long hidden output waits before it is written into the stored snapshot. */
export const SNAPSHOT_COMPOSE_DELAY_MS = 250;

export class TerminalOutputConsumer {
  private stop: (() => void) | null = null;
  private stopExit: (() => void) | null = null;
  private stopOthers: Array<() => void> = [];
  private closed = false;
  /** The snapshot the pane last stored and the output since it. */
  private base = '';
  private since: string[] = [];
  private sinceLength = 0;
  private overflowed = false;
  /** The snapshot this consumer stored last (so a pane's own is told apart). */
  private written: string | null = null;
  private composeTimer: ReturnType<typeof setTimeout> | null = null;

  constructor(
    readonly tabId: string,
    readonly ptyId: number,
    private readonly io: ConsumerIO = bridgeIO,
  ) {}

  async start(): Promise<void> {
    const event = ptyOutputEvent(this.ptyId);
    try {
      const stop = await this.io.listen(event, (payload) => {
        if (typeof payload === 'string') this.onOutput(payload);
      });
      if (this.closed) stop();
      else this.stop = stop;
      const stopExit = await this.io.listen(ptyExitEvent(this.ptyId), () => this.onExit());
      if (this.closed) stopExit();
      else this.stopExit = stopExit;
      for (const [name, handler] of [
        [ptyTailEvent(this.ptyId), (payload: unknown) => this.onTail(payload)],
        [ptyReplayEvent(this.ptyId), (payload: unknown) => this.onReplay(payload)],
      ] as const) {
        const stopOther = await this.io.listen(name, handler);
        if (this.closed) stopOther();
        else this.stopOthers.push(stopOther);
      }
    } catch (error) {
      logWarn('terminal', 'Terminal output consumer not attached', { tabId: this.tabId, error: String(error) });
    }
  }

  dispose(): void {
    this.closed = true;
    this.cancelCompose();
    this.stop?.();
    this.stop = null;
    this.stopExit?.();
    this.stopExit = null;
    for (const stopOther of this.stopOthers.splice(0)) stopOther();
  }

  /** Whether a mounted pane gets the output now (other listeners of the event are not panes). */
  paneListening(): boolean {
    return this.paneMounted() && this.io.listenerCount(ptyOutputEvent(this.ptyId)) > (this.stop ? 1 : 0);
  }

  private paneMounted(): boolean {
    return this.io.paneMounted ? this.io.paneMounted(this.tabId) : terminalRegistry.get(this.tabId) !== null;
  }

  onOutput(text: string): void {
    // Taken in: a pane's screen acknowledges what it parses, else this is the consumer.
    if (!this.io.screenClaimed(this.ptyId)) this.io.acknowledge(this.ptyId, text.length);
    useTerminalSessionStore.getState().appendOutput(this.tabId, text);
    this.forScreen(text);
  }

  /** Output read while no shown pane took it in: the newest part of it, for the session record only. */
  onTail(payload: unknown): void {
    const text = payloadText(payload);
    if (text === null) return;
    this.io.acknowledge(this.ptyId, text.length);
    const skipped = Number((payload as { skipped?: unknown }).skipped) || 0;
    useTerminalSessionStore.getState().appendOutput(this.tabId, text, skipped);
  }

  /** What the screen missed while not shown (the session record had it from the tail). */
  onReplay(payload: unknown): void {
    const text = payloadText(payload);
    if (!text) return;
    if (!this.io.screenClaimed(this.ptyId)) this.io.acknowledge(this.ptyId, text.length);
    this.forScreen(text);
  }

  /** Screen output: a listening pane draws it, else it goes into the stored snapshot. */
  private forScreen(text: string): void {
    if (this.paneListening()) {
      markFirstOutput();
      return;
    }
    this.adoptPaneSnapshot();
    this.since.push(text);
    this.sinceLength += text.length;
    if (this.sinceLength > HIDDEN_OUTPUT_LIMIT) this.trimSince();
    this.composeSoon();
  }

  /** The shell ended while no pane was there to say so: the pane's exit line goes into the record. */
  onExit(): void {
    if (this.paneMounted() && this.io.listenerCount(ptyExitEvent(this.ptyId)) > (this.stopExit ? 1 : 0)) return;
    const line = redLine(appI18n().t('terminalPane.processExited'));
    this.adoptPaneSnapshot();
    this.since.push(line);
    this.sinceLength += line.length;
    useTerminalSessionStore.getState().appendOutput(this.tabId, line);
    this.composeSoon();
  }

  /** The pane went away: its last snapshot may predate the last output. */
  onPaneGone(): void {
    this.composeNow();
  }

  /** A pane is mounting: it restores from the stored snapshot, which must be complete. */
  onPaneMounting(): void {
    this.composeNow();
    // Output that came before the pane (a shell started with its tab) reaches it now.
    if (useTerminalSessionStore.getState().sessions[this.tabId]?.plainTextTail) markFirstOutput();
  }

  /** Writes the output since the pane's snapshot into the stored snapshot now. */
  composeNow(): void {
    this.cancelCompose();
    this.adoptPaneSnapshot();
    // Without a snapshot the pane restores from the raw tail, which is complete already.
    if (!this.base || this.sinceLength === 0) return;
    // Past the limit the newest output is kept from a line start.
    const tail = this.overflowed ? keepNewest(this.since.join(''), HIDDEN_OUTPUT_LIMIT) : this.since.join('');
    this.since = [tail];
    this.sinceLength = tail.length;
    const composed = this.overflowed ? tail : this.base + tail;
    if (composed === this.written) return;
    this.written = composed;
    useTerminalSessionStore.getState().setSerializedSnapshot(this.tabId, composed);
  }

  private composeSoon(): void {
    if (this.composeTimer !== null) return;
    this.composeTimer = setTimeout(() => {
      this.composeTimer = null;
      this.composeNow();
    }, SNAPSHOT_COMPOSE_DELAY_MS);
  }

  private cancelCompose(): void {
    if (this.composeTimer !== null) clearTimeout(this.composeTimer);
    this.composeTimer = null;
  }

  /**
   * Whole chunks give way from the front down to three quarters of the limit (the cut at
   * a line start is made when composing): a flood costs no copies of what is kept.
   */
  private trimSince(): void {
    const keep = Math.floor((HIDDEN_OUTPUT_LIMIT * 3) / 4);
    let drop = 0;
    let left = this.sinceLength;
    while (drop < this.since.length - 1 && left - this.since[drop].length >= keep) left -= this.since[drop++].length;
    if (drop > 0) this.since.splice(0, drop);
    this.sinceLength = left;
    this.overflowed = true;
  }

  private adoptPaneSnapshot(): void {
    const current = useTerminalSessionStore.getState().sessions[this.tabId]?.serializedSnapshot ?? '';
    if (current === this.written || (this.written === null && current === this.base)) return;
    this.base = current;
    this.since = [];
    this.sinceLength = 0;
    this.overflowed = false;
    this.written = null;
  }
}

/** One consumer for every terminal tab of the workspace; answers the stop. */
export function startTerminalOutputConsumers(io: ConsumerIO = bridgeIO): () => void {
  const consumers = new Map<string, TerminalOutputConsumer>();
  const mounted = new Set<string>();
  const sync = () => {
    const tabs = useWorkspaceStore.getState().tabs.filter((tab) => tab.kind === 'terminal');
    const wanted = new Map(tabs.map((tab) => [tab.id, tab.ptyId]));
    for (const [tabId, consumer] of consumers) {
      if (wanted.get(tabId) !== consumer.ptyId) {
        consumer.dispose();
        consumers.delete(tabId);
      }
    }
    for (const [tabId, ptyId] of wanted) {
      if (consumers.has(tabId)) continue;
      const consumer = new TerminalOutputConsumer(tabId, ptyId, io);
      consumers.set(tabId, consumer);
      void consumer.start();
    }
  };
  const onRegistry = () => {
    for (const [tabId, consumer] of consumers) {
      const present = terminalRegistry.get(tabId) !== null;
      if (present && !mounted.has(tabId)) {
        mounted.add(tabId);
        consumer.onPaneMounting();
      } else if (!present && mounted.delete(tabId)) {
        consumer.onPaneGone();
      }
    }
  };
  sync();
  const stopTabs = useWorkspaceStore.subscribe((state, previous) => {
    if (state.tabs !== previous.tabs) sync();
  });
  const stopRegistry = terminalRegistry.subscribe(onRegistry);
  return () => {
    stopTabs();
    stopRegistry();
    for (const consumer of consumers.values()) consumer.dispose();
    consumers.clear();
  };
}
