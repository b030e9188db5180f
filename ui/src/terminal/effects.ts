// Where the post-processing renderers (HSync, Shader Lab) plug into a pane. The pane
// decides which one runs and hands it the screen canvases on every render; the
// renderers themselves are supplied by the effects module through `setPaneEffects`.

import type { EffectsSettings } from '../config/types';

export type PostProcessKind = 'shader-lab' | 'hsync';

export interface PostProcessRenderer {
  /** Draws the post-processed frame from the terminal's screen canvases. */
  render(canvases: readonly HTMLCanvasElement[]): void;
  /** The canvas shown in place of the screen, when it is shown. */
  outputCanvas(): HTMLCanvasElement | null;
  dispose(): void;
}

export interface PostProcessContext {
  tabId: string;
  /** The element the renderer may add its canvas (and debug panel) to. */
  container: HTMLElement;
  effects: EffectsSettings;
  showDebugPanel: boolean;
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
