import { describe, expect, it } from 'vitest';
import type { CanvasAddon } from '@xterm/addon-canvas';
import type { WebglAddon } from '@xterm/addon-webgl';
import { fitCanvasGlyphs, fitGlyphBox, fitWebglGlyphs, fitsToCells } from './glyphFit';

describe('fitGlyphBox', () => {
  it.each([
    // A heart drawn 17 px wide in one 9 px cell: scaled evenly to 9 px, centred where it was.
    ['an emoji twice its cell', { left: 0, top: -1, width: 17, height: 17 }, 1, { left: 0, top: 3, width: 9, height: 9 }],
    // A regional indicator's box 11 px wide from 1 px before its cell: 9 px wide, inside it.
    ['a box just past its cell', { left: -1, top: 0, width: 11, height: 12 }, 1, { left: 0, top: 12 * (1 - 9 / 11) / 2, width: 9, height: 12 * 9 / 11 }],
    // Narrow enough but shifted past the right edge: moved back inside, not scaled.
    ['a narrow glyph shifted right', { left: 4, top: 0, width: 7, height: 14 }, 1, { left: 2, top: 0, width: 7, height: 14 }],
    // A wide character drawn 20 px in its two 9 px cells.
    ['a wide glyph past its two cells', { left: 0, top: 0, width: 20, height: 16 }, 2, { left: 0, top: 0.8, width: 18, height: 14.4 }],
  ])('%s is fitted', (_what, box, cells, fitted) => {
    const result = fitGlyphBox(box, cells, 9)!;
    for (const key of ['left', 'top', 'width', 'height'] as const) expect(result[key]).toBeCloseTo(fitted[key], 6);
  });

  it.each([
    ['inside its cell', { left: 1, top: 0, width: 7, height: 14 }, 1],
    ['filling its cell exactly', { left: 0, top: 0, width: 9, height: 14 }, 1],
    ['a wide glyph inside its two cells', { left: 0, top: 0, width: 17, height: 16 }, 2],
    ['an empty cell', { left: 0, top: 0, width: 0, height: 0 }, 1],
  ])('a glyph %s is left as it is', (_what, box, cells) => {
    expect(fitGlyphBox(box, cells, 9)).toBeNull();
  });
});

describe('fitsToCells', () => {
  it.each([
    ['❤️', 0xfe0f, 1, true],
    ['⚠', 0x26a0, 1, true],
    ['\u{1F1E9}', 0x1f1e9, 1, true],
    ['e\u0301', 0x301, 1, true],
    ['W', 0x57, 1, false],
    ['é', 0xe9, 1, false],
    ['\ue0b0', 0xe0b0, 1, false],
    ['\uf120', 0xf120, 1, false],
    ['', 0, 0, false],
  ])('%s (code %d, width %d): %s', (chars, code, width, expected) => {
    expect(fitsToCells(chars, code, width)).toBe(expected);
  });
});

describe('the renderers', () => {
  it('WebGL: a cell\'s quad that reaches past the cell is replaced by the fitted one, once per class', () => {
    class GlyphRenderer {
      _terminal = { cols: 4 };
      _dimensions = { device: { cell: { width: 9 }, canvas: { width: 36, height: 60 } } };
      // The quad of cell (x, y) as xterm.js writes it: offset, then size as a share of the canvas.
      _updateCell(array: Float32Array, x: number, y: number, _code: number | undefined, _bg: number, _fg: number, _ext: number, _chars: string, _width: number, _lastBg: number) {
        const i = (y * 4 + x) * 11;
        array.set([0, -1, 17 / 36, 17 / 60], i);
      }
    }
    const glyphs = new GlyphRenderer();
    const addon = { _renderer: { _glyphRenderer: { value: glyphs } } } as unknown as WebglAddon;
    fitWebglGlyphs(addon);
    fitWebglGlyphs(addon);
    const array = new Float32Array(4 * 2 * 11);
    glyphs._updateCell(array, 1, 1, 0xfe0f, 0, 0, 0, '❤️', 1, 0);
    const i = (1 * 4 + 1) * 11;
    expect([array[i], array[i + 1], array[i + 2]! * 36, array[i + 3]! * 60].map((v) => Math.round(v! * 1000) / 1000)).toEqual([0, 3, 9, 9]);
    glyphs._updateCell(array, 0, 0, 0x57, 0, 0, 0, 'W', 1, 0);
    expect(array[2]! * 36).toBeCloseTo(17, 4);
    expect(() => fitWebglGlyphs({ _renderer: {} } as unknown as WebglAddon)).toThrow('cannot fit its glyphs');
  });

  it('canvas: the glyph\'s drawImage takes the fitted box, and the context is left as it was', () => {
    const drawn: number[][] = [];
    const ctx = {
      drawImage: (...args: unknown[]) => {
        drawn.push((args as number[]).slice(5));
      },
    };
    const shared = ctx.drawImage;
    class Base {
      _drawChars(cell: { getWidth(): number }, x: number, y: number) {
        (this as unknown as { _ctx: typeof ctx })._ctx.drawImage({}, 0, 0, 17, 17, x * 9, y * 16 - 1, 17, 17);
        void cell;
      }
    }
    class TextLayer extends Base {
      _ctx = ctx;
      _deviceCellWidth = 9;
    }
    const layer = new TextLayer();
    fitCanvasGlyphs({ _renderer: { _renderLayers: [layer] } } as unknown as CanvasAddon);
    const cell = (chars: string, code: number) => ({ getChars: () => chars, getCode: () => code, getWidth: () => 1 });
    layer._drawChars(cell('⚠️', 0xfe0f) as never, 2, 1);
    layer._drawChars(cell('W', 0x57) as never, 2, 1);
    expect(drawn).toEqual([[18, 19, 9, 9], [18, 15, 17, 17]]);
    expect(Object.prototype.hasOwnProperty.call(ctx, 'drawImage')).toBe(true);
    expect(ctx.drawImage).toBe(shared);
  });
});
