import { describe, expect, it } from 'vitest';
import { defaultConfig } from '../config/defaults';
import {
  brightnessRange,
  checkDelay,
  fillNoise,
  frameInterval,
  NoiseOverlay,
  noiseSizes,
  pickNoiseSettings,
  targetOpacity,
  type NoiseEnvironment,
  type NoiseSettings,
} from './noiseOverlay';

const settings = (patch: Partial<NoiseSettings> = {}): NoiseSettings => ({ ...pickNoiseSettings(defaultConfig.effects), ...patch });

describe('noise settings', () => {
  it.each([
    [{ simpleNoiseMinBrightness: 80, simpleNoiseMaxBrightness: 20 }, { lo: 20, hi: 80 }],
    [{ simpleNoiseMinBrightness: -10, simpleNoiseMaxBrightness: 140 }, { lo: 0, hi: 100 }],
  ])('brightness %o draws between %o', (patch, range) => expect(brightnessRange(settings(patch))).toEqual(range));

  it.each([
    [50, 1000, 500, 1, { pixelWidth: 1000, pixelHeight: 500, bufferWidth: 500, bufferHeight: 250 }],
    [5, 1000, 500, 1, { pixelWidth: 1000, pixelHeight: 500, bufferWidth: 80, bufferHeight: 40 }],
    [100, 100.7, 50.2, 2, { pixelWidth: 200, pixelHeight: 100, bufferWidth: 200, bufferHeight: 100 }],
    [20, 60, 40, 1, { pixelWidth: 60, pixelHeight: 40, bufferWidth: 24, bufferHeight: 24 }],
  ])('resolution %s%% of %sx%s at ratio %s', (resolution, w, h, ratio, sizes) => {
    expect(noiseSizes(settings({ simpleNoiseResolution: resolution }), w, h, ratio)).toEqual(sizes);
  });

  it('draws grey levels within the range, opaque', () => {
    const data = new Uint8ClampedArray(4 * 3);
    const randoms = [0, 0.5, 1];
    fillNoise(data, 20, 80, () => randoms.shift()!);
    expect(Array.from(data)).toEqual([51, 51, 51, 255, 128, 128, 128, 255, 204, 204, 204, 255]);
  });

  it('runs adaptive (0) at 24 frames a second', () => {
    expect(frameInterval(settings({ simpleNoiseFps: 0 }))).toBeCloseTo(1000 / 24);
    expect(frameInterval(settings({ simpleNoiseFps: 60 }))).toBeCloseTo(1000 / 60);
  });

  it('ramps from the amount to the idle amount after the delay', () => {
    const idle = settings({ simpleNoiseEnabled: true, simpleNoiseIdleEnabled: true, simpleNoiseAmount: 0, simpleNoiseIdleAmount: 50, simpleNoiseIdleDelaySeconds: 60, simpleNoiseIdleRampSeconds: 6 });
    expect(targetOpacity(idle, null, 0)).toBe(0);
    expect(targetOpacity(idle, 0, 60_000)).toBe(0);
    expect(targetOpacity(idle, 0, 63_000)).toBeCloseTo(0.25);
    expect(targetOpacity(idle, 0, 66_000)).toBeCloseTo(0.5);
    expect(targetOpacity(idle, 0, 600_000)).toBeCloseTo(0.5);
    expect(targetOpacity({ ...idle, simpleNoiseEnabled: false }, 0, 66_000)).toBe(0);
    expect(targetOpacity(settings({ simpleNoiseEnabled: true, simpleNoiseAmount: 140 }), null, 0)).toBe(1);
    expect(checkDelay(idle, false, 0, 10_000)).toBe(50_000);
    expect(checkDelay(idle, false, null, 10_000)).toBe(1000);
    expect(checkDelay(idle, true, 0, 10_000)).toBe(1000);
    expect(checkDelay(idle, false, 0, 70_000)).toBe(50);
    expect(checkDelay({ ...idle, simpleNoiseIdleEnabled: false }, false, 0, 0)).toBeNull();
  });
});

// A page with a fake clock: frames every 1000/60 ms, timers on the same clock.
function fakePage(lastActivity: () => number | null) {
  let now = 0;
  let nextId = 1;
  const frames = new Map<number, (time: number) => void>();
  const timers = new Map<number, { at: number; run: () => void; every?: number }>();
  let drawn = 0;
  const context = {
    clearRect: () => undefined,
    drawImage: () => {
      drawn += 1;
    },
    createImageData: (w: number, h: number) => ({ data: new Uint8ClampedArray(w * h * 4) }),
    putImageData: () => undefined,
    imageSmoothingEnabled: true,
  };
  const doc = { createElement: () => ({ width: 0, height: 0, getContext: () => context }) };
  const canvas = { width: 0, height: 0, hidden: true, style: {} as Record<string, string>, ownerDocument: doc, getContext: () => context };
  const env: NoiseEnvironment = {
    now: () => now,
    requestFrame: (callback) => {
      const id = nextId++;
      frames.set(id, callback);
      return id;
    },
    cancelFrame: (id) => void frames.delete(id),
    setTimeout: (run, ms) => {
      const id = nextId++;
      timers.set(id, { at: now + ms, run });
      return id;
    },
    clearTimeout: (id) => void timers.delete(id as number),
    setInterval: (run, ms) => {
      const id = nextId++;
      timers.set(id, { at: now + ms, run, every: ms });
      return id;
    },
    clearInterval: (id) => void timers.delete(id as number),
    hidden: () => false,
    random: () => 0.5,
    devicePixelRatio: () => 1,
    workspaceSize: () => ({ width: 200, height: 100 }),
    lastActivity,
    listen: () => () => undefined,
  };
  const advance = (ms: number) => {
    const end = now + ms;
    while (now < end) {
      now = Math.min(end, now + 1000 / 60);
      for (const [id, timer] of [...timers]) {
        if (timer.at <= now) {
          if (timer.every) timer.at = now + timer.every;
          else timers.delete(id);
          timer.run();
        }
      }
      const due = [...frames];
      frames.clear();
      for (const [, callback] of due) callback(now);
    }
  };
  return { env, canvas: canvas as unknown as HTMLCanvasElement, advance, drawn: () => drawn, pendingFrames: () => frames.size };
}

describe('the noise loop', () => {
  it('draws at most 24 frames a second in adaptive mode', () => {
    const page = fakePage(() => null);
    const overlay = new NoiseOverlay(page.canvas, page.env);
    overlay.apply(settings({ simpleNoiseEnabled: true, simpleNoiseFps: 0 }));
    page.advance(1000);
    expect(overlay.state).toBe('animating');
    expect(page.drawn()).toBeGreaterThanOrEqual(20);
    expect(page.drawn()).toBeLessThanOrEqual(25);
    expect(page.canvas.style.opacity).toBe('0.24');
    overlay.cleanup();
    expect(overlay.state).toBe('stopped');
    expect(page.pendingFrames()).toBe(0);
  });

  it('sleeps while idle-ramped to 0, appears after the delay, reaches the idle amount, vanishes on activity', () => {
    let activity: number | null = 0;
    const page = fakePage(() => activity);
    const overlay = new NoiseOverlay(page.canvas, page.env);
    overlay.apply(
      settings({ simpleNoiseEnabled: true, simpleNoiseIdleEnabled: true, simpleNoiseAmount: 0, simpleNoiseIdleAmount: 50, simpleNoiseIdleDelaySeconds: 60, simpleNoiseIdleRampSeconds: 6 }),
    );
    page.advance(59_000);
    expect(overlay.state).toBe('waiting');
    expect(page.drawn()).toBe(0);
    expect(page.canvas.hidden).toBe(true);
    page.advance(4_000);
    expect(overlay.state).toBe('animating');
    expect(page.canvas.hidden).toBe(false);
    expect(Number(page.canvas.style.opacity)).toBeGreaterThan(0.15);
    page.advance(4_000);
    expect(Number(page.canvas.style.opacity)).toBeCloseTo(0.5, 2);
    activity = 67_000;
    page.advance(100);
    expect(page.canvas.hidden).toBe(true);
    expect(overlay.state).toBe('waiting');
    overlay.cleanup();
  });

  it('stops and clears when switched off', () => {
    const page = fakePage(() => null);
    const overlay = new NoiseOverlay(page.canvas, page.env);
    overlay.apply(settings({ simpleNoiseEnabled: true }));
    page.advance(200);
    overlay.apply(settings({ simpleNoiseEnabled: false }));
    expect(overlay.state).toBe('stopped');
    expect(page.canvas.hidden).toBe(true);
    const drawn = page.drawn();
    page.advance(1000);
    expect(page.drawn()).toBe(drawn);
  });
});
