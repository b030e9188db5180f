import { afterEach, describe, expect, it } from 'vitest';
import { buildProgram, resetValidationContext, validateFragmentShader } from './webglProgram';

type Failure = 'vertex-create' | 'fragment-create' | 'vertex-compile' | 'fragment-compile' | 'program-create' | 'link' | 'buffer' | null;

// A WebGL context that does nothing but fail at one chosen step.
function stubContext(failure: Failure, logs = { shader: '', program: '' }) {
  const calls: string[] = [];
  let created = 0;
  const gl = {
    VERTEX_SHADER: 1,
    FRAGMENT_SHADER: 2,
    COMPILE_STATUS: 3,
    LINK_STATUS: 4,
    ARRAY_BUFFER: 5,
    STATIC_DRAW: 6,
    createShader: (type: number) => {
      created += 1;
      if ((type === 1 && failure === 'vertex-create') || (type === 2 && failure === 'fragment-create')) return null;
      return { type };
    },
    shaderSource: () => undefined,
    compileShader: () => undefined,
    getShaderParameter: (shader: { type: number }) =>
      !((shader.type === 1 && failure === 'vertex-compile') || (shader.type === 2 && failure === 'fragment-compile')),
    getShaderInfoLog: () => logs.shader,
    deleteShader: () => calls.push('deleteShader'),
    createProgram: () => (failure === 'program-create' ? null : {}),
    attachShader: () => undefined,
    bindAttribLocation: (_p: unknown, index: number, name: string) => calls.push(`bind ${index} ${name}`),
    linkProgram: () => undefined,
    getProgramParameter: () => failure !== 'link',
    getProgramInfoLog: () => logs.program,
    deleteProgram: () => calls.push('deleteProgram'),
    createBuffer: () => (failure === 'buffer' ? null : {}),
    bindBuffer: () => undefined,
    bufferData: (_t: number, data: Float32Array) => calls.push(`data ${Array.from(data).join(',')}`),
    getUniformLocation: (_p: unknown, name: string) => ({ name }),
  };
  return { gl: gl as unknown as WebGLRenderingContext, calls, created: () => created };
}

describe('the WebGL program builder', () => {
  it.each([
    ['vertex-create', 'hsync-gpu vertex shader could not be created.'],
    ['fragment-create', 'hsync-gpu fragment shader could not be created.'],
    ['vertex-compile', 'hsync-gpu vertex shader compile error.'],
    ['fragment-compile', 'hsync-gpu fragment shader compile error.'],
    ['program-create', 'hsync-gpu program could not be created.'],
    ['link', 'hsync-gpu program link error.'],
    ['buffer', 'hsync-gpu buffer could not be created.'],
  ] as const)('names the failing step %s', (failure, error) => {
    expect(buildProgram(stubContext(failure).gl, 'src', ['u_time'], 'hsync-gpu')).toEqual({ ok: false, error });
  });

  it('gives the compiler or linker log when there is one', () => {
    const logs = { shader: "ERROR: 0:3: 'x' : undeclared identifier\n", program: 'link failed: varyings' };
    expect(buildProgram(stubContext('fragment-compile', logs).gl, 's', [], 'shader-lab')).toEqual({
      ok: false,
      error: "ERROR: 0:3: 'x' : undeclared identifier",
    });
    expect(buildProgram(stubContext('link', logs).gl, 's', [], 'shader-lab')).toEqual({ ok: false, error: 'link failed: varyings' });
  });

  it('binds a_pos to 0, deletes the shaders after linking and fills two triangles over the viewport', () => {
    const stub = stubContext(null);
    const result = buildProgram(stub.gl, 's', ['u_time', 'u_speed'], 'boot-splash');
    expect(result.ok).toBe(true);
    if (!result.ok) return;
    expect(stub.calls).toEqual(['bind 0 a_pos', 'deleteShader', 'deleteShader', 'data -1,-1,1,-1,-1,1,-1,1,1,-1,1,1']);
    expect(Object.keys(result.built.uniforms)).toEqual(['u_time', 'u_speed']);
    expect(result.built.position).toBe(0);
  });
});

describe('shader validation', () => {
  afterEach(() => resetValidationContext());

  it('is unavailable without a document, and fails plainly without WebGL', () => {
    expect(validateFragmentShader('s', [], 'shader-lab-draft', null)).toEqual({
      valid: false,
      error: 'Shader validation is unavailable outside the browser runtime.',
    });
    const doc = { createElement: () => ({ getContext: () => null }) } as unknown as Document;
    expect(validateFragmentShader('s', [], 'shader-lab-draft', doc)).toEqual({
      valid: false,
      error: 'WebGL is unavailable, so Harrowmint cannot validate this shader.',
    });
  });

  it('reuses one hidden context for every validation', () => {
    let contexts = 0;
    const stub = stubContext(null);
    const gl = Object.assign(stub.gl, { isContextLost: () => false, deleteBuffer: () => undefined });
    const doc = {
      createElement: () => ({
        getContext: () => {
          contexts += 1;
          return gl;
        },
      }),
    } as unknown as Document;
    for (let i = 0; i < 50; i += 1) expect(validateFragmentShader('s', [], 'shader-lab-draft', doc).valid).toBe(true);
    expect(contexts).toBe(1);
  });
});
