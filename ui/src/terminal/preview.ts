// The pane's preview image: the post-processed canvas when one is shown, else the
// terminal's screen canvases drawn over each other into one.

export function canvasHasSize(canvas: HTMLCanvasElement | null | undefined): canvas is HTMLCanvasElement {
  return !!canvas && canvas.width > 0 && canvas.height > 0;
}

/** One PNG data URL of the layers, bottom first; null when nothing can be drawn. */
export function compositeCanvases(
  layers: readonly HTMLCanvasElement[],
  createCanvas: () => HTMLCanvasElement = () => document.createElement('canvas'),
): string | null {
  const drawable = layers.filter(canvasHasSize);
  if (drawable.length === 0) return null;
  const width = Math.max(...drawable.map((c) => c.width));
  const height = Math.max(...drawable.map((c) => c.height));
  const out = createCanvas();
  out.width = width;
  out.height = height;
  const context = out.getContext('2d');
  if (!context) return null;
  try {
    for (const layer of drawable) context.drawImage(layer, 0, 0);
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
