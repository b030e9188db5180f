// Built-in Shader Lab presets. The first one is what a fresh configuration uses.

import { composeShaderLabSource } from './contract';

export interface ShaderLabPreset {
  id: string;
  label: string;
  description: string;
  defaultStrength: number;
  fragmentShaderSource: string;
}

// Lowers the alpha of pixels whose four neighbours are mostly covered, so the
// inside of heavy strokes thins out while edges and fine glyphs stay intact.
const THIN_TEXT_BODY = `
void main() {
  vec2 uv = shaderLabUv();
  vec4 color = sampleComposite(uv);
  float neighbourAlpha = 0.25 * (
    sampleComposite(uv + vec2(u_texel.x, 0.0)).a +
    sampleComposite(uv - vec2(u_texel.x, 0.0)).a +
    sampleComposite(uv + vec2(0.0, u_texel.y)).a +
    sampleComposite(uv - vec2(0.0, u_texel.y)).a
  );
  float erosion = smoothstep(0.28, 0.95, neighbourAlpha) * u_strength * 0.7;
  gl_FragColor = vec4(color.rgb, clamp(color.a - erosion, 0.0, 1.0));
}`;

const CHROMATIC_GHOST_BODY = `
void main() {
  vec2 uv = shaderLabUv();
  float offset = u_texel.x * (1.0 + 2.5 * u_strength);
  vec4 base = sampleComposite(uv);
  vec4 right = sampleComposite(uv + vec2(offset, 0.0));
  vec4 left = sampleComposite(uv - vec2(offset, 0.0));
  gl_FragColor = vec4(right.r, base.g, left.b, max(base.a, max(right.a, left.a)));
}`;

const RETRO_CRT_BODY = `
void main() {
  vec2 centred = shaderLabUv() * 2.0 - 1.0;
  float warp = 0.32 + 0.38 * u_strength;
  centred *= 1.0 + warp * 0.25 * dot(centred, centred);
  vec2 tube = centred * 0.5 + 0.5;
  if (tube.x < 0.0 || tube.x > 1.0 || tube.y < 0.0 || tube.y > 1.0) {
    gl_FragColor = vec4(0.0);
    return;
  }
  vec4 color = sampleComposite(tube);
  float scanline = 1.0 - (0.10 + 0.12 * u_strength) * (0.5 + 0.5 * sin(gl_FragCoord.y * 1.65));
  float edge = 16.0 * tube.x * (1.0 - tube.x) * tube.y * (1.0 - tube.y);
  float vignette = pow(clamp(edge, 0.0, 1.0), 0.1 * (1.1 + 0.65 * u_strength));
  gl_FragColor = vec4(color.rgb * scanline * vignette, color.a);
}`;

const SHADOW_MASK_BODY = `
void main() {
  vec4 color = sampleComposite(shaderLabUv());
  float phase = mod(floor(gl_FragCoord.x) + 2.0 * floor(gl_FragCoord.y), 3.0);
  vec3 mask = vec3(0.82);
  if (phase < 0.5) mask.r = 1.0;
  else if (phase < 1.5) mask.g = 1.0;
  else mask.b = 1.0;
  vec3 shaded = color.rgb * mix(vec3(1.0), mask, 0.28 + 0.28 * u_strength);
  float scanline = 1.0 - 0.05 * (0.5 + 0.5 * sin(gl_FragCoord.y * 3.14159));
  gl_FragColor = vec4(shaded * scanline, color.a);
}`;

const BLOOM_HALO_BODY = `
void main() {
  vec2 uv = shaderLabUv();
  vec4 color = sampleComposite(uv);
  vec2 radius = u_texel * (2.0 + 5.0 * u_strength);
  vec2 diagonal = radius * 0.7071;
  vec4 sum = sampleComposite(uv + vec2(radius.x, 0.0)) + sampleComposite(uv - vec2(radius.x, 0.0))
    + sampleComposite(uv + vec2(0.0, radius.y)) + sampleComposite(uv - vec2(0.0, radius.y))
    + sampleComposite(uv + diagonal) + sampleComposite(uv - diagonal)
    + sampleComposite(uv + vec2(diagonal.x, -diagonal.y)) + sampleComposite(uv + vec2(-diagonal.x, diagonal.y));
  vec4 average = sum / 8.0;
  float weight = smoothstep(0.18, 0.85, shaderLabLuma(average.rgb)) * (0.22 + 0.48 * u_strength);
  vec3 excess = max(average.rgb - 0.9 * color.rgb, 0.0);
  gl_FragColor = vec4(clamp(color.rgb + excess * weight, 0.0, 1.0), max(color.a, average.a * weight));
}`;

const AMBER_PHOSPHOR_BODY = `
void main() {
  vec2 uv = shaderLabUv();
  vec4 color = sampleComposite(uv);
  vec4 trail1 = sampleComposite(uv - vec2(2.0 * u_texel.x, 0.0));
  vec4 trail2 = sampleComposite(uv - vec2(4.0 * u_texel.x, 0.0));
  float glow = max(shaderLabLuma(color.rgb), max(shaderLabLuma(trail1.rgb) * 0.55, shaderLabLuma(trail2.rgb) * 0.3));
  vec3 amber = mix(vec3(0.08, 0.03, 0.0), vec3(1.0, 0.69, 0.23), glow);
  amber = mix(amber, vec3(1.0, 0.92, 0.7), smoothstep(0.75, 1.0, glow));
  vec3 rgb = mix(color.rgb, amber, 0.52 + 0.25 * u_strength);
  rgb *= 1.0 - 0.06 * (0.5 + 0.5 * sin(gl_FragCoord.y * 3.14159));
  gl_FragColor = vec4(rgb, max(color.a, max(trail1.a * 0.55, trail2.a * 0.3)));
}`;

const SIGNAL_DITHER_BODY = `
float ditherHash(vec2 p) {
  return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453);
}

void main() {
  vec4 color = sampleComposite(shaderLabUv());
  float steps = 2.0 + floor(3.0 * u_strength);
  float threshold = ditherHash(floor(gl_FragCoord.xy)) - 0.5;
  vec3 quantised = clamp(floor(color.rgb * steps + 0.5 + threshold * 0.9), 0.0, steps) / steps;
  gl_FragColor = vec4(quantised, color.a);
}`;

const NEGATIVE_BODY = `
void main() {
  vec4 color = sampleComposite(shaderLabUv());
  gl_FragColor = vec4(mix(1.0 - color.rgb, color.rgb, 0.08 * u_strength), color.a);
}`;

const WATER_RIPPLE_BODY = `
void main() {
  vec2 uv = shaderLabUv();
  vec2 amplitude = u_texel * (2.0 + 16.0 * u_strength);
  vec2 offset = vec2(sin(uv.y * 24.0 + u_time * 2.2), cos(uv.x * 20.0 + u_time * 1.7)) * amplitude;
  vec4 color = sampleComposite(uv + offset);
  float shimmer = 0.5 + 0.5 * sin((uv.x + uv.y) * 30.0 + u_time * 3.0);
  vec3 cool = color.rgb * vec3(0.82, 0.95, 1.12) + vec3(0.0, 0.02, 0.05) * shimmer;
  gl_FragColor = vec4(clamp(mix(color.rgb, cool, 0.35 + 0.3 * u_strength), 0.0, 1.0), color.a);
}`;

const NIGHT_SPOTLIGHT_BODY = `
void main() {
  vec2 uv = shaderLabUv();
  vec4 color = sampleComposite(uv);
  vec2 centre = vec2(0.72 + 0.08 * sin(u_time * 0.35), 0.22 + 0.06 * cos(u_time * 0.27));
  float aspect = u_resolution.x / max(u_resolution.y, 1.0);
  float light = 1.0 - smoothstep(0.0, 0.6, length((uv - centre) * vec2(aspect, 1.0)));
  float darkness = 1.0 - smoothstep(0.0, 0.5, shaderLabLuma(color.rgb));
  float lift = light * darkness * (0.35 + 0.7 * u_strength);
  gl_FragColor = vec4(clamp(color.rgb + vec3(0.18, 0.3, 0.55) * lift, 0.0, 1.0), max(color.a, lift * 0.6));
}`;

const SOFT_TFT_BODY = `
void main() {
  vec4 color = sampleComposite(shaderLabUv());
  float cell = 2.0 + 4.0 * u_strength;
  vec2 inCell = mod(floor(gl_FragCoord.xy), cell);
  float grid = (inCell.x < 1.0 || inCell.y < 1.0) ? 0.72 : 1.0;
  float column = mod(floor(gl_FragCoord.x / cell), 2.0);
  vec3 tint = column < 0.5 ? vec3(1.0, 0.97, 0.94) : vec3(0.94, 0.97, 1.0);
  gl_FragColor = vec4(color.rgb * grid * tint, color.a);
}`;

const TWITCH_SPLIT_BODY = `
float twitchHash(float n) {
  return fract(sin(n * 91.3458) * 47453.5453);
}

void main() {
  vec2 uv = shaderLabUv();
  float jitter = twitchHash(floor(u_time * 12.0));
  float offset = u_texel.x * (1.0 + 6.0 * u_strength + 3.0 * jitter);
  vec4 base = sampleComposite(uv);
  vec4 red = sampleComposite(uv + vec2(offset, 0.0));
  vec4 blue = sampleComposite(uv - vec2(offset, 0.0));
  float glow = 0.5 * (shaderLabLuma(sampleComposite(uv + vec2(0.0, 3.0 * u_texel.y)).rgb)
    + shaderLabLuma(sampleComposite(uv - vec2(0.0, 3.0 * u_texel.y)).rgb));
  vec3 rgb = vec3(red.r, base.g, blue.b) + glow * 0.08;
  gl_FragColor = vec4(clamp(rgb, 0.0, 1.0), max(base.a, max(red.a, blue.a)));
}`;

const PASSTHROUGH_BODY = `
void main() {
  gl_FragColor = sampleComposite(shaderLabUv());
}`;

const AQUARIUM_BODY = `
void main() {
  vec2 uv = shaderLabUv();
  float waterline = 0.5 + 0.015 * sin(uv.x * 12.0 + u_time * 1.4);
  float underwater = step(waterline, uv.y);
  vec2 wobble = vec2(sin(uv.y * 9.0 + u_time * 0.9) * 0.01 * u_strength,
    cos(uv.x * 7.0 + u_time * 0.6) * 0.02 * u_strength) * underwater;
  vec4 color = sampleComposite(uv + wobble);
  float band = 0.5 + 0.5 * sin(uv.y * 14.0 - u_time * 1.3 + sin(uv.x * 5.0 + u_time) * 0.8);
  vec3 water = color.rgb * vec3(0.85, 0.97, 1.08) * (1.0 + 0.1 * u_strength * band);
  gl_FragColor = vec4(clamp(mix(color.rgb, water, underwater), 0.0, 1.0), color.a);
}`;

const INTERLACED_CRT_BODY = `
void main() {
  vec2 uv = shaderLabUv();
  float row = floor(gl_FragCoord.y);
  float shift = sin(row * 0.37 + u_time * 6.0) * 0.01 * u_strength;
  vec4 color = sampleComposite(uv + vec2(shift, 0.0));
  float interlace = mod(row + floor(u_time * 30.0), 2.0) < 1.0 ? 0.8 : 1.0;
  float scanline = 0.85 + 0.15 * sin(gl_FragCoord.y * 1.2 + u_time * 8.0);
  gl_FragColor = vec4(color.rgb * scanline * interlace, color.a);
}`;

const SPIRAL_TWIST_BODY = `
void main() {
  vec2 offset = shaderLabUv() - 0.5;
  float radius = length(offset);
  float angle = (1.5 * u_time + radius * mix(5.0, 15.0, u_strength)) * (1.0 - smoothstep(0.0, 0.5, radius));
  float c = cos(angle);
  float s = sin(angle);
  vec2 twisted = vec2(c * offset.x - s * offset.y, s * offset.x + c * offset.y) * (1.0 - 0.5 * u_strength);
  gl_FragColor = sampleComposite(twisted + 0.5);
}`;

const TOO_MUCH_ACID_BODY = `
void main() {
  vec2 uv = shaderLabUv();
  vec4 base = sampleComposite(uv);
  vec4 displaced = sampleComposite(uv + vec2(0.0, u_strength * 0.05 * sin(0.5 * u_time)));
  gl_FragColor = mix(base, max(base, displaced), u_strength);
}`;

// In menu order.
export const SHADER_LAB_PRESETS: readonly ShaderLabPreset[] = [
  {
    id: 'thin-text',
    label: 'Thin Text',
    description: 'Erodes dense interior pixels so xterm output looks lighter and less heavy.',
    defaultStrength: 36,
    fragmentShaderSource: composeShaderLabSource(THIN_TEXT_BODY),
  },
  {
    id: 'chromatic-ghost',
    label: 'Chromatic Ghost',
    description: 'Offsets color channels horizontally for a light analog fringe effect.',
    defaultStrength: 24,
    fragmentShaderSource: composeShaderLabSource(CHROMATIC_GHOST_BODY),
  },
  {
    id: 'retro-crt',
    label: 'Retro CRT',
    description: 'Curves the screen, darkens scanlines, and adds a tube-like vignette.',
    defaultStrength: 38,
    fragmentShaderSource: composeShaderLabSource(RETRO_CRT_BODY),
  },
  {
    id: 'shadow-mask',
    label: 'Shadow Mask',
    description: 'Simulates phosphor triads with a repeating RGB shadow-mask pattern.',
    defaultStrength: 42,
    fragmentShaderSource: composeShaderLabSource(SHADOW_MASK_BODY),
  },
  {
    id: 'bloom-halo',
    label: 'Bloom Halo',
    description: 'Adds a soft bright-text halo around luminous terminal content.',
    defaultStrength: 34,
    fragmentShaderSource: composeShaderLabSource(BLOOM_HALO_BODY),
  },
  {
    id: 'amber-phosphor',
    label: 'Amber Phosphor',
    description: 'Pushes the composite toward a warm amber monitor glow with slight persistence.',
    defaultStrength: 48,
    fragmentShaderSource: composeShaderLabSource(AMBER_PHOSPHOR_BODY),
  },
  {
    id: 'signal-dither',
    label: 'Signal Dither',
    description: 'Quantizes the image with gentle noise dithering for a low-fi display feel.',
    defaultStrength: 32,
    fragmentShaderSource: composeShaderLabSource(SIGNAL_DITHER_BODY),
  },
  {
    id: 'negative',
    label: 'Negative',
    description: 'Inverts the terminal texture for a stark darkroom or inspection look.',
    defaultStrength: 0,
    fragmentShaderSource: composeShaderLabSource(NEGATIVE_BODY),
  },
  {
    id: 'water-ripple',
    label: 'Water Ripple',
    description: 'Applies animated wave distortion and cool shimmer across the terminal.',
    defaultStrength: 30,
    fragmentShaderSource: composeShaderLabSource(WATER_RIPPLE_BODY),
  },
  {
    id: 'night-spotlight',
    label: 'Night Spotlight',
    description: 'Lifts darker parts of the composite with a cool moving spotlight.',
    defaultStrength: 44,
    fragmentShaderSource: composeShaderLabSource(NIGHT_SPOTLIGHT_BODY),
  },
  {
    id: 'soft-tft',
    label: 'Soft TFT',
    description: 'Uses a fine grille and row gating to mimic a soft TFT pixel grid.',
    defaultStrength: 26,
    fragmentShaderSource: composeShaderLabSource(SOFT_TFT_BODY),
  },
  {
    id: 'twitch-split',
    label: 'Twitch Split',
    description: 'Time-varying RGB split with a faint glow, inspired by glitchy analog capture.',
    defaultStrength: 28,
    fragmentShaderSource: composeShaderLabSource(TWITCH_SPLIT_BODY),
  },
  {
    id: 'passthrough',
    label: 'Passthrough',
    description: 'Minimal template that simply displays the captured terminal texture.',
    defaultStrength: 0,
    fragmentShaderSource: composeShaderLabSource(PASSTHROUGH_BODY),
  },
  {
    id: 'aquarium-view-bold',
    label: 'Aquarium View (Bold)',
    description: 'View the terminal through a half-filled aquarium with moving water effects — bold, stylized variant.',
    defaultStrength: 70,
    fragmentShaderSource: composeShaderLabSource(AQUARIUM_BODY),
  },
  {
    id: 'bold-interlaced-crt-bold',
    label: 'Bold Interlaced CRT',
    description: 'A stylized interlaced CRT effect with bold scanlines and distorted geometry.',
    defaultStrength: 75,
    fragmentShaderSource: composeShaderLabSource(INTERLACED_CRT_BODY),
  },
  {
    id: 'spiral-twist-balanced',
    label: 'Spiral Twist (Balanced)',
    description: 'A balanced swirling effect that twists the screen into a spiral pattern — adds visible character without overwhelming text.',
    defaultStrength: 50,
    fragmentShaderSource: composeShaderLabSource(SPIRAL_TWIST_BODY),
  },
  {
    id: 'too-much-acid',
    label: 'Too Much Acid',
    description: 'Bold, stylized effect that creates dramatic trails when scrolling or moving content.',
    defaultStrength: 75,
    fragmentShaderSource: composeShaderLabSource(TOO_MUCH_ACID_BODY),
  },
];

export const DEFAULT_SHADER_LAB_PRESET: ShaderLabPreset = SHADER_LAB_PRESETS[0]!;

/** The preset of an id; the first preset for an unknown id. */
export function shaderLabPresetById(id: unknown): ShaderLabPreset {
  return SHADER_LAB_PRESETS.find((preset) => preset.id === id) ?? DEFAULT_SHADER_LAB_PRESET;
}
