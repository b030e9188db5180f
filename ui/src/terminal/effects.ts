// Where the post-processing passes (HSync, Shader Lab) plug into a pane. The pane
// decides which one runs, rebuilds it when its inputs change and calls `capture` inside
// every emulator render (drawing buffers are not kept past it); the passes themselves
// are supplied by the effects module through `setPaneEffects`.

import type { EffectsSettings } from '../config/types';

export type PostProcessKind = 'shader-lab' | 'hsync';

export interface PostProcessRenderer {
  /** Captures the screen canvases; called from the emulator's render event. */
  capture(): void;
  /** The canvas shown in place of the screen, when it is shown. */
  outputCanvas(): HTMLCanvasElement | null;
  dispose(): void;
}

export interface PostProcessContext {
  tabId: string;
  /** The element the pass adds its canvases (and debug panel) to. */
  container: HTMLElement;
  /** The element the emulator opened in. */
  host: HTMLElement;
  effects: EffectsSettings;
  showDebugPanel: boolean;
  screenCanvases(): HTMLCanvasElement[];
  /** Redraws every row, so the next render event captures at once. */
  refreshAll(reason: string): void;
}

export interface PaneEffects {
  create(kind: PostProcessKind, context: PostProcessContext): PostProcessRenderer | null;
}

let provider: PaneEffects | null = null;

export function setPaneEffects(next: PaneEffects | null): void {
  provider = next;
}

export function paneEffects(): PaneEffects | null {
  return provider;
}

/** Which renderer runs over a pane, if any. */
export function choosePostProcess(effects: EffectsSettings, visible: boolean, focused: boolean): PostProcessKind | null {
  if (!visible) return null;
  if (effects.shaderLabEnabled && (effects.shaderLabPreviewScope === 'all-visible-panes' || focused)) return 'shader-lab';
  if (effects.hsyncEnabled) return 'hsync';
  return null;
}

/** What a pass is built from: a different key rebuilds it. */
export function postProcessKey(effects: EffectsSettings, kind: PostProcessKind | null, visible: boolean): string {
  if (!kind) return '';
  const debug = visible && effects.hsyncDebugPanel === true;
  if (kind === 'shader-lab') return JSON.stringify([kind, debug, effects.shaderLabStrength, effects.shaderLabFragmentShader]);
  return JSON.stringify([kind, debug, effects.hsyncShiftRange, effects.hsyncWavePeriod, effects.hsyncSpeed, effects.hsyncUseGpu !== false]);
}
