// The "POSTPROCESS DEBUG" panel over a pane: frame and emulator-render rates, the
// capture count and cache, the composite, and the view buttons.

import type { PostprocessDebugInfo } from './renderers';

/** What a pane shows: the emulator's own screen, the captured composite, or the pass's output. */
export type ViewMode = 'source' | 'composite' | 'final';

export const SAMPLE_INTERVAL_MS = 1000;

/** Frames and renders are sampled per second; captures keep counting. */
export class DebugCounters {
  frames = 0;
  renders = 0;
  captures = 0;
  fps = 0;
  rendersPerSecond = 0;
  private sampledAt: number | null = null;

  frame(): void {
    this.frames += 1;
  }

  render(): void {
    this.renders += 1;
  }

  capture(): void {
    this.captures += 1;
  }

  /** Answers true when a new sample was taken. */
  sample(now: number): boolean {
    if (this.sampledAt === null) {
      this.sampledAt = now;
      return false;
    }
    const elapsed = now - this.sampledAt;
    if (elapsed < SAMPLE_INTERVAL_MS) return false;
    this.fps = this.frames / (elapsed / 1000);
    this.rendersPerSecond = this.renders / (elapsed / 1000);
    this.frames = 0;
    this.renders = 0;
    this.sampledAt = now;
    return true;
  }
}

export interface DebugRow {
  label: string;
  value: string;
  flagged?: boolean;
}

export function debugRows(counters: DebugCounters, info: PostprocessDebugInfo | null, now: number): DebugRow[] {
  const age = info && info.lastCaptureAt > 0 ? Math.max(0, Math.round(now - info.lastCaptureAt)) : null;
  return [
    { label: 'FPS', value: counters.fps.toFixed(1) },
    { label: 'xRender/s', value: counters.rendersPerSecond.toFixed(1) },
    { label: 'Captures', value: String(counters.captures) },
    { label: 'Cache', value: info?.hasCache ? '✓' : '✗' },
    { label: 'Layers', value: info ? String(info.sourceLayerCount) : '?' },
    { label: 'Composite', value: info && info.compositeWidth > 0 ? `${info.compositeWidth}×${info.compositeHeight}` : '—' },
    { label: 'Last cap', value: age === null ? '—' : `${age}ms ago`, flagged: age !== null && age > 500 },
  ];
}

export interface DebugPanelActions {
  viewMode(): ViewMode;
  setViewMode(mode: ViewMode): void;
  forceCapture(): void;
  debugInfo(): PostprocessDebugInfo | null;
}

const VIEW_BUTTONS: Array<[ViewMode, string]> = [
  ['source', 'Source'],
  ['composite', 'Composite'],
  ['final', 'Final'],
];

export class DebugPanel {
  readonly element: HTMLElement;
  private readonly badge: HTMLElement;
  private readonly rows: HTMLElement;
  private readonly buttons = new Map<ViewMode, HTMLButtonElement>();
  private lastShown = -Infinity;

  constructor(
    container: HTMLElement,
    effectLabel: string,
    private readonly counters: DebugCounters,
    private readonly actions: DebugPanelActions,
  ) {
    const doc = container.ownerDocument;
    const el = (tag: string, className: string, text?: string) => {
      const node = doc.createElement(tag);
      node.className = className;
      if (text !== undefined) node.textContent = text;
      return node;
    };
    this.element = el('div', 'hm-postprocess-debug');
    this.element.addEventListener('mousedown', (event) => event.stopPropagation());
    const header = el('div', 'hm-postprocess-debug-header');
    header.append(el('strong', 'hm-postprocess-debug-title', 'POSTPROCESS DEBUG'), el('span', 'hm-postprocess-debug-effect', effectLabel));
    this.badge = el('span', 'hm-postprocess-debug-badge', '—');
    header.append(this.badge);
    this.rows = el('dl', 'hm-postprocess-debug-rows');
    const hint = el('div', 'hm-postprocess-debug-hint', 'onRender → captureComposite → RAF renderFromCache');
    const bar = el('div', 'hm-postprocess-debug-buttons');
    for (const [mode, label] of VIEW_BUTTONS) {
      const button = el('button', 'hm-postprocess-debug-view', label) as HTMLButtonElement;
      button.type = 'button';
      button.addEventListener('click', () => {
        actions.setViewMode(mode);
        this.markMode();
      });
      this.buttons.set(mode, button);
      bar.append(button);
    }
    const force = el('button', 'hm-postprocess-debug-force', 'Force Capture') as HTMLButtonElement;
    force.type = 'button';
    force.title = 'Force an immediate re-composite from the current xterm canvas state';
    force.addEventListener('click', () => actions.forceCapture());
    bar.append(force);
    this.element.append(header, this.rows, hint, bar);
    container.appendChild(this.element);
    this.markMode();
    this.update(performance.now(), true);
  }

  private markMode(): void {
    const mode = this.actions.viewMode();
    for (const [key, button] of this.buttons) button.setAttribute('aria-pressed', key === mode ? 'true' : 'false');
  }

  update(now: number, force = false): void {
    const sampled = this.counters.sample(now);
    if (!force && !sampled && now - this.lastShown < 250) return;
    this.lastShown = now;
    const info = this.actions.debugInfo();
    this.badge.textContent = info ? info.rendererType.toUpperCase() : '—';
    const doc = this.element.ownerDocument;
    const items: Node[] = [];
    for (const row of debugRows(this.counters, info, performance.now())) {
      const dt = doc.createElement('dt');
      dt.textContent = row.label;
      const dd = doc.createElement('dd');
      dd.textContent = row.value;
      if (row.flagged) dd.dataset.flagged = 'true';
      items.push(dt, dd);
    }
    this.rows.replaceChildren(...items);
  }

  dispose(): void {
    this.element.remove();
  }
}
