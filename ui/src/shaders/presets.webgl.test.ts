// @vitest-environment node
// Compiles the built-in shaders in a real WebGL 1 context (headless Chromium
// with its software renderer) and runs the thin-text pass on small images.

import { execFile } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { SHADER_LAB_PRESETS, SHADER_LAB_VERTEX_SOURCE, shaderLabPresetById } from './index';

const BROWSERS = ['/usr/bin/chromium', '/usr/bin/chromium-browser', '/usr/bin/google-chrome'];
const browser = process.env.HM_CHROMIUM ?? BROWSERS.find((path) => existsSync(path));
if (!browser) console.warn('Skipping the WebGL shader test: no Chromium found (install the Debian package chromium).');

const work = mkdtempSync(join(tmpdir(), 'hm-webgl-'));
afterAll(() => rmSync(work, { recursive: true, force: true }));

// The page compiles each shader, then draws it over each fixture image into a
// 5 x 5 texture and reports the alpha of the centre pixel.
function pageScript(shaders: Record<string, string>, fixtures: Record<string, number[]>, strengths: number[]): string {
  return `
const out = { webgl: false, shaders: {} };
try {
  const gl = document.createElement('canvas').getContext('webgl');
  if (gl) {
    out.webgl = true;
    const shaders = ${JSON.stringify(shaders)};
    const fixtures = ${JSON.stringify(fixtures)};
    const strengths = ${JSON.stringify(strengths)};
    const compile = (type, source) => {
      const shader = gl.createShader(type);
      gl.shaderSource(shader, source);
      gl.compileShader(shader);
      return { shader, ok: gl.getShaderParameter(shader, gl.COMPILE_STATUS), log: gl.getShaderInfoLog(shader) || '' };
    };
    const vertex = compile(gl.VERTEX_SHADER, ${JSON.stringify(SHADER_LAB_VERTEX_SOURCE)});
    const quad = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, quad);
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
    const texture = (pixels) => {
      const t = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, t);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 5, 5, 0, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
      for (const p of [gl.TEXTURE_MIN_FILTER, gl.TEXTURE_MAG_FILTER]) gl.texParameteri(gl.TEXTURE_2D, p, gl.NEAREST);
      for (const p of [gl.TEXTURE_WRAP_S, gl.TEXTURE_WRAP_T]) gl.texParameteri(gl.TEXTURE_2D, p, gl.CLAMP_TO_EDGE);
      return t;
    };
    const target = texture(null);
    const fbo = gl.createFramebuffer();
    gl.bindFramebuffer(gl.FRAMEBUFFER, fbo);
    gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, target, 0);
    for (const [id, source] of Object.entries(shaders)) {
      const fragment = compile(gl.FRAGMENT_SHADER, source);
      const entry = { compiled: fragment.ok, log: fragment.log, linked: false, centreAlpha: {} };
      out.shaders[id] = entry;
      if (!vertex.ok || !fragment.ok) { entry.log += vertex.log; continue; }
      const program = gl.createProgram();
      gl.attachShader(program, vertex.shader);
      gl.attachShader(program, fragment.shader);
      gl.linkProgram(program);
      entry.linked = gl.getProgramParameter(program, gl.LINK_STATUS);
      if (!entry.linked) { entry.log += gl.getProgramInfoLog(program) || ''; continue; }
      gl.useProgram(program);
      const position = gl.getAttribLocation(program, 'a_position');
      gl.enableVertexAttribArray(position);
      gl.vertexAttribPointer(position, 2, gl.FLOAT, false, 0, 0);
      gl.uniform2f(gl.getUniformLocation(program, 'u_resolution'), 5, 5);
      gl.uniform2f(gl.getUniformLocation(program, 'u_texel'), 0.2, 0.2);
      gl.uniform1f(gl.getUniformLocation(program, 'u_time'), 1.5);
      gl.uniform1i(gl.getUniformLocation(program, 'u_composite'), 0);
      gl.viewport(0, 0, 5, 5);
      for (const [name, pixels] of Object.entries(fixtures)) {
        for (const strength of strengths) {
          gl.activeTexture(gl.TEXTURE0);
          gl.bindTexture(gl.TEXTURE_2D, texture(new Uint8Array(pixels)));
          gl.uniform1f(gl.getUniformLocation(program, 'u_strength'), strength);
          gl.clearColor(0, 0, 0, 0);
          gl.clear(gl.COLOR_BUFFER_BIT);
          gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
          const read = new Uint8Array(4);
          gl.readPixels(2, 2, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, read);
          entry.centreAlpha[name + '@' + strength] = read[3];
        }
      }
    }
  }
} catch (error) {
  out.error = String(error);
}
document.body.textContent = 'RESULT:' + JSON.stringify(out) + ':END';
`;
}

function runPage(script: string): Promise<string> {
  const page = join(work, 'page.html');
  writeFileSync(page, `<!doctype html><html><body><script>${script.replace(/<\/script/g, '<\\/script')}</script></body></html>`);
  const args = [
    '--headless',
    '--no-sandbox',
    '--disable-dev-shm-usage',
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--no-first-run',
    '--disable-extensions',
    `--user-data-dir=${join(work, 'profile')}`,
    '--dump-dom',
    `file://${page}`,
  ];
  return new Promise((resolve, reject) => {
    execFile(browser!, args, { timeout: 60_000, maxBuffer: 16 * 1024 * 1024 }, (error, stdout, stderr) => {
      if (error) reject(new Error(`${error.message}\n${stderr}`));
      else resolve(stdout);
    });
  });
}

function pixels(alphaAt: (x: number, y: number) => number): number[] {
  const data: number[] = [];
  for (let y = 0; y < 5; y += 1) for (let x = 0; x < 5; x += 1) data.push(255, 255, 255, alphaAt(x, y));
  return data;
}

describe.skipIf(!browser)('Shader Lab presets in WebGL', () => {
  it('compile, link and thin only the inside of dense strokes', async () => {
    const shaders = Object.fromEntries(SHADER_LAB_PRESETS.map((preset) => [preset.id, preset.fragmentShaderSource]));
    shaders.broken = shaderLabPresetById('thin-text').fragmentShaderSource.replace('vec4 color =', 'vec4 color = undefinedThing +');
    const fixtures = {
      solid: pixels(() => 255),
      dot: pixels((x, y) => (x === 2 && y === 2 ? 255 : 0)),
    };
    const stdout = await runPage(pageScript(shaders, fixtures, [0, 1]));
    const match = /RESULT:(.*):END/s.exec(stdout);
    expect(match, stdout).not.toBeNull();
    const result = JSON.parse(match![1]!);
    expect(result.error).toBeUndefined();
    expect(result.webgl).toBe(true);

    for (const preset of SHADER_LAB_PRESETS) {
      const entry = result.shaders[preset.id];
      expect({ id: preset.id, compiled: entry.compiled, linked: entry.linked, log: entry.compiled ? '' : entry.log }).toEqual({
        id: preset.id,
        compiled: true,
        linked: true,
        log: '',
      });
    }
    expect(result.shaders.broken.compiled).toBe(false);
    expect(result.shaders.broken.log).not.toBe('');

    // Full strength takes 0.7 of the alpha off a pixel whose neighbours are all covered.
    const thin = result.shaders['thin-text'].centreAlpha;
    expect(thin['solid@0']).toBe(255);
    expect(Math.abs(thin['solid@1'] - 77)).toBeLessThanOrEqual(2);
    expect(thin['dot@1']).toBe(255);
  }, 90_000);
});
