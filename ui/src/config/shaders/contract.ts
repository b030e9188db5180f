// What every Shader Lab fragment shader is written against: GLSL ES 1.0, the
// five uniforms the postprocess pass feeds and three helper functions.

export const SHADER_LAB_UNIFORMS = ['u_composite', 'u_resolution', 'u_texel', 'u_time', 'u_strength'] as const;

export const SHADER_LAB_UNIFORM_LINE = 'Available uniforms: u_composite, u_resolution, u_texel, u_time, u_strength.';

/** The shared header every built-in preset starts with. */
export const SHADER_LAB_HEADER = `precision mediump float;

uniform sampler2D u_composite;
uniform vec2 u_resolution;
uniform vec2 u_texel;
uniform float u_time;
uniform float u_strength;

// Texture coordinates of this fragment, flipped so the terminal stays upright.
vec2 shaderLabUv() {
  return vec2(gl_FragCoord.x / u_resolution.x, 1.0 - gl_FragCoord.y / u_resolution.y);
}

vec4 sampleComposite(vec2 uv) {
  return texture2D(u_composite, clamp(uv, 0.0, 1.0));
}

float shaderLabLuma(vec3 color) {
  return dot(color, vec3(0.299, 0.587, 0.114));
}`;

/** A complete shader: the header followed by a body, trimmed. */
export function composeShaderLabSource(body: string): string {
  return `${SHADER_LAB_HEADER}\n\n${body.trim()}`.trim();
}

/** The vertex shader the postprocess pass draws its full-screen quad with. */
export const SHADER_LAB_VERTEX_SOURCE = `attribute vec2 a_pos;
void main() {
  gl_Position = vec4(a_pos, 0.0, 1.0);
}`;
