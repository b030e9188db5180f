// Capture of a pane's rendered screen: the emulator draws into one or more canvases
// (text, selection, cursor layers); they are composited, in order, into one canvas
// of the first layer's pixel size. Capture runs inside the emulator's render event,
// while the drawing buffers still hold the frame.

export interface CaptureLayer {
  canvas: HTMLCanvasElement;
  x: number;
  y: number;
  width: number;
  height: number;
}

export interface LayerPlan {
  layers: CaptureLayer[];
  width: number;
  height: number;
  reference: HTMLCanvasElement;
}

interface Box {
  left: number;
  top: number;
  width: number;
  height: number;
}

function box(element: Element | null | undefined): Box | null {
  if (!element) return null;
  const r = element.getBoundingClientRect();
  return { left: r.left, top: r.top, width: r.width, height: r.height };
}

/** Which canvases become layers, where, and the composite's size; null when none has a size. */
export function planLayers(sources: readonly HTMLCanvasElement[]): LayerPlan | null {
  const sized = sources.filter((canvas) => canvas.width > 0 && canvas.height > 0);
  const reference = sized[0];
  if (!reference) return null;
  const ref = box(reference)!;
  const scaleX = ref.width > 0 ? reference.width / ref.width : 1;
  const scaleY = ref.height > 0 ? reference.height / ref.height : 1;
  const layers = sized.map((canvas) => {
    const own = box(canvas)!;
    return {
      canvas,
      x: Math.round((own.left - ref.left) * scaleX),
      y: Math.round((own.top - ref.top) * scaleY),
      width: Math.max(1, canvas.width),
      height: Math.max(1, canvas.height),
    };
  });
  return { layers, width: reference.width, height: reference.height, reference };
}

export interface Placement {
  cssWidth: number;
  cssHeight: number;
  offsetX: number;
  offsetY: number;
}

/** Where the output goes on screen: over the reference's parent, relative to the output's parent. */
export function placeOutput(
  reference: HTMLCanvasElement,
  outputParent: Element | null,
  devicePixelRatio = typeof window === 'undefined' ? 1 : window.devicePixelRatio || 1,
): Placement {
  const parent = box(reference.parentElement);
  const own = box(reference)!;
  let width = parent && parent.width > 0 ? parent.width : own.width;
  let height = parent && parent.height > 0 ? parent.height : own.height;
  if (!(width > 0)) width = reference.width / devicePixelRatio;
  if (!(height > 0)) height = reference.height / devicePixelRatio;
  const anchor = box(outputParent);
  const source = parent ?? own;
  return {
    cssWidth: Math.max(1, width),
    cssHeight: Math.max(1, height),
    offsetX: anchor ? source.left - anchor.left : 0,
    offsetY: anchor ? source.top - anchor.top : 0,
  };
}

export interface CaptureState extends Placement {
  hasCache: boolean;
  layerCount: number;
  lastCaptureAt: number;
}

/** The composite canvas and what the last capture remembered. */
export class CompositeCapture {
  readonly canvas: HTMLCanvasElement;
  private readonly context: CanvasRenderingContext2D | null;
  state: CaptureState = { hasCache: false, cssWidth: 1, cssHeight: 1, offsetX: 0, offsetY: 0, layerCount: 0, lastCaptureAt: 0 };

  constructor(doc: Document = document) {
    this.canvas = doc.createElement('canvas');
    this.context = this.canvas.getContext('2d');
  }

  get width(): number {
    return this.canvas.width;
  }

  get height(): number {
    return this.canvas.height;
  }

  capture(sources: readonly HTMLCanvasElement[], outputParent: Element | null, now = performance.now()): boolean {
    const plan = planLayers(sources);
    const context = this.context;
    if (!plan || !context) return false;
    if (this.canvas.width !== plan.width || this.canvas.height !== plan.height) {
      this.canvas.width = plan.width;
      this.canvas.height = plan.height;
    }
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.imageSmoothingEnabled = false;
    context.clearRect(0, 0, plan.width, plan.height);
    for (const layer of plan.layers) {
      context.drawImage(layer.canvas, layer.x, layer.y, layer.width, layer.height);
    }
    this.state = { hasCache: true, ...placeOutput(plan.reference, outputParent), layerCount: plan.layers.length, lastCaptureAt: now };
    return true;
  }

  /** Sizes and places the output canvas for the next frame. */
  sizeOutput(output: HTMLCanvasElement): void {
    const width = Math.max(1, this.canvas.width);
    const height = Math.max(1, this.canvas.height);
    if (output.width !== width || output.height !== height) {
      output.width = width;
      output.height = height;
      const context = output.getContext('2d');
      if (context) {
        context.setTransform(1, 0, 0, 1, 0, 0);
        context.imageSmoothingEnabled = false;
      }
    }
    output.style.width = `${this.state.cssWidth}px`;
    output.style.height = `${this.state.cssHeight}px`;
    output.style.left = `${this.state.offsetX}px`;
    output.style.top = `${this.state.offsetY}px`;
  }

  copyTo(target: HTMLCanvasElement): boolean {
    if (!this.state.hasCache) return false;
    const context = target.getContext('2d');
    if (!context) return false;
    this.sizeOutput(target);
    context.clearRect(0, 0, target.width, target.height);
    context.drawImage(this.canvas, 0, 0);
    return true;
  }

  clear(): void {
    this.state = { ...this.state, hasCache: false };
    this.canvas.width = 0;
    this.canvas.height = 0;
  }
}
