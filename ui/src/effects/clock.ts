// The time the effects animate by. Frame times are the page's clock (milliseconds since it
// loaded), plus an offset that tests set to stand for a page that has been open for hours.
// Shaders never get that time itself: mediump floats may end at 65,504 and lose whole units
// long before; they get where a wave is within its period.

let offsetMs = 0;

/** The effects' time for an animation frame's time stamp. */
export function effectsTime(frameTimeMs: number): number {
  return frameTimeMs + offsetMs;
}

/** Moves the effects' clock ahead of the page's (tests). */
export function setEffectsClockOffset(ms: number): void {
  offsetMs = Number.isFinite(ms) ? ms : 0;
}

/**
 * How far a wave moving `perMs` × `speed` periods a millisecond has come by `timeMs`, in
 * whole periods dropped (0 ≤ answer < 1): sin((y / period − answer) × 2π) is the wave of
 * sin((y / period − timeMs × speed × perMs) × 2π).
 */
export function waveCycles(timeMs: number, speed: number, perMs: number): number {
  const travelled = timeMs * speed * perMs;
  return Number.isFinite(travelled) ? travelled - Math.floor(travelled) : 0;
}
