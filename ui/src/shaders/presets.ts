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

export const SHADER_LAB_PRESETS: readonly ShaderLabPreset[] = [
  {
    id: 'thin-text',
    label: 'Thin Text',
    description: 'Erodes dense interior pixels so xterm output looks lighter and less heavy.',
    defaultStrength: 36,
    fragmentShaderSource: composeShaderLabSource(THIN_TEXT_BODY),
  },
];

export const DEFAULT_SHADER_LAB_PRESET: ShaderLabPreset = SHADER_LAB_PRESETS[0]!;

/** The preset of an id; the first preset for an unknown id. */
export function shaderLabPresetById(id: unknown): ShaderLabPreset {
  return SHADER_LAB_PRESETS.find((preset) => preset.id === id) ?? DEFAULT_SHADER_LAB_PRESET;
}
