import { describe, expect, it } from 'vitest';
import { DEFAULT_BOOT_LOGO_TWEAKS } from '../firstrun/bootLogoTweaks';
import { BOOT_LOGO_FRAGMENT_SOURCE, DEFAULT_BOOT_LOGO_TIMELINE, bootLogoTimeUniforms, evaluateKeys, logoFrame, normalizeTimeline } from './bootLogo';
import { BOOT_LOGO_PRESETS } from '../firstrun/bootLogoTweaks';

const timeline = normalizeTimeline(DEFAULT_BOOT_LOGO_TIMELINE);
const frameAt = (ms: number, tweaks = DEFAULT_BOOT_LOGO_TWEAKS) => logoFrame(timeline, tweaks, ms, 1);

describe('boot logo timeline', () => {
  it.each([
    [[], 0.3, 7, 7],
    [[{ time: 1, value: 4 }], 0, 0, 4],
    [[{ time: 0, value: 0 }, { time: 2, value: 10 }], 1, 0, 5],
    [[{ time: 0, value: 0 }, { time: 2, value: 10 }], 0.5, 0, 1.5625],
    [[{ time: 0, value: 0 }, { time: 2, value: 10 }], 9, 0, 10],
  ])('keys %j at %s (fallback %s) give %s', (keys, t, fallback, value) => expect(evaluateKeys(keys, t, fallback)).toBeCloseTo(value, 6));

  it('sorts keys, reads non-numbers as 0 and clamps the duration', () => {
    const read = normalizeTimeline({ durationSeconds: 99, scale: [{ time: 2, value: 1 }, { time: 'x', value: null }] as never });
    expect(read.durationSeconds).toBe(30);
    expect(read.scale).toEqual([{ time: 0, value: 0 }, { time: 2, value: 1 }]);
    expect(normalizeTimeline({ durationSeconds: 0 }).durationSeconds).toBe(3.6);
    expect(normalizeTimeline({ durationSeconds: 0.1 }).durationSeconds).toBe(0.25);
    expect(normalizeTimeline(null).wobble).toEqual([]);
  });

  it('does not warp in the first second, then sways scaled by the wobble curve', () => {
    expect(frameAt(999).amplitude).toBe(0);
    // 4.6 s in: 1.0 s into the second cycle (wobble rising), 3.6 s into the 4 s sway.
    expect(frameAt(4_600).wobble).toBeGreaterThan(0.5);
    // Still while the wobble is 0 in each cycle (0..0.75 s).
    expect(frameAt(3_600 + 500).amplitude).toBeCloseTo(0, 9);
    // Full wobble at 1.05..2.8 s of a cycle: 5 s = 1.4 s into the second cycle, the sway at 1 s of 4 s.
    expect(frameAt(5_000).wobble).toBe(1);
    expect(frameAt(5_000).amplitude).toBeCloseTo(48 * Math.cos(((4_000 % 4_000) / 4_000) * 2 * Math.PI), 6);
    expect(frameAt(3_599).wobble).toBeCloseTo(0.45, 2);
    expect(frameAt(2_000, { ...DEFAULT_BOOT_LOGO_TWEAKS, oscillationPeriodMs: 0 }).amplitude).toBe(0);
    expect(logoFrame(timeline, DEFAULT_BOOT_LOGO_TWEAKS, 2_000, 2).amplitude).toBeCloseTo(2 * frameAt(2_000).amplitude, 9);
  });

  it('turns the logo through 380 degrees between 2.45 s and 3.6 s of each cycle', () => {
    const turn = (ms: number) => (frameAt(ms).rotation * 180) / Math.PI;
    expect(turn(3_599.999) - turn(2_450)).toBeCloseTo(380, 1);
    expect(turn(3_600 + 2_450)).toBeCloseTo(10, 6);
    expect(frameAt(0).scale).toBeCloseTo(0.18, 9);
  });
});

describe('boot logo time uniforms', () => {
  const HOUR = 3_600_000;
  const turns = (x: number) => x - Math.floor(x);

  it.each([0, 3_000, 2 * HOUR + 123, 30 * HOUR + 7])('at %s ms after the start every value stays small and the waves and hue are the same', (elapsed) => {
    for (const { tweaks } of [...BOOT_LOGO_PRESETS, { tweaks: { ...DEFAULT_BOOT_LOGO_TWEAKS, waveSpeed: 30, hueRotation: 1 } }]) {
      const values = bootLogoTimeUniforms(elapsed, elapsed + 5 * HOUR, tweaks);
      // 16-bit mediump floats end at 65,504 and lose whole units from 2,048 on.
      for (const value of Object.values(values)) expect(Math.abs(value)).toBeLessThan(2_048);
      const speed = tweaks.waveSpeed <= 0 ? 0 : 10 + 0.7 * tweaks.waveSpeed;
      expect(values.u_phaseY).toBeCloseTo(turns(elapsed * speed * 0.001), 6);
      expect(values.u_phaseX).toBeCloseTo(turns(elapsed * speed * 0.0008), 6);
      expect(values.u_phaseY2).toBeCloseTo(turns(elapsed * speed * 0.0007), 6);
      expect(values.u_huePhase).toBeCloseTo(turns(elapsed * 0.05 * tweaks.hueRotation), 6);
    }
  });

  it('leaves the time itself out of the shader', () => {
    expect(BOOT_LOGO_FRAGMENT_SOURCE).not.toMatch(/u_time|u_speed/);
  });
});
