// The one WebGL program builder every effect uses: a full-viewport quad (two triangles)
// fed through the attribute `a_pos` at location 0, and a fragment shader of the caller.
// Failures come back as one readable text naming the program's user (its label).

export const POSITION_ATTRIBUTE = 'a_pos';

import { SHADER_LAB_VERTEX_SOURCE } from '../config/shaders/contract';

export const QUAD_VERTEX_SOURCE = SHADER_LAB_VERTEX_SOURCE;

const QUAD = [-1, -1, 1, -1, -1, 1, -1, 1, 1, -1, 1, 1];

/** Context attributes of every effect canvas. */
export const EFFECT_CONTEXT_ATTRIBUTES: WebGLContextAttributes = {
  alpha: true,
  premultipliedAlpha: false,
  antialias: false,
  depth: false,
  stencil: false,
  preserveDrawingBuffer: false,
};

export interface BuiltProgram {
  gl: WebGLRenderingContext;
  program: WebGLProgram;
  buffer: WebGLBuffer;
  position: 0;
  uniforms: Record<string, WebGLUniformLocation | null>;
}

export type BuildResult = { ok: true; built: BuiltProgram } | { ok: false; error: string };

export function compileShader(gl: WebGLRenderingContext, type: number, source: string, label: string, kind: 'vertex' | 'fragment') {
  const shader = gl.createShader(type);
  if (!shader) return { error: `${label} ${kind} shader could not be created.` };
  gl.shaderSource(shader, source);
  gl.compileShader(shader);
  if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS)) {
    const log = (gl.getShaderInfoLog(shader) ?? '').trim();
    gl.deleteShader(shader);
    return { error: log || `${label} ${kind} shader compile error.` };
  }
  return { shader };
}

export function buildProgram(
  gl: WebGLRenderingContext,
  fragmentSource: string,
  uniformNames: readonly string[],
  label: string,
): BuildResult {
  const vertex = compileShader(gl, gl.VERTEX_SHADER, QUAD_VERTEX_SOURCE, label, 'vertex');
  if (!vertex.shader) return { ok: false, error: vertex.error! };
  const fragment = compileShader(gl, gl.FRAGMENT_SHADER, fragmentSource, label, 'fragment');
  if (!fragment.shader) {
    gl.deleteShader(vertex.shader);
    return { ok: false, error: fragment.error! };
  }
  const program = gl.createProgram();
  if (!program) {
    gl.deleteShader(vertex.shader);
    gl.deleteShader(fragment.shader);
    return { ok: false, error: `${label} program could not be created.` };
  }
  gl.attachShader(program, vertex.shader);
  gl.attachShader(program, fragment.shader);
  gl.bindAttribLocation(program, 0, POSITION_ATTRIBUTE);
  gl.linkProgram(program);
  gl.deleteShader(vertex.shader);
  gl.deleteShader(fragment.shader);
  if (!gl.getProgramParameter(program, gl.LINK_STATUS)) {
    const log = (gl.getProgramInfoLog(program) ?? '').trim();
    gl.deleteProgram(program);
    return { ok: false, error: log || `${label} program link error.` };
  }
  const buffer = gl.createBuffer();
  if (!buffer) {
    gl.deleteProgram(program);
    return { ok: false, error: `${label} buffer could not be created.` };
  }
  gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
  gl.bufferData(gl.ARRAY_BUFFER, new Float32Array(QUAD), gl.STATIC_DRAW);
  const uniforms: Record<string, WebGLUniformLocation | null> = {};
  for (const name of uniformNames) uniforms[name] = gl.getUniformLocation(program, name);
  return { ok: true, built: { gl, program, buffer, position: 0, uniforms } };
}

/** Builds, or logs "{label} program error:" with the reason and answers null. */
export function buildProgramOrLog(
  gl: WebGLRenderingContext,
  fragmentSource: string,
  uniformNames: readonly string[],
  label: string,
): BuiltProgram | null {
  const result = buildProgram(gl, fragmentSource, uniformNames, label);
  if (result.ok) return result.built;
  console.error(`${label} program error:`, result.error);
  return null;
}

export function prepareDraw(built: BuiltProgram): void {
  const { gl } = built;
  gl.useProgram(built.program);
  gl.disable(gl.DEPTH_TEST);
  gl.disable(gl.BLEND);
  gl.clearColor(0, 0, 0, 0);
  gl.clear(gl.COLOR_BUFFER_BIT);
  gl.bindBuffer(gl.ARRAY_BUFFER, built.buffer);
  gl.enableVertexAttribArray(0);
  gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
}

export function drawQuad(built: BuiltProgram): void {
  built.gl.drawArrays(built.gl.TRIANGLES, 0, 6);
}

export function disposeProgram(built: BuiltProgram | null): void {
  if (!built) return;
  built.gl.deleteBuffer(built.buffer);
  built.gl.deleteProgram(built.program);
}

/** Gives a context back to the browser at once instead of waiting for the collector. */
export function releaseContext(gl: WebGLRenderingContext | null): void {
  try {
    gl?.getExtension('WEBGL_lose_context')?.loseContext();
  } catch {
    // Already lost.
  }
}

export function createEffectContext(canvas: HTMLCanvasElement, attributes = EFFECT_CONTEXT_ATTRIBUTES): WebGLRenderingContext | null {
  try {
    return canvas.getContext('webgl', attributes) as WebGLRenderingContext | null;
  } catch {
    return null;
  }
}

export interface ValidationResult {
  valid: boolean;
  error: string;
}

// One hidden context per page serves every validation: a fresh context per keystroke
// would make the engine drop the oldest one, which may be a terminal's.
let validationContext: WebGLRenderingContext | null = null;

export function resetValidationContext(): void {
  validationContext = null;
}

export function validateFragmentShader(
  source: string,
  uniformNames: readonly string[],
  label: string,
  doc: Document | null = typeof document === 'undefined' ? null : document,
): ValidationResult {
  if (!doc) return { valid: false, error: 'Shader validation is unavailable outside the browser runtime.' };
  if (!validationContext || validationContext.isContextLost()) {
    validationContext = createEffectContext(doc.createElement('canvas'));
  }
  const gl = validationContext;
  if (!gl) return { valid: false, error: 'WebGL is unavailable, so Harrowmint cannot validate this shader.' };
  const result = buildProgram(gl, source, uniformNames, label);
  if (!result.ok) return { valid: false, error: result.error };
  disposeProgram(result.built);
  return { valid: true, error: '' };
}
