import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { resetContactPreferenceStore, updateContactPreference } from './contactPreferences';
import { submitFeedback, feedbackErrorKind } from './feedback';
import * as logger from '../reporting/logger';
import { useNotificationStore } from '../reporting/notifications';
import { defaultRuntimeConfig, mergeRuntimeDocument, resolveRuntimeConfig, runtimeSourceLabel } from './runtimeConfig';
import { CONTROL_URL, FALLBACK_URL, loadStartupDisplay, ONSTART_URL, SEEN_ONSTART_KEY } from './startupNotice';
import { announceUpdate, checkForUpdate, compareVersions, installUpdate, resetUpdateNotices, type UpdateInfo } from './updates';
import {
  BATCH_SIZE, configureAnalytics, FLUSH_DELAY_MS, flushAnalytics, persistAnalytics, QUEUE_KEY, queuedEvents, readTelemetryDelivery, resetAnalytics, track,
  trackMany, WRITE_INTERVAL_MS,
} from '../reporting/usage';
import { decorateSiteLink, mayEmbedWebsite } from './webDisplays';

function memoryStorage(initial: Record<string, string> = {}) {
  const items = new Map(Object.entries(initial));
  return {
    items,
    storage: { getItem: (k: string) => items.get(k) ?? null, setItem: (k: string, v: string) => void items.set(k, v) },
  };
}

function reply(status: number, body: unknown): Response {
  return new Response(typeof body === 'string' ? body : JSON.stringify(body), { status });
}

describe('runtime configuration', () => {
  it.each([
    ['only analyticsEnabled false', { analyticsEnabled: false }, { analyticsEnabled: false, analyticsBaseUrl: 'https://harrowmint.app/hmnt-metrics' }],
    ['a base with three trailing slashes', { analyticsBaseUrl: 'https://m.example/base///' }, { analyticsBaseUrl: 'https://m.example/base' }],
    ['an update address of blanks', { desktopUpdateInfoUrl: '   ' }, { desktopUpdateInfoUrl: null }],
    ['an update address with blanks around', { desktopUpdateInfoUrl: ' https://u.example/a.json ' }, { desktopUpdateInfoUrl: 'https://u.example/a.json' }],
    ['null analyticsEnabled and unknown keys', { analyticsEnabled: null, schemaVersion: 7, other: 1 }, { analyticsEnabled: true }],
    ['an empty feedback base', { feedbackBaseUrl: '' }, { feedbackBaseUrl: 'https://harrowmint.app/hmnt-metrics' }],
  ])('merges %s', (_name, doc, expected) => {
    const merged = mergeRuntimeDocument(doc, false);
    expect(merged).toMatchObject({ ...expected, source: 'production-remote', lastError: null });
    expect(merged.updatedAt).not.toBeNull();
  });

  it.each([
    ['a 503', () => Promise.resolve(reply(503, '')), 'Runtime config request failed with 503.'],
    ['a body that is not JSON', () => Promise.resolve(reply(200, '<html>')), expect.stringContaining('JSON')],
    ['a network failure without text', () => Promise.reject(new Error('')), 'Could not load runtime config.'],
  ])('falls back to the defaults on %s', async (_name, fetchImpl, error) => {
    const result = await resolveRuntimeConfig(false, fetchImpl);
    expect(result).toEqual({ ...defaultRuntimeConfig(false), lastError: error });
  });

  it('asks the chosen base for JSON and labels the source', async () => {
    const fetchImpl = vi.fn(async () => reply(200, { updatedAt: '2026-01-01T00:00:00Z' }));
    const result = await resolveRuntimeConfig(true, fetchImpl);
    expect(fetchImpl).toHaveBeenCalledWith('http://127.0.0.1:38173/api/v1/runtime-config', { headers: { Accept: 'application/json' } });
    expect(result).toMatchObject({ source: 'local-remote', useLocalInsightsForTesting: true, updatedAt: '2026-01-01T00:00:00Z' });
    expect(['production-default', 'production-remote', 'local-default', 'local-remote', 'odd'].map(runtimeSourceLabel)).toEqual([
      'Production defaults', 'Production server', 'Local test defaults', 'Local test server', 'odd',
    ]);
  });
});

describe('start-up display', () => {
  const dsp = 'https://harrowmint.app/dsp/';
  function sources(docs: Record<string, string | Error>, initial: Record<string, string> = {}) {
    const mem = memoryStorage(initial);
    const fetched: string[] = [];
    return {
      mem,
      fetched,
      overrides: {
        storage: () => mem.storage,
        now: () => new Date('2026-12-16T00:00:00Z'),
        fetchText: async (url: string) => {
          fetched.push(url);
          const doc = docs[url];
          if (doc === undefined || doc instanceof Error) throw doc ?? new Error('Request returned status 404');
          return doc;
        },
      },
    };
  }
  const onstart = (extra: object = {}) => JSON.stringify({ id: 'n1', enabled: true, title: ' News ', url: 'https://example.com/news', ...extra });
  const control = (tab: object) => JSON.stringify({ startupTab: tab });

  it('shows a one-off notice once, then falls through to the standing tab; "always" shows every run', async () => {
    const docs = { [ONSTART_URL]: onstart(), [CONTROL_URL]: control({ key: 'k', contentUrl: `${dsp}body.txt`, format: 'text' }), [`${dsp}body.txt`]: 'hello' };
    const s = sources(docs);
    const first = await loadStartupDisplay(s.overrides);
    expect(first).toMatchObject({ key: 'onstart:n1', title: 'News', focusOnOpen: true, content: { controlUrl: ONSTART_URL, launchUrl: 'https://example.com/news', body: '' } });
    expect(JSON.parse(s.mem.items.get(SEEN_ONSTART_KEY)!)).toEqual(['n1']);
    const second = await loadStartupDisplay(s.overrides);
    expect(second).toMatchObject({ key: 'k', content: { format: 'text', body: 'hello', sourceUrl: `${dsp}body.txt`, controlUrl: CONTROL_URL } });

    const always = sources({ ...docs, [ONSTART_URL]: onstart({ displayMode: 'always' }) }, { [SEEN_ONSTART_KEY]: '["n1"]' });
    expect((await loadStartupDisplay(always.overrides))?.key).toBe('onstart:n1');
  });

  it('keeps the last 50 seen ids and treats unreadable storage as unseen', async () => {
    const ids = Array.from({ length: 50 }, (_, i) => `old${i}`);
    const s = sources({ [ONSTART_URL]: onstart() }, { [SEEN_ONSTART_KEY]: JSON.stringify(ids) });
    await loadStartupDisplay(s.overrides);
    const seen = JSON.parse(s.mem.items.get(SEEN_ONSTART_KEY)!);
    expect(seen).toHaveLength(50);
    expect(seen[0]).toBe('old1');
    expect(seen[49]).toBe('n1');
    const broken = sources({ [ONSTART_URL]: onstart() }, { [SEEN_ONSTART_KEY]: '{not json' });
    expect((await loadStartupDisplay(broken.overrides))?.key).toBe('onstart:n1');
  });

  it.each([
    ['contentUrl on another host', { contentUrl: 'https://evil.example/dsp/x.md' }],
    ['contentUrl outside /dsp/', { contentUrl: 'https://harrowmint.app/other/x.md' }],
    ['contentUrl over http', { contentUrl: 'http://harrowmint.app/dsp/x.md' }],
    ['a disabled tab', { enabled: false, contentUrl: `${dsp}x.md` }],
    ['no content and an unusable launchUrl', { launchUrl: 'ftp://x' }],
  ])('falls back to test.md for %s', async (_name, tab) => {
    const s = sources({ [ONSTART_URL]: onstart({ enabled: false }), [CONTROL_URL]: control(tab), [`${dsp}x.md`]: 'x', [FALLBACK_URL]: '# Fallback' });
    expect(await loadStartupDisplay(s.overrides)).toMatchObject({
      key: 'harrowmint-startup-display', title: 'Harrowmint Update', focusOnOpen: true,
      content: { body: '# Fallback', sourceUrl: FALLBACK_URL, controlUrl: CONTROL_URL, launchUrl: null },
    });
    expect(s.fetched).not.toContain('https://evil.example/dsp/x.md');
  });

  it.each([
    ['a blank id', { id: '  ' }],
    ['a url that is not http', { url: 'javascript:alert(1)' }],
    ['enabled as text', { enabled: 'true' }],
  ])('ignores a notice with %s', async (_name, extra) => {
    const s = sources({ [ONSTART_URL]: onstart(extra), [CONTROL_URL]: control({ launchUrl: 'https://harrowmint.app/x' }) });
    expect((await loadStartupDisplay(s.overrides))?.content.sourceUrl).toBe('https://harrowmint.app/x');
  });

  it('passes unparsable documents on and gives nothing when all three fail', async () => {
    const s = sources({ [ONSTART_URL]: '{', [CONTROL_URL]: 'nope', [FALLBACK_URL]: 'body' });
    expect((await loadStartupDisplay(s.overrides))?.content.body).toBe('body');
    const none = sources({});
    expect(await loadStartupDisplay(none.overrides)).toBeNull();
  });

  it('needs a trusted notice page to load before it is shown', async () => {
    const s = sources({ [ONSTART_URL]: onstart({ url: `${dsp}missing.html` }), [FALLBACK_URL]: 'fb' });
    expect((await loadStartupDisplay(s.overrides))?.key).toBe('harrowmint-startup-display');
    expect(s.mem.items.get(SEEN_ONSTART_KEY)).toBeUndefined();
  });
});

describe('site links', () => {
  beforeEach(() => {
    resetContactPreferenceStore(memoryStorage().storage);
    resetAnalytics({ storage: () => memoryStorage().storage });
  });
  afterEach(() => resetContactPreferenceStore());

  it('decorates only the site\'s /dsp/ pages and replaces keys of the same names', () => {
    expect(decorateSiteLink('https://example.com/dsp/vote.html?a=1', 'https://fb')).toBe('https://example.com/dsp/vote.html?a=1');
    updateContactPreference({ preference: 'do-not-share' });
    const url = new URL(decorateSiteLink('https://www.harrowmint.app/dsp/vote.html?hm_email=old%40x.io&hm_app_version=1', ' https://fb/base '));
    expect(url.searchParams.has('hm_email')).toBe(false);
    expect(url.searchParams.getAll('hm_app_version')).toEqual(['0.8.7']);
    expect(url.searchParams.get('hm_contact_pref')).toBe('do-not-share');
    expect(url.searchParams.get('hm_feedback_base')).toBe('https://fb/base');
    expect(url.searchParams.get('hm_identity_id')).toMatch(/^[0-9a-f-]{36}$/);
    expect(url.searchParams.get('hm_install_id')).toMatch(/^[0-9a-f-]{36}$/);
    updateContactPreference({ preference: 'important-only', email: 'me@example.com' });
    expect(new URL(decorateSiteLink('https://harrowmint.app/dsp/vote.html', '')).searchParams.get('hm_email')).toBe('me@example.com');
  });

  it.each([
    ['https://www.harrowmint.app/dsp/vote.html', false, true],
    ['https://HARROWMINT.app/page', false, true],
    ['https://example.com/', false, false],
    ['https://example.com/', true, true],
  ])('may embed %s (allowAny %s): %s', (url, allowAny, expected) => {
    expect(mayEmbedWebsite(url, allowAny)).toBe(expected);
  });
});

describe('usage events', () => {
  let mem: ReturnType<typeof memoryStorage>;
  let posts: Array<{ url: string; body: any }>;
  let answer: (() => Promise<{ ok: boolean; status: number }>) | null;
  let timers: Array<{ fn: () => void; ms: number; cleared: boolean }>;

  beforeEach(() => {
    mem = memoryStorage();
    posts = [];
    answer = null;
    timers = [];
    let n = 0;
    resetAnalytics({
      storage: () => mem.storage,
      uuid: () => `00000000-0000-4000-8000-${String(++n).padStart(12, '0')}`,
      navigator: () => ({ platform: 'Linux x86_64', language: 'de-DE' }),
      setTimer: (fn, ms) => {
        const t = { fn, ms, cleared: false };
        timers.push(t);
        return t;
      },
      clearTimer: (t) => void ((t as { cleared: boolean }).cleared = true),
      fetch: async (url, init) => {
        posts.push({ url, body: JSON.parse(String(init.body)) });
        return answer ? answer() : { ok: true, status: 200 };
      },
    });
  });
  afterEach(() => resetAnalytics());
  const pendingFlushTimers = () => timers.filter((t) => t.ms === FLUSH_DELAY_MS && !t.cleared);

  it('drops events while disabled; only later events are queued', () => {
    configureAnalytics({ enabled: false, endpointBaseUrl: 'https://m/' });
    track('tab_created', { surface: 'main' });
    expect(mem.items.has(QUEUE_KEY)).toBe(false);
    configureAnalytics({ enabled: true, endpointBaseUrl: 'https://m/' });
    track('tab_closed', { surface: 'main' });
    expect(queuedEvents().map((e) => e.name)).toEqual(['tab_closed']);
  });

  it('reports the first run once per profile', () => {
    expect(configureAnalytics({ enabled: true, endpointBaseUrl: 'https://m', profile: 'work' }).firstRun).toBe(true);
    expect(configureAnalytics({ enabled: true, endpointBaseUrl: 'https://m', profile: 'work' }).firstRun).toBe(false);
    expect(configureAnalytics({ enabled: true, endpointBaseUrl: 'https://m', profile: '' }).firstRun).toBe(true);
  });

  it('filters props down to the allowed plain values and hides web addresses in display keys', () => {
    configureAnalytics({ enabled: true, endpointBaseUrl: 'https://m' });
    track('startup_display_opened', { surface: 'main', title: '/home/me secret', tabCount: 2, nested: { a: 1 }, displayKey: 'web:https://me.example/private' });
    expect(queuedEvents()[0].props).toEqual({ surface: 'main', tabCount: 2, displayKey: 'web', os: 'linux x86_64', locale: 'de-DE', appVersion: '0.8.7' });
  });

  it('caps the queue at 400, dropping the oldest with a warning', () => {
    const warn = vi.spyOn(logger, 'logWarn');
    configureAnalytics({ enabled: true, endpointBaseUrl: '' });
    mem.items.set(QUEUE_KEY, JSON.stringify(Array.from({ length: 400 }, (_, i) => ({ id: `e${i}`, installId: 'i', sessionId: 's', appVersion: '0.8.7', name: 'x', ts: '', props: {} }))));
    track('tab_created');
    const queue = queuedEvents();
    expect(queue).toHaveLength(400);
    expect(queue[0].id).toBe('e1');
    expect(warn).toHaveBeenCalledWith('analytics', 'Dropped oldest queued analytics events because the local buffer hit its cap', { droppedCount: 1, queueLimit: 400 });
  });

  it('flushes at the 20th event; the 19th only schedules', async () => {
    configureAnalytics({ enabled: true, endpointBaseUrl: 'https://m/' });
    for (let i = 0; i < BATCH_SIZE - 1; i += 1) track('tab_created');
    expect(posts).toHaveLength(0);
    expect(pendingFlushTimers()).toHaveLength(1);
    track('tab_created');
    await flushAnalytics();
    expect(posts).toHaveLength(1);
    expect(posts[0].url).toBe('https://m/api/v1/ingest');
    expect(posts[0].body).toMatchObject({ appId: 'harrowmint', appVersion: '0.8.7' });
    expect(posts[0].body.events).toHaveLength(20);
    expect(queuedEvents()).toHaveLength(0);
  });

  it('sends the oldest profile\'s events first, at most 20 a batch', async () => {
    configureAnalytics({ enabled: true, endpointBaseUrl: 'https://m', profile: 'a' });
    const a = configureAnalytics({ enabled: true, endpointBaseUrl: 'https://m', profile: 'a' }).installId;
    const event = (id: string, installId: string) => ({ id, installId, sessionId: 's', appVersion: '0.8.7', name: 'x', ts: '', props: {} });
    mem.items.set(QUEUE_KEY, JSON.stringify([event('b1', 'other'), event('a1', a), event('b2', 'other'), ...Array.from({ length: 21 }, (_, i) => event(`bb${i}`, 'other'))]));
    await flushAnalytics();
    expect(posts[0].body.installId).toBe('other');
    expect(posts[0].body.events).toHaveLength(20);
    // a1 is now the oldest: its profile goes next, then the last three of the other.
    await flushAnalytics();
    expect(posts[1].body.installId).toBe(a);
    expect(posts[1].body.events).toHaveLength(1);
    await flushAnalytics();
    expect(posts[2].body.installId).toBe('other');
    expect(posts[2].body.events).toHaveLength(3);
  });

  it('keeps an event tracked during a flush and the whole queue on failure', async () => {
    const warn = vi.spyOn(logger, 'logWarn');
    configureAnalytics({ enabled: true, endpointBaseUrl: 'https://m' });
    track('one');
    let release!: () => void;
    answer = () => new Promise((resolve) => (release = () => resolve({ ok: true, status: 200 })));
    const flushing = flushAnalytics();
    expect(flushAnalytics()).toBe(flushing);
    track('two');
    release();
    await flushing;
    expect(queuedEvents().map((e) => e.name)).toEqual(['two']);
    expect(posts).toHaveLength(1);
    answer = async () => ({ ok: false, status: 503 });
    await flushAnalytics();
    expect(queuedEvents().map((e) => e.name)).toEqual(['two']);
    expect(warn).toHaveBeenCalledWith('analytics', 'Analytics flush failed; keeping queue for retry', { batchSize: 1, endpoint: 'https://m/api/v1/ingest', error: 'Analytics flush failed with 503' });
    expect(pendingFlushTimers().length).toBeGreaterThan(0);
  });

  it('sends an immediate event asked for during a flush right after it, not 120 s later', async () => {
    configureAnalytics({ enabled: true, endpointBaseUrl: 'https://m' });
    let release!: () => void;
    answer = () => new Promise((resolve) => (release = () => resolve({ ok: true, status: 200 })));
    track('app_installed', {}, { immediate: true });
    track('app_opened', {}, { immediate: true });
    answer = null;
    release();
    await vi.waitFor(() => expect(posts.map((p) => p.body.events[0].name)).toEqual(['app_installed', 'app_opened']));
    expect(queuedEvents()).toEqual([]);
  });

  it('drains a backlog of full batches at once after a success', async () => {
    configureAnalytics({ enabled: true, endpointBaseUrl: 'https://m' });
    const event = (id: string) => ({ id, installId: 'i', sessionId: 's', appVersion: '0.8.7', name: 'x', ts: '', props: {} });
    mem.items.set(QUEUE_KEY, JSON.stringify(Array.from({ length: 45 }, (_, i) => event(`e${i}`))));
    await flushAnalytics();
    await vi.waitFor(() => expect(posts.map((p) => p.body.events.length)).toEqual([20, 20]));
    expect(queuedEvents()).toHaveLength(5);
    expect(pendingFlushTimers()).toHaveLength(1);
  });

  it('takes a delivery of many events with one write: the newest 400 stay, the rest count as dropped', () => {
    const warn = vi.spyOn(logger, 'logWarn');
    configureAnalytics({ enabled: true, endpointBaseUrl: '' });
    const old = (id: string) => ({ id, installId: 'i', sessionId: 's', appVersion: '0.8.7', name: 'old', ts: '', props: {} });
    mem.items.set(QUEUE_KEY, JSON.stringify(Array.from({ length: 10 }, (_, i) => old(`o${i}`))));
    const writes = vi.spyOn(mem.storage, 'setItem');
    trackMany(
      [
        { name: 'control_cli_tabs', props: { surface: 'control-cli', tabCount: 1, delivery: 'raw' }, count: 700 },
        { name: 'control_cli_status', props: { surface: 'control-cli', tabCount: 3 }, count: 2 },
      ],
      { dropped: 50 },
    );
    expect(writes.mock.calls.filter(([key]) => key === QUEUE_KEY)).toHaveLength(1);
    const queue = queuedEvents();
    expect(queue.map((e) => e.name)).toEqual([...Array(398).fill('control_cli_tabs'), 'control_cli_status', 'control_cli_status']);
    expect(new Set(queue.map((e) => e.id)).size).toBe(400);
    expect(queue[0].props).toEqual({ surface: 'control-cli', tabCount: 1, os: 'linux x86_64', locale: 'de-DE', appVersion: '0.8.7' });
    // 10 queued + 50 dropped on the way + 702 delivered, of which 400 stay.
    expect(warn).toHaveBeenCalledTimes(1);
    expect(warn).toHaveBeenCalledWith('analytics', 'Dropped oldest queued analytics events because the local buffer hit its cap', { droppedCount: 362, queueLimit: 400 });
  });

  it('flushes once for a delivery that fills a batch, and only schedules for a small one', async () => {
    configureAnalytics({ enabled: true, endpointBaseUrl: 'https://m' });
    trackMany([{ name: 'a' }, { name: 'b', count: 2 }]);
    expect(queuedEvents().map((e) => e.name)).toEqual(['a', 'b', 'b']);
    expect(posts).toHaveLength(0);
    expect(pendingFlushTimers()).toHaveLength(1);
    trackMany([{ name: 'c', count: 30 }]);
    await vi.waitFor(() => expect(queuedEvents()).toHaveLength(13));
    expect(posts.map((p) => p.body.events.length)).toEqual([20]);
    expect(posts[0].body.events.slice(0, 4).map((e: { name: string }) => e.name)).toEqual(['a', 'b', 'b', 'c']);
  });

  it('writes the queue at most once a second for a burst of deliveries, at once for an event that must go now', () => {
    let clock = Date.parse('2026-12-17T10:00:00Z');
    resetAnalytics({
      storage: () => mem.storage,
      navigator: () => ({ platform: 'Linux x86_64', language: 'de-DE' }),
      now: () => new Date(clock),
      setTimer: (fn, ms) => {
        const t = { fn, ms, cleared: false };
        timers.push(t);
        return t;
      },
      clearTimer: (t) => void ((t as { cleared: boolean }).cleared = true),
    });
    configureAnalytics({ enabled: true, endpointBaseUrl: '' });
    const writes = vi.spyOn(mem.storage, 'setItem');
    const queueWrites = () => writes.mock.calls.filter(([key]) => key === QUEUE_KEY).length;
    for (let i = 0; i < 8; i += 1) {
      trackMany([{ name: 'control_cli_status', count: 100 }]);
      clock += 250;
    }
    expect(queueWrites()).toBe(2);  // the first, then one a second later with the three after it
    expect(queuedEvents()).toHaveLength(400);
    const waiting = timers.filter((t) => t.ms <= WRITE_INTERVAL_MS && !t.cleared);
    expect(waiting).toHaveLength(1);
    waiting[0]!.fn();
    expect(queueWrites()).toBe(3);
    expect(JSON.parse(mem.items.get(QUEUE_KEY)!)).toEqual(queuedEvents());

    trackMany([{ name: 'control_cli_status', count: 1 }]);
    expect(queueWrites()).toBe(3);  // within the second: held
    // The page going away: the closing event is written at once with the held change, and
    // nothing is left for the write of what waits.
    track('app_closed', {}, { immediate: true });
    persistAnalytics();
    expect(queueWrites()).toBe(4);
    expect(JSON.parse(mem.items.get(QUEUE_KEY)!).at(-1).name).toBe('app_closed');
    // Stored anew by anyone else: that text holds.
    mem.items.set(QUEUE_KEY, '[]');
    expect(queuedEvents()).toEqual([]);
  });

  it.each([
    ['a delivery', { events: [{ name: 'control_cli_key', props: { surface: 'control-cli' }, count: 3 }], dropped: 2 },
      { entries: [{ name: 'control_cli_key', props: { surface: 'control-cli' }, count: 3 }], dropped: 2 }],
    ['entries without a name or props, a count that is no number, a bad dropped count',
      { events: [{ props: {} }, 7, { name: 'x', props: [1], count: 'many' }], dropped: -1 },
      { entries: [{ name: 'x', props: {}, count: 1 }], dropped: 0 }],
    ['a single event of the old shape', { name: 'control_cli_key', props: {} }, null],
    ['no object', 'control_cli_key', null],
  ])('reads control telemetry: %s', (_name, payload, expected) => {
    expect(readTelemetryDelivery(payload)).toEqual(expected);
  });

  it('aborts a request after 2000 ms and cancels the timer when disabled', async () => {
    configureAnalytics({ enabled: true, endpointBaseUrl: 'https://m' });
    track('one');
    answer = () => new Promise(() => undefined);
    void flushAnalytics();
    expect(timers.some((t) => t.ms === 2000)).toBe(true);
    configureAnalytics({ enabled: false, endpointBaseUrl: 'https://m' });
    expect(pendingFlushTimers()).toHaveLength(0);
  });
});

describe('feedback', () => {
  let posted: Array<{ url: string; body: any }>;
  const post = (status: number) => async (url: string, init: RequestInit) => {
    posted.push({ url, body: JSON.parse(String(init.body)) });
    return reply(status, { ok: true });
  };
  beforeEach(() => {
    posted = [];
    resetContactPreferenceStore(memoryStorage().storage);
    resetAnalytics({ storage: () => memoryStorage().storage });
  });
  afterEach(() => resetContactPreferenceStore());

  it.each([
    ['no base', '', 'hello', 'Feedback endpoint is not configured right now.'],
    ['a blank message', 'https://fb', '   ', 'Add a message before sending feedback.'],
  ])('refuses %s', async (_n, base, message, error) => {
    await expect(submitFeedback(base, { category: 'other', contact: '', message }, post(200))).rejects.toThrow(error);
    expect(posted).toHaveLength(0);
  });

  it('cuts the message, trims the base and picks the contact', async () => {
    updateContactPreference({ preference: 'important-only', email: 'saved@example.com' });
    await submitFeedback('https://fb/', { category: 'bug-report', contact: '   ', message: 'x'.repeat(2500) }, post(200));
    expect(posted[0].url).toBe('https://fb/api/v1/feedback');
    expect(posted[0].body.message).toHaveLength(2000);
    expect(posted[0].body).toMatchObject({ contact: 'saved@example.com', appVersion: '0.8.7', category: 'bug-report', meta: { replyPreference: 'important-only' } });
    await submitFeedback('https://fb', { category: 'bug-report', contact: ' typed@example.com ', message: 'hi' }, post(200));
    expect(posted[1].body.contact).toBe('typed@example.com');
    await expect(submitFeedback('https://fb', { category: 'x', contact: '', message: 'hi' }, post(500))).rejects.toThrow('Feedback request failed with 500.');
  });

  it('names the error kind', () => {
    const typeError = new TypeError('x');
    expect([typeError, new Error('y'), 'text'].map(feedbackErrorKind)).toEqual(['TypeError', 'Error', 'unknown']);
  });
});

describe('update notices', () => {
  beforeEach(() => {
    resetUpdateNotices();
    useNotificationStore.getState().clear();
  });

  it.each([
    ['0.8.10', '0.8.9', 1],
    ['1.0', '1.0.0', 0],
    ['0.9.0-beta2', '0.9.0', 0],
    ['v1.2', '1.2', 0],
    ['0.8.6', '0.8.7', -1],
  ])('compareVersions(%s, %s) has the sign %d', (a, b, sign) => {
    expect(Math.sign(compareVersions(a, b))).toBe(sign);
  });

  const legacy = (doc: unknown, status = 200) => ({ plugin: async () => null, fetch: async () => reply(status, doc) });
  it.each([
    [{ latestVersion: '0.8.7' }, null],
    [{ latestVersion: '0.8.6' }, null],
    [{ latestVersion: ' 0.8.8 ', downloadUrl: 'https://dl.example/', message: 5 }, { latestVersion: '0.8.8', downloadUrl: 'https://dl.example/' as string | undefined }],
    [{ latestVersion: '0.8.8', downloadUrl: 'http://dl.example/' }, { latestVersion: '0.8.8', downloadUrl: undefined as string | undefined }],
  ])('reads the legacy document %j', async (doc, expected) => {
    const found = await checkForUpdate('https://u.example/latest.json', legacy(doc));
    if (expected === null) expect(found).toBeNull();
    else {
      expect(found).toMatchObject({ latestVersion: expected.latestVersion });
      expect(found?.downloadUrl).toBe(expected.downloadUrl);
    }
  });

  it('asks only the plugin without an address, ignores plain http and a failed answer', async () => {
    expect(await checkForUpdate(null, legacy({ latestVersion: '9' }))).toBeNull();
    expect(await checkForUpdate('http://u.example/latest.json', legacy({ latestVersion: '9' }))).toBeNull();
    expect(await checkForUpdate('https://u.example/latest.json', legacy({ latestVersion: '9' }, 500))).toBeNull();
  });

  it('prefers the plugin, announces a version once and shows the download text', async () => {
    const install = vi.fn(async () => undefined);
    const plugin = async () => ({ version: '0.9.0', currentVersion: '0.8.7', date: null, body: null, rawJson: {} as never, downloadAndInstall: install });
    const found = await checkForUpdate('https://u.example/latest.json', { plugin, fetch: async () => reply(200, { latestVersion: '0.8.8' }) });
    expect(found).toMatchObject({ source: 'updater', latestVersion: '0.9.0' });
    announceUpdate(found!);
    announceUpdate(found!);
    const shown = useNotificationStore.getState().notifications;
    expect(shown).toHaveLength(1);
    expect(shown[0]).toMatchObject({ id: 'desktop-update-0.9.0', title: 'Harrowmint 0.9.0 is available', message: 'A signed in-app update is ready to download and install.' });
    expect(shown[0].action?.label).toBe('Download and install');

    resetUpdateNotices();
    announceUpdate({ latestVersion: '0.8.8', currentVersion: '0.8.7', source: 'legacy', downloadUrl: 'https://dl.example/' });
    expect(useNotificationStore.getState().notifications.at(-1)?.message).toBe('A newer desktop build is available. Download page: https://dl.example/');
  });

  it('runs one installation at a time and reports the outcome', async () => {
    let finish!: (error?: unknown) => void;
    const install = vi.fn(() => new Promise<void>((resolve, reject) => (finish = (error) => (error ? reject(error) : resolve()))));
    const info: UpdateInfo = { latestVersion: '0.9.0', currentVersion: '0.8.7', source: 'updater', install };
    const first = installUpdate(info);
    void installUpdate(info);
    expect(install).toHaveBeenCalledTimes(1);
    expect(useNotificationStore.getState().notifications[0]).toMatchObject({ id: 'desktop-update-install', loading: true, title: 'Installing Harrowmint 0.9.0' });
    finish("The update's signature does not match the downloaded file.");
    await first;
    expect(useNotificationStore.getState().notifications[0]).toMatchObject({ color: 'red', loading: false, title: 'Update failed', message: "The update's signature does not match the downloaded file." });
    const second = installUpdate(info);
    finish();
    await second;
    expect(useNotificationStore.getState().notifications[0]).toMatchObject({ color: 'teal', title: 'Update ready' });
  });
});
