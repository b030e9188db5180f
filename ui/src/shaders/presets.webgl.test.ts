// @vitest-environment node
// Builds the built-in shaders with the effects' own program builder in a real WebGL 1
// context (headless Chromium with its software renderer), draws each over small images
// and checks one property of each preset's description.

import { execFile } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { BOOT_LOGO_FRAGMENT_SOURCE, BOOT_LOGO_UNIFORMS } from '../effects/bootLogo';
import { HSYNC_FRAGMENT_SOURCE, HSYNC_UNIFORMS } from '../effects/renderers';
import { buildProgram, compileShader, drawQuad, prepareDraw, QUAD_VERTEX_SOURCE } from '../effects/webglProgram';
import { SHADER_LAB_PRESETS, SHADER_LAB_UNIFORMS, shaderLabPresetById } from '../config/shaders/index';

const BROWSERS = ['/usr/bin/chromium', '/usr/bin/chromium-browser', '/usr/bin/google-chrome'];
const browser = process.env.HM_CHROMIUM ?? BROWSERS.find((path) => existsSync(path));
if (!browser) console.warn('Skipping the WebGL shader test: no Chromium found (install the Debian package chromium).');

const work = mkdtempSync(join(tmpdir(), 'hm-webgl-'));
afterAll(() => rmSync(work, { recursive: true, force: true }));

type Pixels = number[];

interface DrawCase {
  name: string;
  source: string;
  uniformNames: readonly string[];
  size: number;
  image: Pixels;
  values: Record<string, number[]>;
}

interface DrawResult {
  ok: boolean;
  error?: string;
  glError?: number;
  /** RGBA, top row first. */
  pixels?: Pixels;
}

// The page runs the builder's own code (its functions' source) for every case.
function pageScript(cases: DrawCase[]): string {
  return `
const QUAD_VERTEX_SOURCE = ${JSON.stringify(QUAD_VERTEX_SOURCE)};
const POSITION_ATTRIBUTE = 'a_pos';
const QUAD = [-1, -1, 1, -1, -1, 1, -1, 1, 1, -1, 1, 1];
const compileShader = ${compileShader.toString()};
const buildProgram = ${buildProgram.toString()};
const prepareDraw = ${prepareDraw.toString()};
const drawQuad = ${drawQuad.toString()};
const out = { webgl: false, results: {} };
try {
  const canvas = document.createElement('canvas');
  const gl = canvas.getContext('webgl', { alpha: true, premultipliedAlpha: false, antialias: false, depth: false, stencil: false });
  if (gl) {
    out.webgl = true;
    for (const c of ${JSON.stringify(cases)}) {
      const built = buildProgram(gl, c.source, c.uniformNames, c.name);
      if (!built.ok) { out.results[c.name] = { ok: false, error: built.error }; continue; }
      const n = c.size;
      const texture = (pixels) => {
        const t = gl.createTexture();
        gl.bindTexture(gl.TEXTURE_2D, t);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, n, n, 0, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
        for (const p of [gl.TEXTURE_MIN_FILTER, gl.TEXTURE_MAG_FILTER]) gl.texParameteri(gl.TEXTURE_2D, p, gl.NEAREST);
        for (const p of [gl.TEXTURE_WRAP_S, gl.TEXTURE_WRAP_T]) gl.texParameteri(gl.TEXTURE_2D, p, gl.CLAMP_TO_EDGE);
        return t;
      };
      const target = texture(null);
      const fbo = gl.createFramebuffer();
      gl.bindFramebuffer(gl.FRAMEBUFFER, fbo);
      gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, target, 0);
      gl.viewport(0, 0, n, n);
      prepareDraw(built.built);
      gl.activeTexture(gl.TEXTURE0);
      gl.bindTexture(gl.TEXTURE_2D, texture(new Uint8Array(c.image)));
      for (const [name, location] of Object.entries(built.built.uniforms)) {
        const v = c.values[name];
        if (name === 'u_composite' || name === 'u_logo') gl.uniform1i(location, 0);
        else if (v && v.length === 2) gl.uniform2f(location, v[0], v[1]);
        else if (v) gl.uniform1f(location, v[0]);
      }
      drawQuad(built.built);
      const read = new Uint8Array(n * n * 4);
      gl.readPixels(0, 0, n, n, gl.RGBA, gl.UNSIGNED_BYTE, read);
      const pixels = [];
      for (let row = n - 1; row >= 0; row -= 1) pixels.push(...read.slice(row * n * 4, (row + 1) * n * 4));
      out.results[c.name] = { ok: true, glError: gl.getError(), pixels };
    }
  }
} catch (error) {
  out.error = String(error && error.stack || error);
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
    execFile(browser!, args, { timeout: 60_000, maxBuffer: 64 * 1024 * 1024 }, (error, stdout, stderr) => {
      if (error) reject(new Error(`${error.message}\n${stderr}`));
      else resolve(stdout);
    });
  });
}

function image(size: number, at: (x: number, y: number) => [number, number, number, number]): Pixels {
  const data: Pixels = [];
  for (let y = 0; y < size; y += 1) for (let x = 0; x < size; x += 1) data.push(...at(x, y));
  return data;
}

const pixel = (pixels: Pixels, size: number, x: number, y: number) => pixels.slice((y * size + x) * 4, (y * size + x) * 4 + 4);
const white = image(8, () => [255, 255, 255, 255]);
const gradient = image(8, (x, y) => [x * 36, y * 36, (x + y) * 18, 255]);
const stripe = image(8, (x) => (x === 4 ? [255, 255, 255, 255] : [0, 0, 0, 0]));

function lab(id: string, strength: number, size = 8, img: Pixels = gradient): DrawCase {
  return {
    name: `${id}@${strength}`,
    source: shaderLabPresetById(id).fragmentShaderSource,
    uniformNames: SHADER_LAB_UNIFORMS,
    size,
    image: img,
    values: { u_resolution: [size, size], u_texel: [1 / size, 1 / size], u_time: [1.5], u_strength: [strength] },
  };
}

// One property per preset, from its description.
const PROPERTIES: Array<[DrawCase, (pixels: Pixels) => void]> = [
  [lab('thin-text', 1, 5, image(5, () => [255, 255, 255, 255])), (p) => expect(Math.abs(pixel(p, 5, 2, 2)[3]! - 77)).toBeLessThanOrEqual(2)],
  [{ ...lab('thin-text', 1, 5, image(5, (x, y) => (x === 2 && y === 2 ? [255, 255, 255, 255] : [0, 0, 0, 0]))), name: 'thin-text@1-dot' }, (p) => expect(pixel(p, 5, 2, 2)[3]).toBe(255)],
  [lab('chromatic-ghost', 0, 8, stripe), (p) => expect([pixel(p, 8, 3, 4)[0], pixel(p, 8, 3, 4)[2], pixel(p, 8, 5, 4)[0], pixel(p, 8, 5, 4)[2]]).toEqual([255, 0, 0, 255])],
  [lab('retro-crt', 1, 16, image(16, () => [255, 255, 255, 255])), (p) => {
    for (const [x, y] of [[0, 0], [15, 0], [0, 15], [15, 15]] as const) expect(pixel(p, 16, x, y)[3]).toBe(0);
    expect(pixel(p, 16, 8, 8)[3]).toBe(255);
  }],
  [lab('shadow-mask', 1, 8, white), (p) => {
    // Along a row the triad repeats every three pixels, one channel kept strongest.
    const strongest = [0, 1, 2, 3, 4, 5].map((x) => { const c = pixel(p, 8, x, 2).slice(0, 3); return c.indexOf(Math.max(...c)); });
    expect(new Set(strongest.slice(0, 3)).size).toBe(3);
    expect(strongest.slice(3)).toEqual(strongest.slice(0, 3));
  }],
  [lab('bloom-halo', 0, 8, image(8, (x) => (x >= 3 && x <= 4 ? [255, 255, 255, 255] : [0, 0, 0, 255]))), (p) => expect(pixel(p, 8, 2, 4)[0]).toBeGreaterThan(0)],
  [lab('amber-phosphor', 0, 8, white), (p) => { const [r, g, b] = pixel(p, 8, 4, 4); expect(r).toBeGreaterThan(g!); expect(g).toBeGreaterThan(b!); }],
  [lab('signal-dither', 0), (p) => {
    for (let i = 0; i < p.length; i += 4) for (const c of p.slice(i, i + 3)) expect([0, 127, 128, 255]).toContain(c);
  }],
  [lab('negative', 0, 8, white), (p) => expect(pixel(p, 8, 3, 3)).toEqual([0, 0, 0, 255])],
  [lab('water-ripple', 1), (p) => expect(p).not.toEqual(gradient)],
  [lab('night-spotlight', 1, 8, image(8, () => [0, 0, 0, 255])), (p) => expect(pixel(p, 8, 6, 1)[2]).toBeGreaterThan(pixel(p, 8, 1, 7)[2]!)],
  [lab('soft-tft', 0, 8, white), (p) => { expect(pixel(p, 8, 0, 3)[1]).toBeLessThan(200); expect(pixel(p, 8, 1, 2)[1]).toBeGreaterThan(230); }],
  [lab('twitch-split', 0, 8, stripe), (p) => expect([0, 1, 2, 3, 5, 6, 7].some((x) => pixel(p, 8, x, 4)[0] !== pixel(p, 8, x, 4)[2])).toBe(true)],
  [lab('passthrough', 0.5), (p) => expect(p).toEqual(gradient)],
  [lab('aquarium-view-bold', 0), (p) => expect(p.slice(0, 8 * 4 * 3)).toEqual(gradient.slice(0, 8 * 4 * 3))],
  [lab('bold-interlaced-crt-bold', 0, 8, white), (p) => expect(new Set([0, 1, 2, 3].map((y) => pixel(p, 8, 2, y)[0])).size).toBeGreaterThan(1)],
  [lab('spiral-twist-balanced', 1), (p) => expect(p).not.toEqual(gradient)],
  [lab('too-much-acid', 0), (p) => expect(p).toEqual(gradient)],
  [
    { name: 'hsync-gpu-still', source: HSYNC_FRAGMENT_SOURCE, uniformNames: HSYNC_UNIFORMS, size: 8, image: gradient, values: { u_resolution: [8, 8], u_phase: [0], u_shiftRange: [0], u_wavePeriod: [8] } },
    (p) => expect(p).toEqual(gradient),
  ],
  [
    { name: 'hsync-gpu-wave', source: HSYNC_FRAGMENT_SOURCE, uniformNames: HSYNC_UNIFORMS, size: 8, image: white, values: { u_resolution: [8, 8], u_phase: [0], u_shiftRange: [3], u_wavePeriod: [8] } },
    // Rows shifted right leave their left edge transparent, rows shifted left their right edge.
    (p) => expect(new Set([0, 1, 2, 3, 4, 5, 6, 7].map((y) => `${pixel(p, 8, 0, y)[3]}/${pixel(p, 8, 7, y)[3]}`)).size).toBeGreaterThan(1),
  ],
  [
    {
      name: 'boot-splash',
      source: BOOT_LOGO_FRAGMENT_SOURCE,
      uniformNames: BOOT_LOGO_UNIFORMS,
      size: 8,
      image: white,
      values: { u_resolution: [8, 8], u_logoSize: [4, 4], u_phaseY: [0.25], u_amplitude: [0], u_wavePeriod: [90], u_xWavePeriod: [135], u_logoScale: [1], u_logoRotation: [0] },
    },
    (p) => { expect(pixel(p, 8, 3, 3)).toEqual([255, 255, 255, 255]); expect(pixel(p, 8, 0, 0)).toEqual([0, 0, 0, 255]); },
  ],
];

describe.skipIf(!browser)('Shader Lab presets and effect programs in WebGL', () => {
  it('compile, link and draw, each doing what its description says', async () => {
    expect(new Set(PROPERTIES.map(([c]) => c.name.split('@')[0])).size).toBe(SHADER_LAB_PRESETS.length + 3);
    const broken: DrawCase = { ...lab('thin-text', 0), name: 'broken', source: shaderLabPresetById('thin-text').fragmentShaderSource.replace('vec4 color =', 'vec4 color = undefinedThing +') };
    const stdout = await runPage(pageScript([...PROPERTIES.map(([c]) => c), broken]));
    const match = /RESULT:(.*):END/s.exec(stdout);
    expect(match, stdout).not.toBeNull();
    const out = JSON.parse(match![1]!) as { webgl: boolean; error?: string; results: Record<string, DrawResult> };
    expect(out.error).toBeUndefined();
    expect(out.webgl).toBe(true);
    for (const [c, property] of PROPERTIES) {
      const result = out.results[c.name]!;
      expect({ name: c.name, ok: result.ok, error: result.error, glError: result.glError }).toEqual({ name: c.name, ok: true, error: undefined, glError: 0 });
      property(result.pixels!);
    }
    expect(out.results.broken!.ok).toBe(false);
    expect(out.results.broken!.error).toMatch(/undefinedThing/);
  }, 90_000);
});
