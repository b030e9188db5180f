// The assistant's streamed command in the real app, against the local AI provider stand-in:
// deltas reach the page as events while the stream is still open, then the done event; a
// cancelled stream stops and its connection closes; the payload keeps its key order.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, invoke, waitFor } from '../harness.mjs';
import { delta, startStandin } from '../fixtures/aiStandin.mjs';

let app;
let standin;

before(async () => {
  standin = await startStandin();
  app = await launch();
});

after(async () => {
  await app?.stop();
  standin?.stop();
});

// Starts a stream from the page; its events and its end are kept in window.__aiStreams[id].
function startStream(session, id, endpoint) {
  return session.run((requestId, url) => {
    window.__aiStreams = window.__aiStreams || {};
    const entry = { events: [], result: undefined };
    window.__aiStreams[requestId] = entry;
    window.__HARROWMINT__.listen(`assistant-stream:${requestId}`, (e) => entry.events.push({ ...e, keys: Object.keys(e), at: Date.now() }));
    const request = { endpoint: url, apiKey: 'sk-e2e', model: 'm', provider: 'custom', systemPrompt: 'S', userPrompt: 'U' };
    window.__HARROWMINT__.invoke('request_assistant_completion_stream', { requestId, request })
      .then((v) => { entry.result = { ok: v }; }, (e) => { entry.result = { err: String(e) }; });
    return true;
  }, id, endpoint);
}

const streamState = (session, id) => session.execute(`return window.__aiStreams[${JSON.stringify(id)}];`);

test('deltas arrive as events before the stream ends, then the done event', async () => {
  await standin.call({ op: 'plan', path: '/v1/chat/completions', plan: {
    status: 200,
    headers: [['Content-Type', 'text/event-stream']],
    chunks: [{ data: delta('Hel') }, { gate: 'rest', data: delta('lo') }, { data: 'data: [DONE]\n\n' }],
    holdOpen: true,
  } });
  await startStream(app.session, 'e2e-1', standin.url('/v1/chat/completions'));
  const early = await waitFor(async () => {
    const s = await streamState(app.session, 'e2e-1');
    return s.events.length >= 1 ? s : null;
  }, { what: 'the first delta event' });
  assert.equal(early.result, null);  // the command has not ended
  assert.deepEqual(early.events.map((e) => [e.eventType, e.delta]), [['delta', 'Hel']]);
  const { requests } = await standin.call({ op: 'requests' });
  assert.equal(requests.at(-1).closedAtMs, null);  // and the stand-in is still sending

  await standin.call({ op: 'release', gate: 'rest' });
  const done = await waitFor(async () => {
    const s = await streamState(app.session, 'e2e-1');
    return s.result ? s : null;
  }, { what: 'the stream to end' });
  assert.deepEqual(done.result, { ok: null });
  assert.deepEqual(done.events.map((e) => [e.eventType, e.delta, e.model]),
    [['delta', 'Hel', 'standin-1'], ['delta', 'lo', 'standin-1'], ['done', null, 'standin-1']]);
  assert.equal(done.events[0].requestId, 'e2e-1');
  // The payload's keys reach the page in their fixed order.
  for (const e of done.events) assert.deepEqual(e.keys, ['requestId', 'eventType', 'delta', 'model', 'error']);
});

test('cancelling a slow stream stops it and closes its connection', async () => {
  await standin.call({ op: 'plan', path: '/slow/chat/completions', plan: {
    status: 200, chunks: [{ data: delta('first') }], holdOpen: true,
  } });
  await startStream(app.session, 'e2e-2', standin.url('/slow/chat/completions'));
  await waitFor(async () => (await streamState(app.session, 'e2e-2')).events.length >= 1, { what: 'a delta' });
  const cancelledAt = Date.now();
  assert.equal(await invoke(app.session, 'cancel_assistant_completion_stream', { requestId: 'e2e-2' }), true);
  const ended = await waitFor(async () => {
    const s = await streamState(app.session, 'e2e-2');
    return s.result ? s : null;
  }, { what: 'the stream to stop' });
  assert.deepEqual(ended.result, { err: 'AI Help request stopped.' });
  assert.deepEqual(ended.events.map((e) => e.eventType), ['delta']);
  const closed = await waitFor(async () => {
    const { requests } = await standin.call({ op: 'requests' });
    const r = requests.filter((q) => q.path === '/slow/chat/completions').at(-1);
    return r.closedAtMs ? r : null;
  }, { what: 'the connection to close' });
  assert.ok(closed.closedAtMs - cancelledAt < 1000, `closed ${closed.closedAtMs - cancelledAt} ms after the cancel`);
  assert.equal(await invoke(app.session, 'cancel_assistant_completion_stream', { requestId: 'e2e-2' }), false);
});
