// Usage events: a queue in the page's local storage, sent in batches of at most 20 to the
// usage-event service the runtime configuration names. Events are dropped (not kept) while
// analytics is off or unconfigured in a page; only the main window configures it.

import { logWarn } from './logger';
import { APP_ID, APP_VERSION, INGEST_PATH, trimBase } from './siteSettings';

export type UsageProps = Record<string, unknown>;

export interface TrackOptions {
  immediate?: boolean;
}

export interface AnalyticsEvent {
  id: string;
  installId: string;
  sessionId: string;
  appVersion: string;
  name: string;
  ts: string;
  props: Record<string, string | number | boolean>;
}

export interface AnalyticsIdentity {
  installId: string;
  sessionId: string;
  appVersion: string;
  os: string;
  locale: string;
}

export const QUEUE_KEY = 'harrowmint.analytics.queue.v1';
export const SESSION_KEY = 'harrowmint.analytics.session.v1';
export const INSTALL_KEY_PREFIX = 'harrowmint.analytics.install.v1.';
export const QUEUE_LIMIT = 400;
export const BATCH_SIZE = 20;
export const FLUSH_DELAY_MS = 120_000;
export const REQUEST_TIMEOUT_MS = 2000;
/** The queue is written to storage at most this often; an event that must go now writes at once. */
export const WRITE_INTERVAL_MS = 1000;

const ALLOWED_PROPS = new Set([
  'surface', 'displayKey', 'tabCount', 'layoutMode', 'themeId', 'featureFlag', 'provider', 'model', 'mode', 'success',
  'errorKind', 'os', 'locale', 'panelName', 'presetKind', 'appVersion', 'featureKey', 'accessState', 'stepCount',
]);

export type UsageStorage = Pick<Storage, 'getItem' | 'setItem'>;
export type UsageFetch = (url: string, init: RequestInit) => Promise<{ ok: boolean; status: number }>;

interface Environment {
  storage: () => UsageStorage | null;
  fetch: UsageFetch;
  setTimer: (fn: () => void, ms: number) => unknown;
  clearTimer: (handle: unknown) => void;
  now: () => Date;
  uuid: () => string;
  navigator: () => NavigatorLike | undefined;
}

interface NavigatorLike {
  platform?: string;
  language?: string;
  userAgentData?: { platform?: string };
}

function pageStorage(): UsageStorage | null {
  try {
    return typeof window !== 'undefined' && window.localStorage ? window.localStorage : null;
  } catch {
    return null;
  }
}

const defaultEnvironment: Environment = {
  storage: pageStorage,
  fetch: (url, init) => fetch(url, init),
  setTimer: (fn, ms) => setTimeout(fn, ms),
  clearTimer: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
  now: () => new Date(),
  uuid: () => globalThis.crypto.randomUUID(),
  navigator: () => (typeof navigator === 'undefined' ? undefined : (navigator as unknown as NavigatorLike)),
};

let env: Environment = defaultEnvironment;
let settings = { enabled: false, endpointBaseUrl: '', profile: 'default' };
let timer: unknown = null;
let inFlight: Promise<void> | null = null;
// An immediate flush asked for while one was in flight: sent as soon as that one ends,
// not 120 s later (app_opened right behind app_installed on a first start).
let flushAgain = false;
// The queue as this page last read or wrote it, with the stored text it was read from or last
// written as: a burst of deliveries works on it in memory and writes the storage once a
// second at most, instead of parsing and writing the whole queue for each. The stored text is
// still read each time and compared: text that is not that one (written by anyone else) is
// parsed anew.
let held: { stored: string | null; queue: AnalyticsEvent[]; dirty: boolean } | null = null;
let writeTimer: unknown = null;
let lastWriteAt = Number.NEGATIVE_INFINITY;

/** Tests: replace parts of the environment and forget every setting. */
export function resetAnalytics(overrides: Partial<Environment> = {}): void {
  if (timer !== null) env.clearTimer(timer);
  if (writeTimer !== null) env.clearTimer(writeTimer);
  env = { ...defaultEnvironment, ...overrides };
  settings = { enabled: false, endpointBaseUrl: '', profile: 'default' };
  timer = null;
  inFlight = null;
  flushAgain = false;
  held = null;
  writeTimer = null;
  lastWriteAt = Number.NEGATIVE_INFINITY;
}

function read(storage: UsageStorage, key: string): string | null {
  try {
    return storage.getItem(key);
  } catch {
    return null;
  }
}

function write(storage: UsageStorage, key: string, value: string): void {
  try {
    storage.setItem(key, value);
  } catch {
    // a full storage loses the write, never the page
  }
}

function ensureId(storage: UsageStorage | null, key: string): { id: string; created: boolean } {
  if (!storage) return { id: env.uuid(), created: false };
  const stored = read(storage, key);
  if (stored && stored.trim() !== '') return { id: stored, created: false };
  const id = env.uuid();
  write(storage, key, id);
  return { id, created: true };
}

function installKey(profile: string): string {
  return INSTALL_KEY_PREFIX + profile;
}

export function analyticsIdentity(): AnalyticsIdentity {
  const storage = env.storage();
  const nav = env.navigator();
  const platform = nav?.userAgentData?.platform || nav?.platform || '';
  return {
    installId: ensureId(storage, installKey(settings.profile)).id,
    sessionId: ensureId(storage, SESSION_KEY).id,
    appVersion: APP_VERSION,
    os: platform ? platform.toLowerCase() : 'unknown',
    locale: nav?.language || 'unknown',
  };
}

export function configureAnalytics(next: { enabled: boolean; endpointBaseUrl: string; profile?: string }): { installId: string; firstRun: boolean } {
  settings = {
    enabled: next.enabled,
    endpointBaseUrl: trimBase(next.endpointBaseUrl ?? ''),
    profile: next.profile && next.profile.trim() !== '' ? next.profile : 'default',
  };
  const storage = env.storage();
  const install = ensureId(storage, installKey(settings.profile));
  ensureId(storage, SESSION_KEY);
  if (settings.enabled) {
    if (storage && readQueue(storage).length > 0) schedule();
  } else if (timer !== null) {
    env.clearTimer(timer);
    timer = null;
  }
  return { installId: install.id, firstRun: install.created };
}

/** Only the allowed keys with text, number or Boolean values. */
export function filterProps(props: UsageProps): Record<string, string | number | boolean> {
  const out: Record<string, string | number | boolean> = {};
  for (const [key, value] of Object.entries(props)) {
    if (!ALLOWED_PROPS.has(key)) continue;
    if (typeof value === 'string' || typeof value === 'boolean' || (typeof value === 'number' && Number.isFinite(value))) out[key] = value;
  }
  return out;
}

function parseQueue(text: string | null): AnalyticsEvent[] {
  if (!text) return [];
  try {
    const parsed: unknown = JSON.parse(text);
    return Array.isArray(parsed) ? (parsed.filter((e) => typeof e === 'object' && e !== null && typeof (e as AnalyticsEvent).id === 'string') as AnalyticsEvent[]) : [];
  } catch {
    return [];
  }
}

/** The queue (not to be changed in place: `writeQueue` takes a new one). */
function readQueue(storage: UsageStorage): readonly AnalyticsEvent[] {
  const text = read(storage, QUEUE_KEY);
  if (held && text === held.stored) return held.queue;
  if (writeTimer !== null) env.clearTimer(writeTimer);
  writeTimer = null;
  held = { stored: text, queue: parseQueue(text), dirty: false };
  return held.queue;
}

function persistQueue(storage: UsageStorage): void {
  if (writeTimer !== null) env.clearTimer(writeTimer);
  writeTimer = null;
  if (!held?.dirty) return;
  const text = JSON.stringify(held.queue);
  write(storage, QUEUE_KEY, text);
  held.stored = text;
  held.dirty = false;
  lastWriteAt = env.now().getTime();
}

/**
 * Replaces the queue just read with `readQueue`: written at once when `now` or when the last
 * write is a second ago, else within that second.
 */
function writeQueue(storage: UsageStorage, queue: AnalyticsEvent[], now = false): void {
  held = { stored: held ? held.stored : read(storage, QUEUE_KEY), queue, dirty: true };
  const since = env.now().getTime() - lastWriteAt;
  if (now || !(since < WRITE_INTERVAL_MS)) {
    persistQueue(storage);
    return;
  }
  if (writeTimer === null) {
    writeTimer = env.setTimer(() => {
      writeTimer = null;
      const current = env.storage();
      if (current) persistQueue(current);
    }, WRITE_INTERVAL_MS - since);
  }
}

function schedule(): void {
  if (!settings.enabled || timer !== null) return;
  timer = env.setTimer(() => {
    timer = null;
    void flushAnalytics();
  }, FLUSH_DELAY_MS);
}

/** A display key that holds an address ("web:…") is sent as "web". */
function sanitize(props: UsageProps): UsageProps {
  if (typeof props.displayKey === 'string' && props.displayKey.startsWith('web:')) return { ...props, displayKey: 'web' };
  return props;
}

/** One entry of `trackMany`: an event, or `count` equal events in a row. */
export interface UsageEntry {
  name: string;
  props?: UsageProps;
  count?: number;
}

export interface TrackManyOptions extends TrackOptions {
  /** Events older than `entries` that were let go before they reached this page. */
  dropped?: number;
}

function entryCount(entry: UsageEntry): number {
  const count = entry.count ?? 1;
  return Number.isSafeInteger(count) && count > 0 ? count : 1;
}

export function track(name: string, props: UsageProps = {}, options: TrackOptions = {}): void {
  trackMany([{ name, props }], options);
}

/**
 * Records many events, oldest first, as `track` records each, with one read and one write of
 * the queue: a burst (control API telemetry) costs the page about as much as one event. Only the
 * newest 400 can stay in the queue, so only those are built; the rest count as dropped.
 */
export function trackMany(entries: readonly UsageEntry[], options: TrackManyOptions = {}): void {
  const storage = env.storage();
  if (!storage || !settings.enabled) return;
  const identity = analyticsIdentity();
  const ts = env.now().toISOString();
  let given = Math.max(0, options.dropped ?? 0);
  const fresh: AnalyticsEvent[] = [];
  for (let i = entries.length - 1; i >= 0; i -= 1) {
    const entry = entries[i];
    const count = entryCount(entry);
    given += count;
    const take = Math.min(count, QUEUE_LIMIT - fresh.length);
    if (take <= 0) continue;
    const withIdentity: UsageProps = { ...sanitize(entry.props ?? {}) };
    if (withIdentity.os === undefined) withIdentity.os = identity.os;
    if (withIdentity.locale === undefined) withIdentity.locale = identity.locale;
    if (withIdentity.appVersion === undefined) withIdentity.appVersion = identity.appVersion;
    const props = filterProps(withIdentity);
    for (let k = 0; k < take; k += 1) {
      fresh.push({
        id: env.uuid(),
        installId: identity.installId,
        sessionId: identity.sessionId,
        appVersion: APP_VERSION,
        name: entry.name,
        ts,
        props: { ...props },
      });
    }
  }
  if (given === 0) return;
  fresh.reverse();
  let queue: AnalyticsEvent[] = readQueue(storage).concat(fresh);
  let droppedCount = given - fresh.length;
  if (queue.length > QUEUE_LIMIT) {
    droppedCount += queue.length - QUEUE_LIMIT;
    queue = queue.slice(queue.length - QUEUE_LIMIT);
  }
  if (droppedCount > 0) {
    logWarn('analytics', 'Dropped oldest queued analytics events because the local buffer hit its cap', { droppedCount, queueLimit: QUEUE_LIMIT });
  }
  if (fresh.length > 0) writeQueue(storage, queue, options.immediate);
  if (options.immediate || queue.length >= BATCH_SIZE) {
    if (inFlight) flushAgain = true;
    void flushAnalytics();
  } else schedule();
}

/**
 * One delivery of control API telemetry: {events: [{name, props, count}], dropped}, oldest
 * first, many events at a time (the native side gathers them, a few deliveries a second).
 * Entries without a name are skipped; null when the payload is no delivery at all.
 */
export function readTelemetryDelivery(payload: unknown): { entries: UsageEntry[]; dropped: number } | null {
  if (typeof payload !== 'object' || payload === null) return null;
  const { events, dropped } = payload as { events?: unknown; dropped?: unknown };
  if (!Array.isArray(events)) return null;
  const entries: UsageEntry[] = [];
  for (const item of events) {
    if (typeof item !== 'object' || item === null) continue;
    const { name, props, count } = item as { name?: unknown; props?: unknown; count?: unknown };
    if (typeof name !== 'string') continue;
    entries.push({
      name,
      props: typeof props === 'object' && props !== null && !Array.isArray(props) ? (props as UsageProps) : {},
      count: typeof count === 'number' ? count : 1,
    });
  }
  return { entries, dropped: typeof dropped === 'number' && Number.isSafeInteger(dropped) && dropped > 0 ? dropped : 0 };
}

function errorText(error: unknown): string {
  if (error instanceof Error) return error.name === 'AbortError' ? 'Analytics flush timed out' : error.message;
  return String(error);
}

export function flushAnalytics(): Promise<void> {
  if (inFlight) return inFlight;
  const storage = env.storage();
  if (!settings.enabled || settings.endpointBaseUrl === '' || !storage) return Promise.resolve();
  const queue = readQueue(storage);
  if (queue.length === 0) return Promise.resolve();
  const first = queue[0];
  const batch = queue
    .filter((e) => e.installId === first.installId && e.sessionId === first.sessionId && e.appVersion === first.appVersion)
    .slice(0, BATCH_SIZE);
  const endpoint = settings.endpointBaseUrl + INGEST_PATH;
  const body = JSON.stringify({
    appId: APP_ID,
    appVersion: first.appVersion,
    installId: first.installId,
    sessionId: first.sessionId,
    sentAt: env.now().toISOString(),
    // The id lets the service drop a batch it took whose answer was lost (aborted at 2 s) and that is sent again.
    events: batch.map((e) => ({ id: e.id, name: e.name, ts: e.ts, props: e.props })),
  });
  const controller = typeof AbortController === 'undefined' ? null : new AbortController();
  const timeout = env.setTimer(() => controller?.abort(), REQUEST_TIMEOUT_MS);
  let sentOk = false;
  const run = (async () => {
    try {
      const response = await env.fetch(endpoint, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body,
        keepalive: true,
        signal: controller?.signal,
      });
      if (!response.ok) throw new Error(`Analytics flush failed with ${response.status}`);
      const sent = new Set(batch.map((e) => e.id));
      writeQueue(storage, readQueue(storage).filter((e) => !sent.has(e.id)));
      sentOk = true;
    } catch (error) {
      logWarn('analytics', 'Analytics flush failed; keeping queue for retry', { batchSize: batch.length, endpoint, error: errorText(error) });
    } finally {
      env.clearTimer(timeout);
      inFlight = null;
      // A full batch still waiting (a backlog after an outage) goes now, not 120 s later.
      const again = sentOk && (flushAgain || readQueue(storage).length >= BATCH_SIZE);
      flushAgain = false;
      if (again && settings.enabled && readQueue(storage).length > 0) void flushAnalytics();
      else if (settings.enabled && readQueue(storage).length > 0) schedule();
    }
  })();
  inFlight = run;
  return run;
}

/** The queued events (tests and the test hook). */
export function queuedEvents(): AnalyticsEvent[] {
  const storage = env.storage();
  return storage ? [...readQueue(storage)] : [];
}

/** Writes a queue change still waiting for its second (the page is going away). */
export function persistAnalytics(): void {
  const storage = env.storage();
  if (storage) persistQueue(storage);
}
