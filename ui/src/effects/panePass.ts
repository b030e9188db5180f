// One pane's postprocess pass: captures in the emulator's render events, redraws from
// the cached composite on every animation frame, applies the debug view mode and feeds
// the "POSTPROCESS DEBUG" panel.

import type { EffectsSettings } from '../config/types';
import { effectsTime } from './clock';
import { logWarn } from '../reporting/logger';
import type { PaneEffects, PostProcessContext, PostProcessKind, PostProcessRenderer } from '../terminal/effects';
import { DebugCounters, DebugPanel, type ViewMode } from './debugPanel';
import {
  createHSyncCpuRenderer,
  createHSyncGpuRenderer,
  createShaderLabRenderer,
  type HSyncParameters,
  type PostprocessRenderer,
  type ShaderLabParameters,
} from './renderers';

export const OUTPUT_CANVAS_CLASS = 'terminal-postprocess-canvas';
export const DEBUG_CANVAS_CLASS = 'terminal-postprocess-debug-canvas';

export interface FrameScheduler {
  request(callback: (time: number) => void): number;
  cancel(handle: number): void;
}

const browserFrames: FrameScheduler = {
  request: (callback) => requestAnimationFrame((stamp) => callback(effectsTime(stamp))),
  cancel: (handle) => cancelAnimationFrame(handle),
};

// The view mode belongs to the pane and outlives the rebuilds of its pass.
const viewModes = new WeakMap<HTMLElement, ViewMode>();

export function paneCanvas(container: HTMLElement, className: string, zIndex: number, pixelated: boolean): HTMLCanvasElement {
  let canvas = container.querySelector<HTMLCanvasElement>(`:scope > canvas.${className}`);
  if (!canvas) {
    canvas = container.ownerDocument.createElement('canvas');
    canvas.className = className;
    Object.assign(canvas.style, { position: 'absolute', left: '0px', top: '0px', zIndex: String(zIndex), pointerEvents: 'none' });
    if (pixelated) canvas.style.imageRendering = 'pixelated';
    canvas.hidden = true;
    container.appendChild(canvas);
  }
  return canvas;
}

export function passParameters(kind: PostProcessKind, effects: EffectsSettings): HSyncParameters | ShaderLabParameters {
  if (kind === 'shader-lab') return { strength: Math.max(0, effects.shaderLabStrength / 100) };
  return { shiftRange: effects.hsyncShiftRange, wavePeriod: effects.hsyncWavePeriod, speed: effects.hsyncSpeed };
}

/** The renderer a pass runs, with the fallbacks: GPU HSync falls back to the CPU one. */
export function createPassRenderer(
  kind: PostProcessKind,
  effects: EffectsSettings,
  output: HTMLCanvasElement,
  factories = { gpu: createHSyncGpuRenderer, cpu: createHSyncCpuRenderer, shaderLab: createShaderLabRenderer },
): { renderer: PostprocessRenderer<never> } | { error: string } {
  if (kind === 'shader-lab') {
    const made = factories.shaderLab(output, effects.shaderLabFragmentShader);
    return 'renderer' in made ? { renderer: made.renderer as PostprocessRenderer<never> } : made;
  }
  const gpu = effects.hsyncUseGpu !== false ? factories.gpu(output) : null;
  return { renderer: (gpu ?? factories.cpu(output)) as PostprocessRenderer<never> };
}

export class PanePass implements PostProcessRenderer {
  private readonly output: HTMLCanvasElement;
  private readonly debugCanvas: HTMLCanvasElement;
  private readonly parameters: HSyncParameters | ShaderLabParameters;
  private readonly counters = new DebugCounters();
  private panel: DebugPanel | null = null;
  private frame: number | null = null;
  private disposed = false;
  private lastDrawn = false;

  constructor(
    private readonly kind: PostProcessKind,
    private readonly context: PostProcessContext,
    private readonly renderer: PostprocessRenderer<never>,
    output: HTMLCanvasElement,
    private readonly frames: FrameScheduler = browserFrames,
  ) {
    this.output = output;
    this.debugCanvas = paneCanvas(context.container, DEBUG_CANVAS_CLASS, 3, true);
    this.parameters = passParameters(kind, context.effects);
    if (context.showDebugPanel) {
      this.panel = new DebugPanel(context.container, kind === 'shader-lab' ? 'Shader Lab' : 'HSync', this.counters, {
        viewMode: () => this.viewMode,
        setViewMode: (mode) => {
          this.viewMode = mode;
        },
        forceCapture: () => context.refreshAll('hsync debug force capture'),
        debugInfo: () => this.renderer.getDebugInfo(),
      });
    } else {
      this.viewMode = 'final';
    }
    this.frame = this.frames.request(() => {
      this.frame = null;
      if (this.disposed) return;
      context.refreshAll(kind === 'shader-lab' ? 'shader lab initial capture' : 'hsync initial capture');
      this.loop();
    });
  }

  get viewMode(): ViewMode {
    return viewModes.get(this.context.container) ?? 'final';
  }

  set viewMode(mode: ViewMode) {
    viewModes.set(this.context.container, mode);
  }

  capture(): void {
    if (this.disposed) return;
    this.counters.render();
    const host = this.context.host;
    if (this.renderer.captureComposite(this.context.screenCanvases(), host.clientWidth, host.clientHeight)) {
      this.counters.capture();
    }
  }

  outputCanvas(): HTMLCanvasElement | null {
    return this.lastDrawn && !this.output.hidden ? this.output : null;
  }

  private loop(): void {
    this.frame = this.frames.request((time) => {
      this.frame = null;
      if (this.disposed) return;
      this.counters.frame();
      let drawn = false;
      try {
        drawn = this.renderer.renderFromCache(this.parameters as never, time);
      } catch (error) {
        logWarn('terminal', 'Postprocess frame failed', { kind: this.kind, error: String(error) });
      }
      this.lastDrawn = drawn;
      this.applyViewMode(drawn);
      this.panel?.update(time);
      this.loop();
    });
  }

  private screen(): HTMLElement | null {
    return this.context.host.querySelector<HTMLElement>('.xterm-screen');
  }

  private showPlain(): void {
    const screen = this.screen();
    if (screen) screen.style.opacity = '';
    this.output.hidden = true;
    this.debugCanvas.hidden = true;
  }

  private applyViewMode(drawn: boolean): void {
    const mode = this.viewMode;
    if (mode === 'source' || !drawn) {
      this.showPlain();
      return;
    }
    const screen = this.screen();
    if (mode === 'composite') {
      if (!this.renderer.copyCompositeTo(this.debugCanvas)) {
        this.showPlain();
        return;
      }
      if (screen) screen.style.opacity = '0.001';
      this.output.hidden = true;
      this.debugCanvas.hidden = false;
      return;
    }
    if (screen) screen.style.opacity = '0.001';
    this.debugCanvas.hidden = true;
    this.output.hidden = false;
  }

  dispose(): void {
    if (this.disposed) return;
    this.disposed = true;
    if (this.frame !== null) this.frames.cancel(this.frame);
    this.frame = null;
    this.showPlain();
    this.panel?.dispose();
    this.panel = null;
    try {
      this.renderer.clear();
    } finally {
      this.renderer.dispose();
    }
  }
}

export const paneEffectsProvider: PaneEffects = {
  create(kind, context) {
    const output = paneCanvas(context.container, OUTPUT_CANVAS_CLASS, 2, false);
    const made = createPassRenderer(kind, context.effects, output);
    if ('error' in made) {
      logWarn('terminal', 'Failed to enable Shader Lab', { tabId: context.tabId, error: made.error });
      return null;
    }
    return new PanePass(kind, context, made.renderer, output);
  },
};
