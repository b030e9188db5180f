// The actions and renderer state of each mounted terminal pane, by tab id, so the rest
// of the UI can focus, paste into or read a terminal without holding its emulator.

import { logWarn } from '../reporting/logger';

export interface TerminalPaneActions {
  focus(): void;
  /** Writes to the screen only, not to the PTY. */
  write(text: string): void;
  pasteText(text: string): void | Promise<void>;
  capturePreviewDataUrl(): string | null | Promise<string | null>;
  serialize(): string;
  findNext(term: string): boolean;
  findPrevious(term: string): boolean;
  clear(): void;
  selectAll(): void;
  copySelection(): string;
  hasSelection(): boolean;
}

export interface TerminalMetrics {
  fitCount: number;
  layoutSyncCount: number;
  outputChunkCount: number;
  outputBytes: number;
  snapshotCount: number;
  snapshotBytes: number;
  lastFitMs: number;
  averageFitMs: number;
  lastSnapshotMs: number;
  averageSnapshotMs: number;
}

export type TerminalRenderer = 'canvas' | 'webgl';

export interface TerminalRuntimeInfo {
  renderer: TerminalRenderer;
  webglRequested: boolean;
  webLinks: boolean;
  metrics: TerminalMetrics;
}

export interface TerminalRuntimePatch {
  renderer?: TerminalRenderer;
  webglRequested?: boolean;
  webLinks?: boolean;
  metrics?: Partial<TerminalMetrics>;
}

export const DEFERRED_NOTIFY_MS = 250;

export function emptyMetrics(): TerminalMetrics {
  return {
    fitCount: 0,
    layoutSyncCount: 0,
    outputChunkCount: 0,
    outputBytes: 0,
    snapshotCount: 0,
    snapshotBytes: 0,
    lastFitMs: 0,
    averageFitMs: 0,
    lastSnapshotMs: 0,
    averageSnapshotMs: 0,
  };
}

function freshRuntime(): TerminalRuntimeInfo {
  return { renderer: 'canvas', webglRequested: false, webLinks: false, metrics: emptyMetrics() };
}

function runningAverage(previous: number, sample: number, n: number): number {
  return n <= 1 ? sample : previous + (sample - previous) / n;
}

type Listener = () => void;

export class TerminalRegistry {
  private actions = new Map<string, TerminalPaneActions>();
  private runtime = new Map<string, TerminalRuntimeInfo>();
  private pendingFocus = new Map<string, () => boolean>();
  private listeners = new Set<Listener>();
  private deferredTimer: ReturnType<typeof setTimeout> | null = null;
  private version = 0;

  constructor(private readonly deferMs: number = DEFERRED_NOTIFY_MS) {}

  register(tabId: string, actions: TerminalPaneActions): void {
    this.actions.set(tabId, actions);
    if (!this.runtime.has(tabId)) this.runtime.set(tabId, freshRuntime());
    const condition = this.pendingFocus.get(tabId);
    if (condition) {
      this.pendingFocus.delete(tabId);
      if (this.holds(condition)) this.callFocus(tabId, actions);
    }
    this.notifyNow();
  }

  unregister(tabId: string): void {
    this.actions.delete(tabId);
    this.runtime.delete(tabId);
    this.pendingFocus.delete(tabId);
    this.cancelDeferred();
    this.notifyNow();
  }

  get(tabId: string): TerminalPaneActions | null {
    return this.actions.get(tabId) ?? null;
  }

  getAll(): Map<string, TerminalPaneActions> {
    return new Map(this.actions);
  }

  subscribe(listener: Listener): () => void {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  }

  /** Grows with every notification; a snapshot key for external-store hooks. */
  getVersion(): number {
    return this.version;
  }

  getRuntime(tabId: string): TerminalRuntimeInfo | null {
    if (!tabId) return null;
    return this.runtime.get(tabId) ?? null;
  }

  setRuntime(tabId: string, patch: TerminalRuntimePatch): void {
    const current = this.runtime.get(tabId) ?? freshRuntime();
    const { metrics, ...rest } = patch;
    this.runtime.set(tabId, {
      ...current,
      ...rest,
      metrics: metrics ? { ...current.metrics, ...metrics } : current.metrics,
    });
    this.notifyNow();
  }

  recordFit(tabId: string, ms: number): void {
    this.updateMetrics(tabId, (m) => {
      const fitCount = m.fitCount + 1;
      return { fitCount, lastFitMs: ms, averageFitMs: runningAverage(m.averageFitMs, ms, fitCount) };
    });
  }

  recordLayoutSync(tabId: string): void {
    this.updateMetrics(tabId, (m) => ({ layoutSyncCount: m.layoutSyncCount + 1 }));
  }

  recordOutput(tabId: string, length: number): void {
    this.updateMetrics(tabId, (m) => ({
      outputChunkCount: m.outputChunkCount + 1,
      outputBytes: m.outputBytes + Math.max(0, length),
    }));
  }

  recordSnapshot(tabId: string, ms: number, length: number): void {
    this.updateMetrics(tabId, (m) => {
      const snapshotCount = m.snapshotCount + 1;
      return {
        snapshotCount,
        snapshotBytes: m.snapshotBytes + Math.max(0, length),
        lastSnapshotMs: ms,
        averageSnapshotMs: runningAverage(m.averageSnapshotMs, ms, snapshotCount),
      };
    });
  }

  /**
   * Focuses the tab's pane now if it is mounted, else once it registers. The condition
   * is checked now and again at registration.
   */
  requestFocusWhenReady(tabId: string, condition: () => boolean = () => true): void {
    if (!this.holds(condition)) {
      this.pendingFocus.delete(tabId);
      return;
    }
    const actions = this.actions.get(tabId);
    if (actions) {
      this.pendingFocus.delete(tabId);
      this.callFocus(tabId, actions);
      return;
    }
    this.pendingFocus.set(tabId, condition);
  }

  focus(tabId: string): void {
    this.actions.get(tabId)?.focus();
  }

  write(tabId: string, text: string): void {
    this.actions.get(tabId)?.write(text);
  }

  async pasteText(tabId: string, text: string): Promise<void> {
    await this.actions.get(tabId)?.pasteText(text);
  }

  async capturePreviewDataUrl(tabId: string): Promise<string | null> {
    const actions = this.actions.get(tabId);
    return actions ? ((await actions.capturePreviewDataUrl()) ?? null) : null;
  }

  serialize(tabId: string): string {
    return this.actions.get(tabId)?.serialize() ?? '';
  }

  findNext(tabId: string, term: string): boolean {
    return this.actions.get(tabId)?.findNext(term) ?? false;
  }

  findPrevious(tabId: string, term: string): boolean {
    return this.actions.get(tabId)?.findPrevious(term) ?? false;
  }

  clear(tabId: string): void {
    this.actions.get(tabId)?.clear();
  }

  selectAll(tabId: string): void {
    this.actions.get(tabId)?.selectAll();
  }

  copySelection(tabId: string): string {
    return this.actions.get(tabId)?.copySelection() ?? '';
  }

  hasSelection(tabId: string): boolean {
    return this.actions.get(tabId)?.hasSelection() ?? false;
  }

  /** Forgets every pane, request and listener (page reset and tests). */
  reset(): void {
    this.cancelDeferred();
    this.actions.clear();
    this.runtime.clear();
    this.pendingFocus.clear();
    this.listeners.clear();
  }

  private holds(condition: () => boolean): boolean {
    try {
      return condition();
    } catch (error) {
      logWarn('terminal', 'Focus condition failed', { error: String(error) });
      return false;
    }
  }

  private callFocus(tabId: string, actions: TerminalPaneActions): void {
    try {
      actions.focus();
    } catch (error) {
      logWarn('terminal', 'Failed to focus terminal pane', { tabId, error: String(error) });
    }
  }

  private updateMetrics(tabId: string, change: (metrics: TerminalMetrics) => Partial<TerminalMetrics>): void {
    const current = this.runtime.get(tabId) ?? freshRuntime();
    this.runtime.set(tabId, { ...current, metrics: { ...current.metrics, ...change(current.metrics) } });
    this.notifyDeferred();
  }

  private notifyNow(): void {
    this.version += 1;
    for (const listener of [...this.listeners]) {
      try {
        listener();
      } catch (error) {
        logWarn('terminal', 'Terminal registry listener failed', { error: String(error) });
      }
    }
  }

  private notifyDeferred(): void {
    if (this.deferredTimer !== null) return;
    this.deferredTimer = setTimeout(() => {
      this.deferredTimer = null;
      this.notifyNow();
    }, this.deferMs);
  }

  private cancelDeferred(): void {
    if (this.deferredTimer !== null) {
      clearTimeout(this.deferredTimer);
      this.deferredTimer = null;
    }
  }
}

export const terminalRegistry = new TerminalRegistry();
