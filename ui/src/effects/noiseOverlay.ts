// The plain-noise overlay over the main window's workspace: grey pixel noise drawn into a
// reduced buffer and stretched over `#simple-noise-canvas`, throttled to its frame rate,
// optionally easing in only once the visible terminals have been quiet for a while. While
// its opacity is 0 the loop sleeps on timers instead of animating.

import type { EffectsSettings } from '../config/types';
import { logDebug } from '../reporting/logger';

export type NoiseLoopState = 'stopped' | 'waiting' | 'animating';

export type NoiseSettings = Pick<
  EffectsSettings,
  | 'simpleNoiseEnabled'
  | 'simpleNoiseAmount'
  | 'simpleNoiseResolution'
  | 'simpleNoiseFps'
  | 'simpleNoiseMinBrightness'
  | 'simpleNoiseMaxBrightness'
  | 'simpleNoiseIdleEnabled'
  | 'simpleNoiseIdleAmount'
  | 'simpleNoiseIdleDelaySeconds'
  | 'simpleNoiseIdleRampSeconds'
>;

export const NOISE_KEYS: readonly (keyof NoiseSettings)[] = [
  'simpleNoiseEnabled',
  'simpleNoiseAmount',
  'simpleNoiseResolution',
  'simpleNoiseFps',
  'simpleNoiseMinBrightness',
  'simpleNoiseMaxBrightness',
  'simpleNoiseIdleEnabled',
  'simpleNoiseIdleAmount',
  'simpleNoiseIdleDelaySeconds',
  'simpleNoiseIdleRampSeconds',
];

const clamp = (value: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, value));
const num = (value: unknown, fallback: number) => (typeof value === 'number' && Number.isFinite(value) ? value : fallback);

/** 0..1 of the idle ramp at `now`, from the last terminal activity (null: none yet). */
export function idleRamp(settings: NoiseSettings, lastActivity: number | null, now: number): number {
  if (lastActivity === null) return 0;
  const idle = Math.max(0, now - lastActivity);
  const delay = Math.max(0, num(settings.simpleNoiseIdleDelaySeconds, 60)) * 1000;
  const length = Math.max(1, num(settings.simpleNoiseIdleRampSeconds, 6)) * 1000;
  if (idle <= delay) return 0;
  return Math.min(1, (idle - delay) / length);
}

export function targetOpacity(settings: NoiseSettings, lastActivity: number | null, now: number): number {
  if (!settings.simpleNoiseEnabled) return 0;
  const amount = clamp(num(settings.simpleNoiseAmount, 24), 0, 100);
  if (!settings.simpleNoiseIdleEnabled) return amount / 100;
  const idleAmount = clamp(num(settings.simpleNoiseIdleAmount, 50), 0, 100);
  return (amount + (idleAmount - amount) * idleRamp(settings, lastActivity, now)) / 100;
}

export function frameInterval(settings: NoiseSettings): number {
  const fps = num(settings.simpleNoiseFps, 24);
  return 1000 / (fps > 0 ? fps : 24);
}

export function brightnessRange(settings: NoiseSettings): { lo: number; hi: number } {
  const min = num(settings.simpleNoiseMinBrightness, 32);
  const max = num(settings.simpleNoiseMaxBrightness, 68);
  return { lo: Math.max(0, Math.min(min, max)), hi: Math.min(100, Math.max(min, max)) };
}

export function noiseSizes(settings: NoiseSettings, cssWidth: number, cssHeight: number, ratio: number) {
  const w = Math.max(1, Math.floor(cssWidth));
  const h = Math.max(1, Math.floor(cssHeight));
  const pixelWidth = Math.max(1, Math.floor(w * ratio));
  const pixelHeight = Math.max(1, Math.floor(h * ratio));
  const r = clamp(num(settings.simpleNoiseResolution, 50) / 100, 0.08, 1);
  return {
    pixelWidth,
    pixelHeight,
    bufferWidth: Math.max(24, Math.floor(pixelWidth * r)),
    bufferHeight: Math.max(24, Math.floor(pixelHeight * r)),
  };
}

/** Delay of the next wake-up check in ms; null stops the loop. */
export function checkDelay(settings: NoiseSettings, hidden: boolean, lastActivity: number | null, now: number): number | null {
  if (!settings.simpleNoiseEnabled) return null;
  if (hidden) return 1000;
  if (!settings.simpleNoiseIdleEnabled || !(num(settings.simpleNoiseIdleAmount, 50) > 0)) return null;
  if (lastActivity === null) return 1000;
  const idle = Math.max(0, now - lastActivity);
  const delay = Math.max(0, num(settings.simpleNoiseIdleDelaySeconds, 60)) * 1000;
  if (idle < delay) return Math.max(50, delay - idle);
  return 50;
}

export function fillNoise(data: Uint8ClampedArray, lo: number, hi: number, random: () => number): void {
  for (let i = 0; i < data.length; i += 4) {
    const grey = Math.round(((lo + random() * (hi - lo)) / 100) * 255);
    data[i] = grey;
    data[i + 1] = grey;
    data[i + 2] = grey;
    data[i + 3] = 255;
  }
}

export interface NoiseEnvironment {
  now(): number;
  requestFrame(callback: (time: number) => void): number;
  cancelFrame(handle: number): void;
  setTimeout(callback: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
  setInterval(callback: () => void, ms: number): unknown;
  clearInterval(handle: unknown): void;
  hidden(): boolean;
  random(): number;
  devicePixelRatio(): number;
  workspaceSize(): { width: number; height: number };
  lastActivity(): number | null;
  listen(target: 'window' | 'document', type: string, handler: () => void): () => void;
}

export class NoiseOverlay {
  state: NoiseLoopState = 'stopped';
  private settings: NoiseSettings | null = null;
  private buffer: HTMLCanvasElement | null = null;
  private frame: number | null = null;
  private check: unknown = null;
  private poll: unknown = null;
  private lastApplied: number | null = null;
  private lastFrameAt: number | null = null;
  private unlisten: Array<() => void> = [];
  private resizeListening = false;
  private visibilityListening = false;

  constructor(
    private canvas: HTMLCanvasElement | null,
    private readonly env: NoiseEnvironment,
  ) {}

  private setState(state: NoiseLoopState, reason: string): void {
    if (this.state === state) return;
    this.state = state;
    logDebug('simple-noise', `Loop ${state}`, { reason });
  }

  private opacityNow(): number {
    return this.settings ? targetOpacity(this.settings, this.env.lastActivity(), this.env.now()) : 0;
  }

  private applyOpacity(value: number): void {
    if (!this.canvas) return;
    if (this.lastApplied !== null && Math.abs(value - this.lastApplied) <= 0.001) return;
    this.lastApplied = value;
    this.canvas.style.opacity = String(value);
    this.canvas.hidden = !(value > 0);
  }

  private clearCanvas(): void {
    const context = this.canvas?.getContext('2d');
    if (this.canvas && context) context.clearRect(0, 0, this.canvas.width, this.canvas.height);
  }

  private size(): void {
    const canvas = this.canvas;
    if (!canvas || !this.settings) return;
    const css = this.env.workspaceSize();
    const sizes = noiseSizes(this.settings, css.width, css.height, this.env.devicePixelRatio());
    if (canvas.width !== sizes.pixelWidth) canvas.width = sizes.pixelWidth;
    if (canvas.height !== sizes.pixelHeight) canvas.height = sizes.pixelHeight;
    canvas.style.imageRendering = 'pixelated';
    if (!this.buffer) this.buffer = canvas.ownerDocument.createElement('canvas');
    if (this.buffer.width !== sizes.bufferWidth) this.buffer.width = sizes.bufferWidth;
    if (this.buffer.height !== sizes.bufferHeight) this.buffer.height = sizes.bufferHeight;
  }

  private draw(): void {
    const canvas = this.canvas;
    const buffer = this.buffer;
    const context = canvas?.getContext('2d');
    const bufferContext = buffer?.getContext('2d');
    if (!canvas || !buffer || !context || !bufferContext || !this.settings) return;
    const { lo, hi } = brightnessRange(this.settings);
    const image = bufferContext.createImageData(buffer.width, buffer.height);
    fillNoise(image.data, lo, hi, this.env.random);
    bufferContext.putImageData(image, 0, 0);
    context.imageSmoothingEnabled = false;
    context.clearRect(0, 0, canvas.width, canvas.height);
    context.drawImage(buffer, 0, 0, canvas.width, canvas.height);
  }

  private startFrames(reason: string): void {
    if (this.frame !== null) return;
    this.cancelCheck();
    this.setState('animating', reason);
    this.frame = this.env.requestFrame((time) => this.onFrame(time));
  }

  private leaveFrames(): void {
    if (this.frame !== null) this.env.cancelFrame(this.frame);
    this.frame = null;
  }

  private onFrame(time: number): void {
    this.frame = null;
    const settings = this.settings;
    if (!settings || !settings.simpleNoiseEnabled) {
      this.stop('effect disabled during frame');
      return;
    }
    if (this.env.hidden()) {
      this.scheduleCheck('document hidden');
      return;
    }
    const opacity = this.opacityNow();
    this.applyOpacity(opacity);
    if (!(opacity > 0)) {
      this.clearCanvas();
      this.scheduleCheck('zero opacity');
      return;
    }
    this.setState('animating', 'frame');
    if (this.lastFrameAt === null || time - this.lastFrameAt >= frameInterval(settings) - 0.5) {
      this.lastFrameAt = time;
      this.size();
      this.draw();
    }
    this.frame = this.env.requestFrame((next) => this.onFrame(next));
  }

  private cancelCheck(): void {
    if (this.check !== null) this.env.clearTimeout(this.check);
    this.check = null;
  }

  private scheduleCheck(reason: string): void {
    this.leaveFrames();
    this.cancelCheck();
    const settings = this.settings;
    const delay = settings ? checkDelay(settings, this.env.hidden(), this.env.lastActivity(), this.env.now()) : null;
    if (delay === null) {
      this.setState('stopped', reason);
      return;
    }
    this.setState('waiting', reason);
    this.check = this.env.setTimeout(() => {
      this.check = null;
      this.startFrames('check');
    }, Math.max(50, Math.round(delay)));
  }

  private stop(reason: string): void {
    this.leaveFrames();
    this.cancelCheck();
    this.setState('stopped', reason);
  }

  private stopPoll(): void {
    if (this.poll !== null) this.env.clearInterval(this.poll);
    this.poll = null;
  }

  private startPoll(): void {
    if (this.poll !== null) return;
    this.poll = this.env.setInterval(() => {
      const settings = this.settings;
      if (!settings || !settings.simpleNoiseEnabled || !settings.simpleNoiseIdleEnabled) {
        this.stopPoll();
        return;
      }
      if (this.env.hidden() || this.frame !== null) return;
      if (this.opacityNow() > 0) this.startFrames('wake poll');
      else if (this.check === null) this.scheduleCheck('wake poll');
    }, 500);
  }

  apply(settings: NoiseSettings): void {
    this.settings = settings;
    if (!this.canvas) return;
    this.lastApplied = null;
    this.applyOpacity(this.opacityNow());
    this.canvas.style.mixBlendMode = 'normal';
    if (!this.resizeListening) {
      this.resizeListening = true;
      this.unlisten.push(this.env.listen('window', 'resize', () => this.size()));
    }
    if (!this.visibilityListening) {
      this.visibilityListening = true;
      const onVisibility = () => {
        if (this.settings?.simpleNoiseEnabled && !this.env.hidden()) {
          this.cancelCheck();
          this.startFrames('visibility change');
        } else {
          this.scheduleCheck('visibility change');
        }
      };
      this.unlisten.push(this.env.listen('document', 'visibilitychange', onVisibility), this.env.listen('window', 'focus', onVisibility));
    }
    if (settings.simpleNoiseEnabled) {
      if (settings.simpleNoiseIdleEnabled) this.startPoll();
      else this.stopPoll();
      this.size();
      this.cancelCheck();
      if (this.opacityNow() > 0 && !this.env.hidden()) this.startFrames('apply effect');
      else this.scheduleCheck('apply effect waiting');
    } else {
      this.stop('effect disabled');
      this.stopPoll();
      this.clearCanvas();
    }
  }

  cleanup(): void {
    this.stop('effect cleanup');
    this.stopPoll();
    for (const off of this.unlisten.splice(0)) off();
    this.resizeListening = false;
    this.visibilityListening = false;
    this.canvas = null;
    this.buffer = null;
  }
}

export function pickNoiseSettings(effects: EffectsSettings): NoiseSettings {
  const out = {} as Record<string, unknown>;
  for (const key of NOISE_KEYS) out[key] = effects[key];
  return out as NoiseSettings;
}

export function noiseSettingsChanged(a: EffectsSettings, b: EffectsSettings): boolean {
  return NOISE_KEYS.some((key) => a[key] !== b[key]);
}
