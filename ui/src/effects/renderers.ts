// The postprocess renderers of a pane: HSync on the GPU, HSync on the 2-D canvas, and
// Shader Lab. Each captures the screen into a composite (only when the emulator
// renders) and draws an output frame from that cached composite on every animation frame.

import { SHADER_LAB_UNIFORMS } from '../config/shaders/contract';
import { CompositeCapture } from '../terminal/capture';
import { waveCycles } from './clock';
import {
  buildProgram,
  buildProgramOrLog,
  createEffectContext,
  EFFECT_CONTEXT_ATTRIBUTES,
  disposeProgram,
  drawQuad,
  prepareDraw,
  releaseContext,
  type BuiltProgram,
} from './webglProgram';

export type RendererType = 'gpu' | 'cpu';

export interface PostprocessDebugInfo {
  compositeWidth: number;
  compositeHeight: number;
  sourceLayerCount: number;
  hasCache: boolean;
  lastCaptureAt: number;
  rendererType: RendererType;
}

export interface HSyncParameters {
  shiftRange: number;
  wavePeriod: number;
  speed: number;
}

export interface ShaderLabParameters {
  strength: number;
}

export interface PostprocessRenderer<P = unknown> {
  captureComposite(sourceCanvases: readonly HTMLCanvasElement[], hostWidth: number, hostHeight: number): boolean;
  renderFromCache(parameters: P, frameTime: number): boolean;
  copyCompositeTo(canvas: HTMLCanvasElement): boolean;
  getDebugInfo(): PostprocessDebugInfo;
  clear(): void;
  dispose(): void;
}

/** 0 stops the wave; otherwise the slider's 0..100 maps onto 10..80. */
export function mapHSyncSpeed(speed: number): number {
  return speed <= 0 ? 0 : 10 + 0.7 * speed;
}

/** The slider values in device pixels of the composite. */
export function scaleHSync(parameters: HSyncParameters, composite: { width: number; height: number }, css: { width: number; height: number }) {
  const scaleX = css.width > 0 ? composite.width / css.width : 1;
  const scaleY = css.height > 0 ? composite.height / css.height : 1;
  return {
    shiftRange: Math.max(0, parameters.shiftRange * scaleX),
    wavePeriod: Math.max(8, parameters.wavePeriod * scaleY),
    speed: mapHSyncSpeed(parameters.speed),
  };
}

/** The CPU renderer's shift of output row `y` (device pixels). */
export function hsyncCpuShift(y: number, timeMs: number, scaled: { shiftRange: number; wavePeriod: number; speed: number }): number {
  const phase = ((y - timeMs * 0.001 * scaled.speed) / scaled.wavePeriod) * Math.PI * 2;
  return Math.sin(phase) * scaled.shiftRange;
}

export const HSYNC_UNIFORMS = ['u_composite', 'u_resolution', 'u_phase', 'u_shiftRange', 'u_wavePeriod'] as const;

/**
 * The HSync program's per-frame values besides the composite and its size. The wave's
 * travel goes in as its phase within one period, never as the time: no value in the shader
 * grows with the page's age.
 */
export function hsyncUniforms(parameters: HSyncParameters, composite: { width: number; height: number }, css: { width: number; height: number }, timeMs: number) {
  const scaled = scaleHSync(parameters, composite, css);
  return { u_phase: waveCycles(timeMs, scaled.speed, 0.001), u_shiftRange: scaled.shiftRange, u_wavePeriod: scaled.wavePeriod };
}

export const HSYNC_FRAGMENT_SOURCE = `precision mediump float;
uniform sampler2D u_composite;
uniform vec2 u_resolution;
uniform float u_phase;
uniform float u_shiftRange;
uniform float u_wavePeriod;

void main() {
  float canvasY = u_resolution.y - gl_FragCoord.y;
  float phase = (canvasY / u_wavePeriod - u_phase) * 6.28318530718;
  float shift = sin(phase) * u_shiftRange;
  float u = (gl_FragCoord.x - shift) / u_resolution.x;
  float v = 1.0 - gl_FragCoord.y / u_resolution.y;
  if (u < 0.0 || u > 1.0) {
    gl_FragColor = vec4(0.0);
  } else {
    gl_FragColor = texture2D(u_composite, vec2(u, v));
  }
}`;

abstract class BaseRenderer<P> implements PostprocessRenderer<P> {
  protected readonly capture: CompositeCapture;

  constructor(
    protected readonly output: HTMLCanvasElement,
    protected readonly type: RendererType,
  ) {
    this.capture = new CompositeCapture(output.ownerDocument);
  }

  captureComposite(sourceCanvases: readonly HTMLCanvasElement[], hostWidth: number, hostHeight: number): boolean {
    if (sourceCanvases.length === 0 || !(hostWidth > 0) || !(hostHeight > 0)) return false;
    if (!this.capture.capture(sourceCanvases, this.output.parentElement)) return false;
    this.uploaded();
    return true;
  }

  /** Called after each capture (GPU renderers upload the composite). */
  protected uploaded(): void {}

  renderFromCache(parameters: P, frameTime: number): boolean {
    if (!this.capture.state.hasCache) return false;
    this.capture.sizeOutput(this.output);
    const context = this.output.getContext('2d');
    if (!context) return false;
    return this.draw(context, parameters, frameTime);
  }

  protected abstract draw(context: CanvasRenderingContext2D, parameters: P, frameTime: number): boolean;

  copyCompositeTo(canvas: HTMLCanvasElement): boolean {
    return this.capture.copyTo(canvas);
  }

  getDebugInfo(): PostprocessDebugInfo {
    const state = this.capture.state;
    return {
      compositeWidth: this.capture.width,
      compositeHeight: this.capture.height,
      sourceLayerCount: state.layerCount,
      hasCache: state.hasCache,
      lastCaptureAt: state.lastCaptureAt,
      rendererType: this.type,
    };
  }

  clear(): void {
    const context = this.output.getContext('2d');
    context?.clearRect(0, 0, this.output.width, this.output.height);
  }

  dispose(): void {
    this.capture.clear();
  }

  protected css() {
    return { width: this.capture.state.cssWidth, height: this.capture.state.cssHeight };
  }
}

/** A WebGL program over an off-screen canvas, fed the composite as texture unit 0. */
class GlSurface {
  readonly canvas: HTMLCanvasElement;
  readonly gl: WebGLRenderingContext;
  readonly program: BuiltProgram;
  readonly texture: WebGLTexture;
  /** The composite goes up, and the output comes back, with premultiplied alpha. */
  readonly premultiplied: boolean;

  private constructor(canvas: HTMLCanvasElement, gl: WebGLRenderingContext, program: BuiltProgram, texture: WebGLTexture, premultiplied: boolean) {
    this.canvas = canvas;
    this.gl = gl;
    this.program = program;
    this.texture = texture;
    this.premultiplied = premultiplied;
  }

  static create(
    doc: Document,
    source: string,
    uniforms: readonly string[],
    label: string,
    logErrors: boolean,
    premultiplied = false,
  ): { surface: GlSurface } | { error: string; stage: 'context' | 'program' | 'texture' } {
    const canvas = doc.createElement('canvas');
    const gl = createEffectContext(canvas, premultiplied ? { ...EFFECT_CONTEXT_ATTRIBUTES, premultipliedAlpha: true } : EFFECT_CONTEXT_ATTRIBUTES);
    if (!gl) return { error: 'no-context', stage: 'context' };
    let program: BuiltProgram | null;
    if (logErrors) {
      program = buildProgramOrLog(gl, source, uniforms, label);
      if (!program) {
        releaseContext(gl);
        return { error: `${label} program error`, stage: 'program' };
      }
    } else {
      const result = buildProgram(gl, source, uniforms, label);
      if (!result.ok) {
        releaseContext(gl);
        return { error: result.error, stage: 'program' };
      }
      program = result.built;
    }
    const texture = gl.createTexture();
    if (!texture) {
      disposeProgram(program);
      releaseContext(gl);
      return { error: 'no-texture', stage: 'texture' };
    }
    gl.bindTexture(gl.TEXTURE_2D, texture);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    return { surface: new GlSurface(canvas, gl, program, texture, premultiplied) };
  }

  upload(composite: HTMLCanvasElement): void {
    const gl = this.gl;
    gl.activeTexture(gl.TEXTURE0);
    gl.bindTexture(gl.TEXTURE_2D, this.texture);
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, this.premultiplied);
    gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
    gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, composite);
  }

  begin(width: number, height: number): void {
    if (this.canvas.width !== width || this.canvas.height !== height) {
      this.canvas.width = width;
      this.canvas.height = height;
    }
    this.gl.viewport(0, 0, width, height);
    prepareDraw(this.program);
    this.gl.activeTexture(this.gl.TEXTURE0);
    this.gl.bindTexture(this.gl.TEXTURE_2D, this.texture);
  }

  uniform(name: string): WebGLUniformLocation | null {
    return this.program.uniforms[name] ?? null;
  }

  finish(context: CanvasRenderingContext2D, width: number, height: number): void {
    drawQuad(this.program);
    context.clearRect(0, 0, width, height);
    context.drawImage(this.canvas, 0, 0, width, height);
  }

  dispose(): void {
    try {
      this.gl.deleteTexture(this.texture);
      disposeProgram(this.program);
    } finally {
      releaseContext(this.gl);
    }
  }
}

/** A renderer drawing the composite through a WebGL program, then onto the output canvas. */
abstract class GlRenderer<P> extends BaseRenderer<P> {
  constructor(output: HTMLCanvasElement, protected readonly surface: GlSurface) {
    super(output, 'gpu');
  }

  protected override uploaded(): void {
    this.surface.upload(this.capture.canvas);
  }

  protected abstract setUniforms(gl: WebGLRenderingContext, width: number, height: number, parameters: P, frameTime: number): void;

  protected draw(context: CanvasRenderingContext2D, parameters: P, frameTime: number): boolean {
    const width = Math.max(1, this.capture.width);
    const height = Math.max(1, this.capture.height);
    this.surface.begin(width, height);
    this.surface.gl.uniform1i(this.surface.uniform('u_composite'), 0);
    this.surface.gl.uniform2f(this.surface.uniform('u_resolution'), width, height);
    this.setUniforms(this.surface.gl, width, height, parameters, frameTime);
    this.surface.finish(context, width, height);
    return true;
  }

  override dispose(): void {
    super.dispose();
    this.surface.dispose();
  }
}

class HSyncGpuRenderer extends GlRenderer<HSyncParameters> {
  protected setUniforms(gl: WebGLRenderingContext, width: number, height: number, parameters: HSyncParameters, frameTime: number): void {
    const values = hsyncUniforms(parameters, { width, height }, this.css(), frameTime);
    for (const [name, value] of Object.entries(values)) gl.uniform1f(this.surface.uniform(name), value);
  }
}

class HSyncCpuRenderer extends BaseRenderer<HSyncParameters> {
  constructor(output: HTMLCanvasElement) {
    super(output, 'cpu');
  }

  protected draw(context: CanvasRenderingContext2D, parameters: HSyncParameters, frameTime: number): boolean {
    const width = Math.max(1, this.capture.width);
    const height = Math.max(1, this.capture.height);
    const scaled = scaleHSync(parameters, { width, height }, this.css());
    context.clearRect(0, 0, this.output.width, this.output.height);
    const outWidth = this.output.width;
    for (let y = 0; y < height; y += 1) {
      const shift = hsyncCpuShift(y, frameTime, scaled);
      context.drawImage(this.capture.canvas, 0, y, width, 1, shift, y, outWidth, 1);
    }
    return true;
  }
}

class ShaderLabRenderer extends GlRenderer<ShaderLabParameters> {
  protected setUniforms(gl: WebGLRenderingContext, width: number, height: number, parameters: ShaderLabParameters, frameTime: number): void {
    gl.uniform2f(this.surface.uniform('u_texel'), 1 / width, 1 / height);
    gl.uniform1f(this.surface.uniform('u_time'), frameTime * 0.001);
    gl.uniform1f(this.surface.uniform('u_strength'), parameters.strength);
  }
}

export function createHSyncGpuRenderer(output: HTMLCanvasElement): PostprocessRenderer<HSyncParameters> | null {
  const made = GlSurface.create(output.ownerDocument, HSYNC_FRAGMENT_SOURCE, HSYNC_UNIFORMS, 'hsync-gpu', true, true);
  return 'surface' in made ? new HSyncGpuRenderer(output, made.surface) : null;
}

export function createHSyncCpuRenderer(output: HTMLCanvasElement): PostprocessRenderer<HSyncParameters> {
  return new HSyncCpuRenderer(output);
}

export function createShaderLabRenderer(
  output: HTMLCanvasElement,
  fragmentSource: string,
): { renderer: PostprocessRenderer<ShaderLabParameters> } | { error: string } {
  const doc = output.ownerDocument;
  const probe = doc.createElement('canvas');
  if (!probe.getContext('2d')) return { error: 'Shader Lab could not create its composite canvas.' };
  const made = GlSurface.create(doc, fragmentSource, SHADER_LAB_UNIFORMS, 'shader-lab', false);
  if ('surface' in made) return { renderer: new ShaderLabRenderer(output, made.surface) };
  if (made.stage === 'context') return { error: 'WebGL is unavailable, so Shader Lab cannot render this effect.' };
  if (made.stage === 'texture') return { error: 'Shader Lab could not create its source texture.' };
  return { error: made.error };
}
