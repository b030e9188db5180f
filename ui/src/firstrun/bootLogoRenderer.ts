// Where the boot splash gets its animated logo from. The renderer (a WebGL program over
// a full-window canvas) registers itself here; while none is registered, or when the one
// registered reports that it cannot run, the splash shows the still logo.

import type { BootLogoTweaks } from './bootLogoTweaks';

export interface BootLogoRendererHandle {
  /** New values take effect on the next frame. */
  setTweaks(tweaks: BootLogoTweaks): void;
  /** Cancels the frame loop and frees the program and the texture. */
  stop(): void;
}

/**
 * Starts drawing `logoUrl` on `canvas`. Calls `onUnavailable` (at most once, possibly
 * later, when the image fails) when WebGL, the program, the texture or the image fails.
 */
export type StartBootLogoRenderer = (
  canvas: HTMLCanvasElement,
  logoUrl: string,
  tweaks: BootLogoTweaks,
  onUnavailable: () => void,
) => BootLogoRendererHandle;

let starter: StartBootLogoRenderer | null = null;

export function setBootLogoRenderer(start: StartBootLogoRenderer | null): void {
  starter = start;
}

export function bootLogoRenderer(): StartBootLogoRenderer | null {
  return starter;
}
