// The logic of AI Help's own settings panel: model choices and their search, the model list
// loaded 350 ms after the provider settings stop changing, the connection test's status
// text, and the number fields' readings.

import type { AssistantSettings } from '../config/types';
import { errorMessage } from '../services/errors';
import { loadAssistantModels } from '../services/providers';

export const MODEL_LOAD_DELAY_MS = 350;
export const NEED_PROVIDER_STATUS = 'Add an endpoint and API key to auto-load model ids from the provider.';
export const MODELS_FAILED_STATUS = 'Could not load model ids from the provider.';

export function modelChoices(currentModel: string, discovered: readonly string[]): string[] {
  const out: string[] = [];
  for (const id of [currentModel.trim(), ...discovered]) {
    if (id && !out.includes(id)) out.push(id);
  }
  return out;
}

export function filterModelChoices(choices: readonly string[], search: string): string[] {
  const needle = search.trim().toLowerCase();
  return needle ? choices.filter((c) => c.toLowerCase().includes(needle)) : [...choices];
}

export function modelsStatusText(result: { endpoint: string; models: string[] }): string {
  return result.models.length > 0
    ? `Loaded ${result.models.length} model ids from ${result.endpoint}`
    : `Checked ${result.endpoint}, but it did not return any model ids. Keeping the current model available for manual use.`;
}

export function connectionStatusText(content: string, model: string): string {
  const preview = content.trim().replace(/\s+/g, ' ').slice(0, 120);
  if (model && preview) return `Live provider response from ${model}: ${preview}`;
  if (model) return `Live provider response from ${model}`;
  if (preview) return `Live provider response received: ${preview}`;
  return 'Live provider response received';
}

/** An integer field's value clamped to its range; text that is no integer gives `fallback`. */
export function readIntegerField(text: string, min: number, max: number, fallback: number): number {
  const value = /^\s*[-+]?\d+\s*$/.test(text) ? Number.parseInt(text, 10) : Number.NaN;
  if (!Number.isFinite(value)) return fallback;
  return Math.min(max, Math.max(min, value));
}

export type ModelLoad = (settings: Pick<AssistantSettings, 'endpoint' | 'apiKey' | 'provider'>) => ReturnType<typeof loadAssistantModels>;

export interface ModelLoaderOutput {
  setStatus(status: string | null): void;
  setModels(models: string[]): void;
  setLoading(loading: boolean): void;
}

/** The timers of the page (injectable for tests). */
export interface LoaderClock {
  now(): number;
  setTimer(fn: () => void, ms: number): unknown;
  clearTimer(handle: unknown): void;
}

const pageClock: LoaderClock = {
  now: () => performance.now(),
  setTimer: (fn, ms) => setTimeout(fn, ms),
  clearTimer: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
};

// The wait is counted in steps of this length.
const WAIT_STEP_MS = 50;

/**
 * Loads the model list once the provider settings have been still for 350 ms; a change or
 * `cancel` meanwhile abandons the pending load, and the result of an abandoned load is dropped.
 * The 350 ms are counted in 50 ms steps, a step that came late counting as one step: while the
 * page's thread was held (a busy machine), keys typed meanwhile wait behind the late timer, so
 * that time proves nothing about the settings being still.
 */
export class ModelAutoLoader {
  private timer: unknown = null;
  private generation = 0;

  constructor(
    private readonly out: ModelLoaderOutput,
    private readonly load: ModelLoad = loadAssistantModels,
    private readonly clock: LoaderClock = pageClock,
  ) {}

  schedule(settings: Pick<AssistantSettings, 'endpoint' | 'apiKey' | 'provider'>): void {
    this.cancel();
    if (!settings.endpoint.trim() || !settings.apiKey.trim()) {
      this.out.setStatus(NEED_PROVIDER_STATUS);
      return;
    }
    const generation = this.generation;
    let waited = 0;
    let last = this.clock.now();
    const step = () => {
      const now = this.clock.now();
      waited += Math.min(now - last, WAIT_STEP_MS);
      last = now;
      if (waited < MODEL_LOAD_DELAY_MS) {
        this.timer = this.clock.setTimer(step, WAIT_STEP_MS);
        return;
      }
      this.timer = null;
      this.start(settings, generation);
    };
    this.timer = this.clock.setTimer(step, WAIT_STEP_MS);
  }

  cancel(): void {
    this.generation += 1;
    if (this.timer !== null) this.clock.clearTimer(this.timer);
    this.timer = null;
  }

  private start(settings: Pick<AssistantSettings, 'endpoint' | 'apiKey' | 'provider'>, generation: number): void {
    this.out.setLoading(true);
    this.load(settings).then(
      (result) => {
        if (generation !== this.generation) return;
        this.out.setModels(result.models);
        this.out.setStatus(modelsStatusText(result));
        this.out.setLoading(false);
      },
      (error: unknown) => {
        if (generation !== this.generation) return;
        this.out.setStatus(errorMessage(error, MODELS_FAILED_STATUS));
        this.out.setLoading(false);
      },
    );
  }
}
