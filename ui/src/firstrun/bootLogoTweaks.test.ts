import { describe, expect, it } from 'vitest';
import { BOOT_LOGO_PRESETS, BOOT_LOGO_TWEAK_RANGES, DEFAULT_BOOT_LOGO_TWEAKS, clampBootLogoTweak, clampBootLogoTweaks } from './bootLogoTweaks';

describe('boot logo presets', () => {
  it('are the four built-in ones, in order, with "Default" equal to the defaults', () => {
    expect(BOOT_LOGO_PRESETS.map((p) => p.label)).toEqual(['Default', 'Chromatic Tear', 'Rainbow Drift', 'Static Storm']);
    expect(BOOT_LOGO_PRESETS[0]!.tweaks).toEqual(DEFAULT_BOOT_LOGO_TWEAKS);
    expect(BOOT_LOGO_PRESETS[3]!.tweaks).toEqual({
      initialDelayMs: 400,
      oscillationPeriodMs: 1800,
      shiftRange: 60,
      wavePeriod: 36,
      waveSpeed: 28,
      hueRotation: 0.2,
      secondaryAmplitude: 0.8,
      glitchStrength: 0.9,
      scanlineDensity: 0.7,
      chromaticAberration: 0.4,
    });
  });

  it('lie inside the ranges the tweak panel offers', () => {
    for (const { tweaks } of BOOT_LOGO_PRESETS) expect(clampBootLogoTweaks(tweaks)).toEqual(tweaks);
    expect(BOOT_LOGO_TWEAK_RANGES.map((r) => r.label)).toEqual([
      'Initial Delay', 'Osc. Period', 'Shift Range', 'Wave Period', 'Wave Speed',
      'Hue Rotation', 'Secondary Drift', 'Glitch', 'Scanlines', 'Chroma Split',
    ]);
  });
});

describe('tweak clamps', () => {
  it.each([
    ['initialDelayMs', -50, 0],
    ['initialDelayMs', 9000, 3000],
    ['oscillationPeriodMs', 0, 500],
    ['oscillationPeriodMs', 8001, 8000],
    ['shiftRange', 81, 80],
    ['wavePeriod', 5, 20],
    ['wavePeriod', 250, 200],
    ['waveSpeed', 31, 30],
    ['hueRotation', 1.5, 1],
    ['glitchStrength', -0.1, 0],
    ['chromaticAberration', 0.37, 0.37],
    ['scanlineDensity', '0.5', 0.5],
    ['shiftRange', 'wide', 48],
    ['wavePeriod', Number.NaN, 90],
    ['waveSpeed', Number.POSITIVE_INFINITY, 13],
    ['initialDelayMs', null, 1000],
    ['oscillationPeriodMs', '', 4000],
  ] as const)('%s %j → %j', (key, value, expected) => {
    expect(clampBootLogoTweak(key, value)).toBe(expected);
  });

  it('fill a partial record with the defaults', () => {
    expect(clampBootLogoTweaks({ shiftRange: 500, glitchStrength: 0.25 })).toEqual({ ...DEFAULT_BOOT_LOGO_TWEAKS, shiftRange: 80, glitchStrength: 0.25 });
    expect(clampBootLogoTweaks(null)).toEqual(DEFAULT_BOOT_LOGO_TWEAKS);
  });
});
