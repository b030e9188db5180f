import { describe, expect, it, vi } from 'vitest';
import { defaultConfig } from '../config/defaults';
import type { EffectsSettings } from '../config/types';
import { choosePostProcess, postProcessKey } from '../terminal/effects';
import { planLayers, placeOutput } from '../terminal/capture';
import { DebugCounters, debugRows } from './debugPanel';
import { createPassRenderer, passParameters } from './panePass';
import { hsyncCpuShift, hsyncUniforms, mapHSyncSpeed, scaleHSync } from './renderers';
import { waveCycles } from './clock';

const effects = (patch: Partial<EffectsSettings> = {}): EffectsSettings => ({ ...defaultConfig.effects, ...patch });

describe('HSync mapping', () => {
  it.each([
    [0, 0],
    [-5, 0],
    [1, 10.7],
    [28, 29.6],
    [100, 80],
  ])('speed %s maps to %s', (speed, mapped) => expect(mapHSyncSpeed(speed)).toBeCloseTo(mapped, 6));

  it.each([
    // shift, period, composite, css, expected shift and period in device pixels
    [18, 72, { width: 200, height: 100 }, { width: 100, height: 50 }, 36, 144],
    [18, 4, { width: 100, height: 50 }, { width: 100, height: 50 }, 18, 8],
    [-3, 72, { width: 100, height: 50 }, { width: 100, height: 50 }, 0, 72],
    [10, 72, { width: 100, height: 50 }, { width: 0, height: 0 }, 10, 72],
  ])('scales shift %s and period %s to device pixels', (shiftRange, wavePeriod, composite, css, shift, period) => {
    const scaled = scaleHSync({ shiftRange, wavePeriod, speed: 0 }, composite, css);
    expect([scaled.shiftRange, scaled.wavePeriod]).toEqual([shift, period]);
  });

  it('gives a still wave at speed 0 and advances the CPU phase by time over the wave period', () => {
    const still = scaleHSync({ shiftRange: 10, wavePeriod: 40, speed: 0 }, { width: 1, height: 1 }, { width: 1, height: 1 });
    expect(hsyncCpuShift(10, 0, still)).toBeCloseTo(hsyncCpuShift(10, 99_999, still), 9);
    expect(hsyncCpuShift(10, 0, still)).toBeCloseTo(10, 9);
    const moving = { shiftRange: 10, wavePeriod: 40, speed: 10 };
    // One second at mapped speed 10 moves the wave 10 rows: row 20 at t=1s shows row 10 at t=0.
    expect(hsyncCpuShift(20, 1000, moving)).toBeCloseTo(hsyncCpuShift(10, 0, moving), 9);
  });

  // mediump floats may be 16-bit: at most 65,504, and whole units lost from 2,048 on.
  const HOUR = 3_600_000;
  it.each([0, 1_234, HOUR, 10 * HOUR + 17, 100 * HOUR + 3])('at %s ms of page time every uniform stays small and the wave is the same', (time) => {
    const composite = { width: 2400, height: 1400 };
    for (const speed of [0, 1, 37.5, 100]) {
      const values = hsyncUniforms({ shiftRange: 80, wavePeriod: 200, speed }, composite, { width: 1200, height: 700 }, time);
      for (const value of Object.values(values)) expect(Math.abs(value)).toBeLessThan(2_048);
      expect(values.u_phase).toBeGreaterThanOrEqual(0);
      expect(values.u_phase).toBeLessThan(1);
      const y = 377;
      const wave = Math.sin((y / values.u_wavePeriod - time * mapHSyncSpeed(speed) * 0.001) * 2 * Math.PI);
      expect(Math.sin((y / values.u_wavePeriod - values.u_phase) * 2 * Math.PI)).toBeCloseTo(wave, 6);
    }
  });

  it('drops whole waves only', () => {
    expect(waveCycles(2_500, 1, 0.001)).toBeCloseTo(0.5, 12);
    expect(waveCycles(-250, 1, 0.001)).toBeCloseTo(0.75, 12);
    expect(waveCycles(Number.POSITIVE_INFINITY, 1, 1)).toBe(0);
  });
});

describe('pass choice', () => {
  it.each([
    // shader lab on, scope, hsync on, visible, focused -> pass
    [true, 'focused-pane', true, true, true, 'shader-lab'],
    [true, 'focused-pane', true, true, false, 'hsync'],
    [true, 'focused-pane', false, true, false, null],
    [true, 'all-visible-panes', false, true, false, 'shader-lab'],
    [true, 'all-visible-panes', true, false, true, null],
    [false, 'focused-pane', true, true, false, 'hsync'],
    [false, 'focused-pane', false, true, true, null],
  ] as const)('shader lab %s (%s), hsync %s, visible %s, focused %s -> %s', (lab, scope, hsync, visible, focused, kind) => {
    expect(choosePostProcess(effects({ shaderLabEnabled: lab, shaderLabPreviewScope: scope, hsyncEnabled: hsync }), visible, focused)).toBe(kind);
  });

  it('rebuilds on its own settings and the debug switch, not on unrelated ones', () => {
    const base = effects({ hsyncEnabled: true });
    const key = postProcessKey(base, 'hsync', true);
    expect(postProcessKey({ ...base, simpleNoiseAmount: 80, shaderLabStrength: 99 }, 'hsync', true)).toBe(key);
    for (const patch of [{ hsyncSpeed: 3 }, { hsyncShiftRange: 1 }, { hsyncWavePeriod: 13 }, { hsyncUseGpu: false }, { hsyncDebugPanel: true }]) {
      expect(postProcessKey({ ...base, ...patch }, 'hsync', true)).not.toBe(key);
    }
    const lab = postProcessKey(base, 'shader-lab', true);
    expect(postProcessKey({ ...base, shaderLabStrength: 7 }, 'shader-lab', true)).not.toBe(lab);
    expect(postProcessKey({ ...base, hsyncSpeed: 7 }, 'shader-lab', true)).toBe(lab);
    expect(postProcessKey(base, null, true)).toBe('');
  });

  it('passes the strength as 0..1 and the HSync sliders as they are', () => {
    expect(passParameters('shader-lab', effects({ shaderLabStrength: 36 }))).toEqual({ strength: 0.36 });
    expect(passParameters('shader-lab', effects({ shaderLabStrength: -20 }))).toEqual({ strength: 0 });
    expect(passParameters('hsync', effects())).toEqual({ shiftRange: 18, wavePeriod: 72, speed: 28 });
  });

  it('falls back from the GPU renderer to the CPU one, and uses the CPU one when asked', () => {
    const output = {} as HTMLCanvasElement;
    const made = (name: string) => ({ name }) as never;
    const factories = { gpu: vi.fn(() => null), cpu: vi.fn(() => made('cpu')), shaderLab: vi.fn(() => ({ error: 'x' })) };
    expect(createPassRenderer('hsync', effects(), output, factories)).toEqual({ renderer: { name: 'cpu' } });
    expect(factories.gpu).toHaveBeenCalledTimes(1);
    factories.gpu.mockReturnValue(made('gpu') as never);
    expect(createPassRenderer('hsync', effects(), output, factories)).toEqual({ renderer: { name: 'gpu' } });
    expect(createPassRenderer('hsync', effects({ hsyncUseGpu: false }), output, factories)).toEqual({ renderer: { name: 'cpu' } });
    expect(factories.gpu).toHaveBeenCalledTimes(2);
    expect(createPassRenderer('shader-lab', effects(), output, factories)).toEqual({ error: 'x' });
  });
});

describe('debug counters', () => {
  it('sample frames and renders per second and keep counting captures', () => {
    const counters = new DebugCounters();
    counters.sample(0);
    for (let i = 0; i < 30; i += 1) counters.frame();
    for (let i = 0; i < 5; i += 1) {
      counters.render();
      counters.capture();
    }
    expect(counters.sample(999)).toBe(false);
    expect(counters.sample(2000)).toBe(true);
    const info = { compositeWidth: 640, compositeHeight: 480, sourceLayerCount: 2, hasCache: true, lastCaptureAt: 1000, rendererType: 'gpu' as const };
    expect(debugRows(counters, info, 1600)).toEqual([
      { label: 'FPS', value: '15.0' },
      { label: 'xRender/s', value: '2.5' },
      { label: 'Captures', value: '5' },
      { label: 'Cache', value: '✓' },
      { label: 'Layers', value: '2' },
      { label: 'Composite', value: '640×480' },
      { label: 'Last cap', value: '600ms ago', flagged: true },
    ]);
    expect(debugRows(counters, null, 0).map((row) => row.value).slice(3)).toEqual(['✗', '?', '—', '—']);
  });
});

describe('capture layout', () => {
  const rect = (left: number, top: number, width: number, height: number) => () => ({ left, top, width, height }) as DOMRect;
  const canvas = (width: number, height: number, box: () => DOMRect, parentElement: unknown = null) =>
    ({ width, height, getBoundingClientRect: box, parentElement }) as unknown as HTMLCanvasElement;

  it('places every sized canvas relative to the first, in its pixels, and sizes the composite by it', () => {
    const screen = { getBoundingClientRect: rect(110, 60, 400, 200) };
    const reference = canvas(800, 400, rect(110, 60, 400, 200), screen);
    const cursor = canvas(800, 400, rect(111.4, 61, 400, 200));
    const empty = canvas(0, 0, rect(0, 0, 0, 0));
    const plan = planLayers([empty, reference, cursor])!;
    expect({ width: plan.width, height: plan.height }).toEqual({ width: 800, height: 400 });
    expect(plan.layers.map(({ x, y, width, height }) => [x, y, width, height])).toEqual([
      [0, 0, 800, 400],
      [3, 2, 800, 400],
    ]);
    expect(placeOutput(reference, { getBoundingClientRect: rect(100, 50, 600, 300) } as unknown as Element, 2)).toEqual({ cssWidth: 400, cssHeight: 200, offsetX: 10, offsetY: 10 });
    expect(placeOutput(canvas(300, 150, rect(0, 0, 0, 0)), null, 1.5)).toEqual({ cssWidth: 200, cssHeight: 100, offsetX: 0, offsetY: 0 });
    expect(planLayers([empty])).toBeNull();
  });
});
