// Colour helpers of the preset library: hex parsing, channel mixing and OKLCH chroma.

const SHORT_HEX = /^#([0-9a-f])([0-9a-f])([0-9a-f])$/i;
const LONG_HEX = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i;

export type Rgb = [number, number, number];

/** The channels of "#rgb" or "#rrggbb"; null for any other text. */
export function parseHex(colour: string): Rgb | null {
  const text = colour.trim();
  const long = LONG_HEX.exec(text);
  if (long) return [parseInt(long[1]!, 16), parseInt(long[2]!, 16), parseInt(long[3]!, 16)];
  const short = SHORT_HEX.exec(text);
  if (short) return [parseInt(short[1]! + short[1]!, 16), parseInt(short[2]! + short[2]!, 16), parseInt(short[3]! + short[3]!, 16)];
  return null;
}

export function toHex([r, g, b]: Rgb): string {
  const part = (value: number) => Math.min(255, Math.max(0, Math.round(value))).toString(16).padStart(2, '0');
  return `#${part(r)}${part(g)}${part(b)}`;
}

/**
 * mix(a, b, t): each channel round(a × (1 − t) + b × t), clamped to 0..255, t clamped to 0..1;
 * the answer is "#" and six lower-case hex digits. A colour that is not hex counts as black.
 */
export function mix(a: string, b: string, t: number): string {
  const weight = Number.isFinite(t) ? Math.min(1, Math.max(0, t)) : 0;
  const from = parseHex(a) ?? [0, 0, 0];
  const to = parseHex(b) ?? [0, 0, 0];
  return toHex([0, 1, 2].map((i) => from[i]! * (1 - weight) + to[i]! * weight) as Rgb);
}

/** "rgba(r, g, b, alpha)" of a hex colour. */
export function rgba(colour: string, alpha: number): string {
  const [r, g, b] = parseHex(colour) ?? [0, 0, 0];
  return `rgba(${r}, ${g}, ${b}, ${alpha})`;
}

function linear(channel: number): number {
  const c = channel / 255;
  return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
}

/** The chroma of a colour in OKLCH (0 for greys, about 0.3 at most for sRGB). */
export function oklchChroma(colour: string): number {
  const [r, g, b] = (parseHex(colour) ?? [0, 0, 0]).map(linear) as Rgb;
  const l = Math.cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
  const m = Math.cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
  const s = Math.cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
  const okA = 1.9779984951 * l - 2.428592205 * m + 0.4505937099 * s;
  const okB = 0.0259040371 * l + 0.7827717662 * m - 0.808675766 * s;
  return Math.hypot(okA, okB);
}
