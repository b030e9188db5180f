// The pane's preview image: the post-processed canvas when one is shown, else the
// terminal's screen canvases drawn over each other into one.

import { planLayers } from './capture';

export function canvasHasSize(canvas: HTMLCanvasElement | null | undefined): canvas is HTMLCanvasElement {
  return !!canvas && canvas.width > 0 && canvas.height > 0;
}

/** One PNG data URL of the layers, bottom first, placed as the postprocess capture places them; null when nothing can be drawn. */
export function compositeCanvases(
  layers: readonly HTMLCanvasElement[],
  createCanvas: () => HTMLCanvasElement = () => document.createElement('canvas'),
): string | null {
  const plan = planLayers(layers);
  if (!plan) return null;
  const out = createCanvas();
  out.width = plan.width;
  out.height = plan.height;
  const context = out.getContext('2d');
  if (!context) return null;
  try {
    for (const layer of plan.layers) context.drawImage(layer.canvas, layer.x, layer.y, layer.width, layer.height);
    return out.toDataURL('image/png');
  } catch {
    return null;
  }
}

export function previewDataUrl(
  postProcessed: HTMLCanvasElement | null,
  screenLayers: readonly HTMLCanvasElement[],
): string | null {
  if (canvasHasSize(postProcessed)) {
    try {
      return postProcessed.toDataURL('image/png');
    } catch {
      // Fall through to the screen itself.
    }
  }
  return compositeCanvases(screenLayers);
}
