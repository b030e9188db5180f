// Glyphs drawn within the cells their character takes. The shell counts a character such as
// "❤️", "⚠️" or a regional indicator as one cell, and so does the terminal, but the emoji font
// draws it nearly two cells wide, over the next character. xterm.js rescales such glyphs only
// for text characters (its `rescaleOverlappingGlyphs` leaves emoji, variation selectors and
// regional indicators alone), so both renderers get the same rule here: a glyph that reaches
// past its cells is scaled down evenly until it fits and centred on where it was drawn.

import type { CanvasAddon } from '@xterm/addon-canvas';
import type { WebglAddon } from '@xterm/addon-webgl';

export interface GlyphBox {
  /** Left edge, in device pixels from the left edge of the character's first cell. */
  left: number;
  top: number;
  width: number;
  height: number;
}

/**
 * Whether a character's glyph is held to its cells: not ASCII or Latin-1 (a font's own letters
 * keep their shapes) and not from the private use area (powerline and icon fonts draw past the
 * cell on purpose).
 */
export function fitsToCells(chars: string, code: number | undefined, width: number): boolean {
  if (!(width >= 1)) return false;
  const first = chars ? chars.codePointAt(0) : code;
  if (first === undefined || first <= 0xff) return chars.length > 1;
  return !(first >= 0xe000 && first <= 0xf8ff);
}

/** The box a glyph is drawn in so that it stays inside `cells` cells; null when it already does. */
export function fitGlyphBox(box: GlyphBox, cells: number, cellWidth: number): GlyphBox | null {
  const span = cells * cellWidth;
  if (!(box.width > 0) || !(box.height > 0) || !(span > 0)) return null;
  if (box.left >= 0 && box.left + box.width <= span) return null;
  const scale = Math.min(1, span / box.width);
  const width = box.width * scale;
  const height = box.height * scale;
  const left = Math.min(Math.max(box.left + (box.width - width) / 2, 0), span - width);
  return { left, top: box.top + (box.height - height) / 2, width, height };
}

const WEBGL_FLOATS_PER_CELL = 11;
const patched = new WeakSet<object>();

type UpdateCell = (
  this: GlyphRendererShape,
  array: Float32Array,
  x: number,
  y: number,
  code: number | undefined,
  bg: number,
  fg: number,
  ext: number,
  chars: string,
  width: number,
  lastBg: number,
) => void;

interface GlyphRendererShape {
  _terminal?: { cols: number };
  _dimensions?: { device: { cell: { width: number }; canvas: { width: number; height: number } } };
  _updateCell?: UpdateCell;
}

/**
 * The WebGL renderer writes each cell's glyph quad (offset from the cell, size as a share of
 * the canvas) into a vertex array; the quad of a glyph that reaches past its cells is replaced
 * by the fitted one. Patched once per page on the renderer's class. Throws when the renderer
 * does not have the shape this relies on.
 */
export function fitWebglGlyphs(addon: WebglAddon): void {
  const glyphs = (addon as unknown as { _renderer?: { _glyphRenderer?: { value?: GlyphRendererShape } } })._renderer
    ?._glyphRenderer?.value;
  const proto = glyphs ? (Object.getPrototypeOf(glyphs) as GlyphRendererShape) : null;
  const original = proto?._updateCell;
  if (!proto || typeof original !== 'function' || original.length !== 10) {
    throw new Error('the WebGL renderer cannot fit its glyphs');
  }
  if (patched.has(proto)) return;
  patched.add(proto);
  proto._updateCell = function fittedUpdateCell(array, x, y, code, bg, fg, ext, chars, width, lastBg) {
    original.call(this, array, x, y, code, bg, fg, ext, chars, width, lastBg);
    const cols = this._terminal?.cols;
    const device = this._dimensions?.device;
    if (!cols || !device || !fitsToCells(chars, code, width)) return;
    const i = (y * cols + x) * WEBGL_FLOATS_PER_CELL;
    const fitted = fitGlyphBox(
      { left: array[i]!, top: array[i + 1]!, width: array[i + 2]! * device.canvas.width, height: array[i + 3]! * device.canvas.height },
      width,
      device.cell.width,
    );
    if (!fitted) return;
    array[i] = fitted.left;
    array[i + 1] = fitted.top;
    array[i + 2] = fitted.width / device.canvas.width;
    array[i + 3] = fitted.height / device.canvas.height;
  };
}

interface CellShape {
  getChars(): string;
  getCode(): number;
  getWidth(): number;
}

interface TextLayerShape {
  _ctx?: CanvasRenderingContext2D;
  _deviceCellWidth?: number;
  _drawChars?: (this: TextLayerShape, cell: CellShape, x: number, y: number) => void;
}

/**
 * The canvas renderer draws each glyph with one `drawImage` from its atlas; while a character
 * that must fit is drawn, that call takes the fitted box. Patched once per page on the text
 * layer's class. Throws when the renderer does not have the shape this relies on.
 */
export function fitCanvasGlyphs(addon: CanvasAddon): void {
  const layer = (addon as unknown as { _renderer?: { _renderLayers?: TextLayerShape[] } })._renderer?._renderLayers?.[0];
  const proto = layer ? (Object.getPrototypeOf(layer) as TextLayerShape) : null;
  const original = layer?._drawChars;
  if (!proto || typeof original !== 'function' || original.length !== 3) {
    throw new Error('the canvas renderer cannot fit its glyphs');
  }
  if (patched.has(proto)) return;
  patched.add(proto);
  proto._drawChars = function fittedDrawChars(cell, x, y) {
    const ctx = this._ctx;
    const cellWidth = this._deviceCellWidth ?? 0;
    const width = cell.getWidth();
    if (!ctx || !(cellWidth > 0) || !fitsToCells(cell.getChars(), cell.getCode(), width)) {
      original.call(this, cell, x, y);
      return;
    }
    const drawImage = ctx.drawImage;
    const own = Object.getOwnPropertyDescriptor(ctx, 'drawImage');
    const cellLeft = x * cellWidth;
    ctx.drawImage = function fittedDrawImage(this: CanvasRenderingContext2D, ...args: unknown[]) {
      if (args.length === 9) {
        const [dx, dy, dw, dh] = args.slice(5) as number[];
        const fitted = fitGlyphBox({ left: dx! - cellLeft, top: dy!, width: dw!, height: dh! }, width, cellWidth);
        if (fitted) args.splice(5, 4, cellLeft + fitted.left, fitted.top, fitted.width, fitted.height);
      }
      return (drawImage as (...a: unknown[]) => void).apply(this, args);
    } as typeof ctx.drawImage;
    try {
      original.call(this, cell, x, y);
    } finally {
      if (own) Object.defineProperty(ctx, 'drawImage', own);
      else delete (ctx as { drawImage?: unknown }).drawImage;
    }
  };
}
