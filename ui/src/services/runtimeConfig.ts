// The runtime configuration: fetched once per window page from the site's insights
// service, it says whether usage events are sent and where, where feedback goes and where
// the legacy update document is. It never fails: every failure keeps the defaults in
// force and records why in lastError.

import { create } from 'zustand';
import { INSIGHTS_BASE_URL, LOCAL_INSIGHTS_BASE_URL, RUNTIME_CONFIG_PATH, trimBase } from '../reporting/siteSettings';

export type RuntimeSource = 'production-default' | 'production-remote' | 'local-default' | 'local-remote';

export interface RuntimeConfig {
  analyticsEnabled: boolean;
  analyticsBaseUrl: string;
  feedbackBaseUrl: string;
  desktopUpdateInfoUrl: string | null;
  runtimeConfigUrl: string;
  source: RuntimeSource;
  useLocalInsightsForTesting: boolean;
  updatedAt: string | null;
  lastError: string | null;
}

export function defaultRuntimeConfig(useLocal = false): RuntimeConfig {
  const base = useLocal ? LOCAL_INSIGHTS_BASE_URL : INSIGHTS_BASE_URL;
  return {
    analyticsEnabled: true,
    analyticsBaseUrl: base,
    feedbackBaseUrl: base,
    desktopUpdateInfoUrl: null,
    runtimeConfigUrl: base + RUNTIME_CONFIG_PATH,
    source: useLocal ? 'local-default' : 'production-default',
    useLocalInsightsForTesting: useLocal,
    updatedAt: null,
    lastError: null,
  };
}

function nonEmptyBase(value: unknown, fallback: string): string {
  if (typeof value !== 'string') return fallback;
  const trimmed = trimBase(value);
  return trimmed === '' ? fallback : trimmed;
}

/** The defaults with the remote document's known keys laid over them. */
export function mergeRuntimeDocument(document: unknown, useLocal: boolean, now: () => Date = () => new Date()): RuntimeConfig {
  const defaults = defaultRuntimeConfig(useLocal);
  const doc = typeof document === 'object' && document !== null && !Array.isArray(document) ? (document as Record<string, unknown>) : {};
  const updateUrl = typeof doc.desktopUpdateInfoUrl === 'string' ? doc.desktopUpdateInfoUrl.trim() : '';
  return {
    ...defaults,
    analyticsEnabled: typeof doc.analyticsEnabled === 'boolean' ? doc.analyticsEnabled : defaults.analyticsEnabled,
    analyticsBaseUrl: nonEmptyBase(doc.analyticsBaseUrl, defaults.analyticsBaseUrl),
    feedbackBaseUrl: nonEmptyBase(doc.feedbackBaseUrl, defaults.feedbackBaseUrl),
    desktopUpdateInfoUrl: updateUrl === '' ? defaults.desktopUpdateInfoUrl : updateUrl,
    source: useLocal ? 'local-remote' : 'production-remote',
    updatedAt: typeof doc.updatedAt === 'string' && doc.updatedAt.trim() !== '' ? doc.updatedAt : now().toISOString(),
    lastError: null,
  };
}

export type FetchLike = (input: string, init?: RequestInit) => Promise<Response>;

/** Fetches and resolves the configuration; never throws. */
export async function resolveRuntimeConfig(useLocal: boolean, fetchImpl: FetchLike = (u, i) => fetch(u, i)): Promise<RuntimeConfig> {
  const defaults = defaultRuntimeConfig(useLocal);
  try {
    const response = await fetchImpl(defaults.runtimeConfigUrl, { headers: { Accept: 'application/json' } });
    if (!response.ok) return { ...defaults, lastError: `Runtime config request failed with ${response.status}.` };
    const document: unknown = JSON.parse(await response.text());
    return mergeRuntimeDocument(document, useLocal);
  } catch (error) {
    const message = error instanceof Error ? error.message : '';
    return { ...defaults, lastError: message || 'Could not load runtime config.' };
  }
}

export interface RuntimeConfigState {
  runtimeConfig: RuntimeConfig;
  isLoading: boolean;
  /** True once a refresh has finished in this page. */
  loaded: boolean;
  refreshRuntimeConfig(useLocal?: boolean): Promise<RuntimeConfig>;
}

let fetchSource: FetchLike = (u, i) => fetch(u, i);

/** Tests: where the store fetches from. */
export function setRuntimeConfigFetch(next: FetchLike | null): void {
  fetchSource = next ?? ((u, i) => fetch(u, i));
}

export const useRuntimeConfigStore = create<RuntimeConfigState>()((set) => ({
  runtimeConfig: defaultRuntimeConfig(false),
  isLoading: false,
  loaded: false,
  async refreshRuntimeConfig(useLocal = false) {
    set({ isLoading: true });
    const next = await resolveRuntimeConfig(useLocal, fetchSource);
    set({ runtimeConfig: next, isLoading: false, loaded: true });
    return next;
  },
}));

/** The one store of this page (its state and actions). */
export const RuntimeConfigStore = useRuntimeConfigStore;

export function refreshRuntimeConfig(useLocal = false): Promise<RuntimeConfig> {
  return useRuntimeConfigStore.getState().refreshRuntimeConfig(useLocal);
}

const SOURCE_LABELS: Record<string, string> = {
  'production-default': 'Production defaults',
  'production-remote': 'Production server',
  'local-default': 'Local test defaults',
  'local-remote': 'Local test server',
};

export function runtimeSourceLabel(source: string): string {
  return SOURCE_LABELS[source] ?? source;
}

/** The rows of the settings window's "Runtime source details", in order. */
export function runtimeSourceRows(config: RuntimeConfig): string[] {
  const rows = [
    `Source: ${runtimeSourceLabel(config.source)}`,
    `Config URL: ${config.runtimeConfigUrl}`,
    `Analytics Base: ${config.analyticsBaseUrl}`,
    `Feedback Base: ${config.feedbackBaseUrl}`,
  ];
  if (config.lastError) rows.push(`Last error: ${config.lastError}`);
  return rows;
}
