// The boot logo's animation parameters, their built-in presets and the ranges the
// splash's tweak panel offers. The renderer reads the same record every frame.

export interface BootLogoTweaks {
  initialDelayMs: number;
  oscillationPeriodMs: number;
  /** Pixels (before the device pixel ratio). */
  shiftRange: number;
  /** Pixels (before the device pixel ratio). */
  wavePeriod: number;
  waveSpeed: number;
  hueRotation: number;
  secondaryAmplitude: number;
  glitchStrength: number;
  scanlineDensity: number;
  chromaticAberration: number;
}

export type BootLogoTweakKey = keyof BootLogoTweaks;

export interface BootLogoPreset {
  label: string;
  tweaks: BootLogoTweaks;
}

export interface BootLogoTweakRange {
  key: BootLogoTweakKey;
  label: string;
  min: number;
  max: number;
  step: number;
  /** Shown under the heading "New effects". */
  effect: boolean;
}

export const DEFAULT_BOOT_LOGO_TWEAKS: Readonly<BootLogoTweaks> = Object.freeze({
  initialDelayMs: 1000,
  oscillationPeriodMs: 4000,
  shiftRange: 48,
  wavePeriod: 90,
  waveSpeed: 13,
  hueRotation: 0,
  secondaryAmplitude: 0,
  glitchStrength: 0,
  scanlineDensity: 0,
  chromaticAberration: 0,
});

function preset(label: string, values: number[]): BootLogoPreset {
  const [initialDelayMs, oscillationPeriodMs, shiftRange, wavePeriod, waveSpeed, hueRotation, secondaryAmplitude, glitchStrength, scanlineDensity, chromaticAberration] =
    values as [number, number, number, number, number, number, number, number, number, number];
  return Object.freeze({
    label,
    tweaks: Object.freeze({
      initialDelayMs,
      oscillationPeriodMs,
      shiftRange,
      wavePeriod,
      waveSpeed,
      hueRotation,
      secondaryAmplitude,
      glitchStrength,
      scanlineDensity,
      chromaticAberration,
    }),
  });
}

export const BOOT_LOGO_PRESETS: readonly BootLogoPreset[] = Object.freeze([
  preset('Default', [1000, 4000, 48, 90, 13, 0, 0, 0, 0, 0]),
  preset('Chromatic Tear', [600, 3200, 64, 70, 22, 0, 0.4, 0.5, 0, 0.7]),
  preset('Rainbow Drift', [800, 5000, 40, 110, 14, 1, 0.6, 0, 0.3, 0.2]),
  preset('Static Storm', [400, 1800, 60, 36, 28, 0.2, 0.8, 0.9, 0.7, 0.4]),
]);

export const BOOT_LOGO_TWEAK_RANGES: readonly BootLogoTweakRange[] = Object.freeze([
  { key: 'initialDelayMs', label: 'Initial Delay', min: 0, max: 3000, step: 100, effect: false },
  { key: 'oscillationPeriodMs', label: 'Osc. Period', min: 500, max: 8000, step: 100, effect: false },
  { key: 'shiftRange', label: 'Shift Range', min: 0, max: 80, step: 1, effect: false },
  { key: 'wavePeriod', label: 'Wave Period', min: 20, max: 200, step: 1, effect: false },
  { key: 'waveSpeed', label: 'Wave Speed', min: 0, max: 30, step: 1, effect: false },
  { key: 'hueRotation', label: 'Hue Rotation', min: 0, max: 1, step: 0.01, effect: true },
  { key: 'secondaryAmplitude', label: 'Secondary Drift', min: 0, max: 1, step: 0.01, effect: true },
  { key: 'glitchStrength', label: 'Glitch', min: 0, max: 1, step: 0.01, effect: true },
  { key: 'scanlineDensity', label: 'Scanlines', min: 0, max: 1, step: 0.01, effect: true },
  { key: 'chromaticAberration', label: 'Chroma Split', min: 0, max: 1, step: 0.01, effect: true },
] satisfies BootLogoTweakRange[]);

/** One value brought into its slider's range; a value that is not a finite number gives the default. */
export function clampBootLogoTweak(key: BootLogoTweakKey, value: unknown): number {
  const range = BOOT_LOGO_TWEAK_RANGES.find((r) => r.key === key)!;
  const number = typeof value === 'number' ? value : typeof value === 'string' && value.trim() !== '' ? Number(value) : Number.NaN;
  if (!Number.isFinite(number)) return DEFAULT_BOOT_LOGO_TWEAKS[key];
  return Math.min(range.max, Math.max(range.min, number));
}

/** A full, in-range record from any partial one (missing keys take the defaults). */
export function clampBootLogoTweaks(values: Partial<Record<BootLogoTweakKey, unknown>> | null | undefined): BootLogoTweaks {
  const out = { ...DEFAULT_BOOT_LOGO_TWEAKS };
  for (const { key } of BOOT_LOGO_TWEAK_RANGES) {
    if (values && values[key] !== undefined) out[key] = clampBootLogoTweak(key, values[key]);
  }
  return out;
}
