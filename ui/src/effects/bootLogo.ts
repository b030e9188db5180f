// The boot splash's animated logo: a full-window WebGL canvas that scales, rotates and
// sways the logo with a line-sync wave along a looping keyframed timeline, with optional
// glitch tearing, hue drift, scanlines and colour split from the splash's tweaks.

import type { BootLogoRendererHandle, StartBootLogoRenderer } from '../firstrun/bootLogoRenderer';
import type { BootLogoTweaks } from '../firstrun/bootLogoTweaks';
import { effectsTime, waveCycles } from './clock';
import { buildProgramOrLog, createEffectContext, disposeProgram, drawQuad, prepareDraw, releaseContext } from './webglProgram';

export interface TimelineKey {
  time: number;
  value: number;
}

export interface BootLogoTimeline {
  durationSeconds: number;
  scale: TimelineKey[];
  rotation: TimelineKey[];
  wobble: TimelineKey[];
}

export const DEFAULT_BOOT_LOGO_TIMELINE: BootLogoTimeline = {
  durationSeconds: 3.6,
  scale: [
    { time: 0, value: 0.18 },
    { time: 1.15, value: 1 },
    { time: 2.45, value: 1 },
    { time: 3.6, value: 0.22 },
  ],
  rotation: [
    { time: 0, value: -32 },
    { time: 1.15, value: 0 },
    { time: 2.45, value: 10 },
    { time: 3.6, value: 390 },
  ],
  wobble: [
    { time: 0, value: 0 },
    { time: 0.75, value: 0 },
    { time: 1.05, value: 1 },
    { time: 2.8, value: 1 },
    { time: 3.6, value: 0.45 },
  ],
};

const finite = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

function normalizeKeys(keys: unknown): TimelineKey[] {
  if (!Array.isArray(keys)) return [];
  return keys
    .map((key) => ({ time: finite((key as TimelineKey)?.time), value: finite((key as TimelineKey)?.value) }))
    .sort((a, b) => a.time - b.time);
}

export function normalizeTimeline(timeline: Partial<BootLogoTimeline> | null | undefined): BootLogoTimeline {
  const duration = finite(timeline?.durationSeconds);
  return {
    durationSeconds: duration === 0 ? 3.6 : Math.min(30, Math.max(0.25, duration)),
    scale: normalizeKeys(timeline?.scale),
    rotation: normalizeKeys(timeline?.rotation),
    wobble: normalizeKeys(timeline?.wobble),
  };
}

const smoothstep = (x: number) => {
  const t = Math.min(1, Math.max(0, x));
  return t * t * (3 - 2 * t);
};

export function evaluateKeys(keys: readonly TimelineKey[], t: number, fallback: number): number {
  const first = keys[0];
  if (!first) return fallback;
  if (t <= first.time) return first.value;
  for (let i = 1; i < keys.length; i += 1) {
    const a = keys[i - 1]!;
    const b = keys[i]!;
    if (t <= b.time) {
      const u = smoothstep((t - a.time) / Math.max(0.0001, b.time - a.time));
      return a.value + (b.value - a.value) * u;
    }
  }
  return keys[keys.length - 1]!.value;
}

export interface LogoFrame {
  timelineTime: number;
  scale: number;
  rotation: number;
  wobble: number;
  amplitude: number;
}

/** The frame's transform and wave amplitude at `elapsedMs` since the first frame. */
export function logoFrame(timeline: BootLogoTimeline, tweaks: BootLogoTweaks, elapsedMs: number, devicePixelRatio: number): LogoFrame {
  const durationMs = timeline.durationSeconds * 1000;
  const timelineTime = (elapsedMs % durationMs) / 1000;
  const scale = Math.max(0.001, evaluateKeys(timeline.scale, timelineTime, 1));
  const rotation = (evaluateKeys(timeline.rotation, timelineTime, 0) * Math.PI) / 180;
  const wobble = Math.min(1, Math.max(0, evaluateKeys(timeline.wobble, timelineTime, 1)));
  const ratio = Math.max(1, devicePixelRatio);
  const period = tweaks.oscillationPeriodMs;
  let amplitude = 0;
  if (elapsedMs >= tweaks.initialDelayMs && period > 0) {
    const phase = (((elapsedMs - tweaks.initialDelayMs) % period) / period) * Math.PI * 2;
    amplitude = tweaks.shiftRange * ratio * Math.cos(phase) * wobble;
  }
  return { timelineTime, scale, rotation, wobble, amplitude };
}

export const BOOT_LOGO_UNIFORMS = [
  'u_logo',
  'u_resolution',
  'u_logoSize',
  'u_phaseY',
  'u_phaseX',
  'u_phaseY2',
  'u_noiseTime',
  'u_glitchFrame',
  'u_huePhase',
  'u_amplitude',
  'u_wavePeriod',
  'u_xWavePeriod',
  'u_randomSeed',
  'u_hueRotation',
  'u_secondaryAmplitude',
  'u_glitchStrength',
  'u_scanlineDensity',
  'u_chromaticAberration',
  'u_logoScale',
  'u_logoRotation',
] as const;

/** The wrap of the two hash inputs that follow the time: the noise seed and the glitch step. */
const HASH_TIME_WRAP = 100;

function wrapped(value: number, wrap: number): number {
  return Number.isFinite(value) ? value - Math.floor(value / wrap) * wrap : 0;
}

/**
 * The frame's values that follow the time E (ms since the splash started) and the frame time
 * J: the three wave phases and the hue drift in whole turns dropped, the noise and glitch hash
 * inputs wrapped at 100. Nothing in the shader then grows with time; a hash of a wrapped input
 * is as random as one of the whole time.
 */
export function bootLogoTimeUniforms(elapsedMs: number, frameTimeMs: number, tweaks: BootLogoTweaks) {
  const speed = tweaks.waveSpeed <= 0 ? 0 : 10 + 0.7 * tweaks.waveSpeed;
  return {
    u_phaseY: waveCycles(elapsedMs, speed, 0.001),
    u_phaseX: waveCycles(elapsedMs, speed, 0.0008),
    u_phaseY2: waveCycles(elapsedMs, speed, 0.0007),
    u_noiseTime: wrapped(elapsedMs * 0.01, HASH_TIME_WRAP),
    u_glitchFrame: wrapped(Math.floor(elapsedMs * 18), HASH_TIME_WRAP),
    u_huePhase: waveCycles(elapsedMs, tweaks.hueRotation, 0.05),
    u_randomSeed: wrapped(frameTimeMs * 0.0001, 100),
  };
}

export const BOOT_LOGO_FRAGMENT_SOURCE = `precision mediump float;
uniform sampler2D u_logo;
uniform vec2 u_resolution;
uniform vec2 u_logoSize;
uniform float u_phaseY;
uniform float u_phaseX;
uniform float u_phaseY2;
uniform float u_noiseTime;
uniform float u_glitchFrame;
uniform float u_huePhase;
uniform float u_amplitude;
uniform float u_wavePeriod;
uniform float u_xWavePeriod;
uniform float u_randomSeed;
uniform float u_hueRotation;
uniform float u_secondaryAmplitude;
uniform float u_glitchStrength;
uniform float u_scanlineDensity;
uniform float u_chromaticAberration;
uniform float u_logoScale;
uniform float u_logoRotation;

const float TAU = 6.28318530718;

float hashA(vec2 p) {
  p = fract(p * vec2(123.34, 456.21));
  p += dot(p, p + 45.32);
  return fract(p.x * p.y);
}

float hashB(vec2 p) {
  p = fract(p * vec2(123.34, 456.21));
  p += dot(p, p + 45.32);
  return fract(p.x * p.y + p.y * 0.5);
}

vec3 rgbToHsl(vec3 c) {
  float hi = max(max(c.r, c.g), c.b);
  float lo = min(min(c.r, c.g), c.b);
  float l = (hi + lo) * 0.5;
  if (hi - lo < 0.00001) return vec3(0.0, 0.0, l);
  float d = hi - lo;
  float s = l > 0.5 ? d / (2.0 - hi - lo) : d / (hi + lo);
  float h;
  if (hi == c.r) h = (c.g - c.b) / d + (c.g < c.b ? 6.0 : 0.0);
  else if (hi == c.g) h = (c.b - c.r) / d + 2.0;
  else h = (c.r - c.g) / d + 4.0;
  return vec3(h / 6.0, s, l);
}

float hueChannel(float p, float q, float t) {
  t = fract(t);
  if (t < 1.0 / 6.0) return p + (q - p) * 6.0 * t;
  if (t < 0.5) return q;
  if (t < 2.0 / 3.0) return p + (q - p) * (2.0 / 3.0 - t) * 6.0;
  return p;
}

vec3 hslToRgb(vec3 hsl) {
  if (hsl.y < 0.00001) return vec3(hsl.z);
  float q = hsl.z < 0.5 ? hsl.z * (1.0 + hsl.y) : hsl.z + hsl.y - hsl.z * hsl.y;
  float p = 2.0 * hsl.z - q;
  return vec3(hueChannel(p, q, hsl.x + 1.0 / 3.0), hueChannel(p, q, hsl.x), hueChannel(p, q, hsl.x - 1.0 / 3.0));
}

bool outside(vec2 uv) {
  return uv.x <= 0.0 || uv.x >= 1.0 || uv.y <= 0.0 || uv.y >= 1.0;
}

vec2 logoUv(vec2 point, vec2 shift, vec2 origin) {
  vec2 uv = (point - shift - origin) / u_logoSize;
  return vec2(uv.x, 1.0 - uv.y);
}

void main() {
  float canvasY = u_resolution.y - gl_FragCoord.y;
  float canvasX = gl_FragCoord.x;
  float a = u_amplitude;
  float shiftY = sin((canvasY / u_wavePeriod - u_phaseY) * TAU) * a;
  float shiftX = sin((canvasX / u_xWavePeriod - u_phaseX) * TAU) * a * 0.5;
  shiftY += cos((canvasY / (u_wavePeriod * 0.5) - u_phaseY2) * TAU) * a * u_secondaryAmplitude * 0.6;
  float k = hashB(vec2(canvasY * 0.1 + u_randomSeed, u_noiseTime)) - 0.5;
  shiftY += k * a * 0.15;
  shiftX += k * a * 0.1;
  if (u_glitchStrength > 0.001) {
    shiftY += (hashA(vec2(floor(canvasY / 6.0), u_glitchFrame)) - 0.5) * a * 1.2 * u_glitchStrength;
  }
  float split = u_chromaticAberration * (a * 0.35 + 1.5);

  // The logo is placed in the fragment's own coordinates (origin at the bottom left);
  // logoUv flips y once, so the image's first row (its top) lands at the top.
  vec2 centre = u_resolution * 0.5;
  vec2 local = (gl_FragCoord.xy - centre) / max(u_logoScale, 0.001);
  float c = cos(-u_logoRotation);
  float s = sin(-u_logoRotation);
  vec2 point = centre + vec2(c * local.x - s * local.y, s * local.x + c * local.y);
  vec2 origin = (u_resolution - u_logoSize) * 0.5;
  vec2 shift = vec2(shiftX, shiftY);
  vec2 uv = logoUv(point, shift, origin);
  if (outside(uv)) {
    gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0);
    return;
  }
  vec3 color;
  if (split > 0.001) {
    vec4 base = texture2D(u_logo, uv);
    vec2 uvRed = logoUv(point, shift - vec2(split), origin);
    vec2 uvBlue = logoUv(point, shift + vec2(split), origin);
    vec4 red = outside(uvRed) ? vec4(0.0) : texture2D(u_logo, uvRed);
    vec4 blue = outside(uvBlue) ? vec4(0.0) : texture2D(u_logo, uvBlue);
    color = vec3(red.r, base.g, blue.b) * base.a;
  } else {
    vec4 texel = texture2D(u_logo, uv);
    color = texel.rgb * texel.a;
  }
  if (u_hueRotation > 0.001) {
    vec3 hsl = rgbToHsl(color);
    hsl.x = fract(hsl.x + u_huePhase);
    color = hslToRgb(hsl);
  }
  if (u_scanlineDensity > 0.001 && mod(canvasY, 3.0) < 1.0) {
    color *= mix(1.0, 0.55, u_scanlineDensity);
  }
  gl_FragColor = vec4(color, 1.0);
}`;

const BOOT_CONTEXT: WebGLContextAttributes = {
  alpha: false,
  premultipliedAlpha: false,
  antialias: false,
  depth: false,
  stencil: false,
  preserveDrawingBuffer: false,
};

export const startBootLogo: StartBootLogoRenderer = (canvas, logoUrl, initialTweaks, onUnavailable) => {
  let tweaks = initialTweaks;
  let stopped = false;
  let frame: number | null = null;
  let reported = false;
  const timeline = normalizeTimeline(DEFAULT_BOOT_LOGO_TIMELINE);
  const unavailable = () => {
    canvas.hidden = true;
    if (!reported) {
      reported = true;
      onUnavailable();
    }
  };
  Object.assign(canvas.style, { position: 'fixed', left: '0', top: '0', width: '100vw', height: '100vh', zIndex: '9998', pointerEvents: 'none', background: '#000' });
  canvas.dataset.renderer = 'boot-logo';

  const gl = createEffectContext(canvas, BOOT_CONTEXT);
  const program = gl ? buildProgramOrLog(gl, BOOT_LOGO_FRAGMENT_SOURCE, BOOT_LOGO_UNIFORMS, 'boot-splash') : null;
  const texture = gl && program ? gl.createTexture() : null;
  const release = () => {
    if (frame !== null) cancelAnimationFrame(frame);
    frame = null;
    if (gl) {
      if (texture) gl.deleteTexture(texture);
      disposeProgram(program);
      releaseContext(gl);
    }
  };
  const handle: BootLogoRendererHandle = {
    setTweaks(next) {
      tweaks = next;
    },
    stop() {
      if (stopped) return;
      stopped = true;
      release();
    },
  };
  if (!gl || !program || !texture) {
    release();
    unavailable();
    return handle;
  }

  let logoWidth = 1;
  let logoHeight = 1;
  let start: number | null = null;
  let frames = 0;
  const u = (name: string) => program.uniforms[name] ?? null;
  const draw = (stamp: number) => {
    const time = effectsTime(stamp);
    frame = null;
    if (stopped) return;
    if (start === null) start = time;
    const elapsed = time - start;
    const ratio = Math.max(1, window.devicePixelRatio || 1);
    const state = logoFrame(timeline, tweaks, elapsed, ratio);
    const width = Math.max(1, Math.floor(canvas.clientWidth * ratio));
    const height = Math.max(1, Math.floor(canvas.clientHeight * ratio));
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    gl.viewport(0, 0, width, height);
    prepareDraw(program);
    gl.activeTexture(gl.TEXTURE0);
    gl.bindTexture(gl.TEXTURE_2D, texture);
    gl.uniform1i(u('u_logo'), 0);
    gl.uniform2f(u('u_resolution'), width, height);
    gl.uniform2f(u('u_logoSize'), logoWidth, logoHeight);
    for (const [name, value] of Object.entries(bootLogoTimeUniforms(elapsed, time, tweaks))) gl.uniform1f(u(name), value);
    gl.uniform1f(u('u_amplitude'), state.amplitude);
    gl.uniform1f(u('u_wavePeriod'), tweaks.wavePeriod * ratio);
    gl.uniform1f(u('u_xWavePeriod'), tweaks.wavePeriod * ratio * 1.5);
    gl.uniform1f(u('u_hueRotation'), tweaks.hueRotation);
    gl.uniform1f(u('u_secondaryAmplitude'), tweaks.secondaryAmplitude);
    gl.uniform1f(u('u_glitchStrength'), tweaks.glitchStrength);
    gl.uniform1f(u('u_scanlineDensity'), tweaks.scanlineDensity);
    gl.uniform1f(u('u_chromaticAberration'), tweaks.chromaticAberration);
    gl.uniform1f(u('u_logoScale'), state.scale);
    gl.uniform1f(u('u_logoRotation'), state.rotation);
    drawQuad(program);
    frames += 1;
    if (frames % 10 === 1) canvas.dataset.frames = String(frames);
    frame = requestAnimationFrame(draw);
  };

  const image = new Image();
  image.onload = () => {
    if (stopped) return;
    const ratio = window.devicePixelRatio || 1;
    logoHeight = Math.round(window.innerHeight * 0.28 * ratio);
    logoWidth = Math.round((logoHeight * image.naturalWidth) / Math.max(1, image.naturalHeight));
    try {
      gl.bindTexture(gl.TEXTURE_2D, texture);
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
      gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, image);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    } catch {
      release();
      unavailable();
      return;
    }
    canvas.hidden = false;
    frame = requestAnimationFrame(draw);
  };
  image.onerror = () => {
    if (stopped) return;
    release();
    unavailable();
  };
  image.src = logoUrl;
  return handle;
};
