// The product site's services against the local site stand-in: usage events through
// WebKit's CORS, the off switch, the start-up notice once, feedback, and a signed update
// swapped over a copy of the program (a tampered one refused, and so are a validly signed
// older one and the one installed already; a newer one in the same run replaces it again).

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, readlinkSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { appBinary, descendantPids, invoke, launch, lonelyCopy, removeDir, tempDir, waitFor } from '../harness.mjs';
import { hook, seededHome, waitForTestHook } from '../fixtures/seededProfile.mjs';
import { startSiteStandin } from '../../../tests/support/site_standin/client.mjs';

const INGEST = '/hmnt-metrics/api/v1/ingest';
const FEEDBACK = '/hmnt-metrics/api/v1/feedback';
const RUNTIME = '/hmnt-metrics/api/v1/runtime-config';
const NEW_PROGRAM = Buffer.from('#!/bin/sh\necho harrowmint 0.8.8\n');
// Offered straight to the plugin, each signed with the suite's key for its own version.
const LATER = { '0.8.9': Buffer.from('#!/bin/sh\necho harrowmint 0.8.9\n'), '0.0.1': Buffer.from('#!/bin/sh\necho harrowmint 0.0.1\n') };

let site, app, fixture, binDir, copy, original, signature;
const laterEntries = {};

const eventNames = (record) => JSON.parse(record.body).events.map((e) => e.name);
const ingests = async () => (await site.requests()).filter((r) => r.path === INGEST && r.method === 'POST');
const pageText = () => app.session.run(() => document.body.innerText);

before(async () => {
  site = await startSiteStandin();
  binDir = tempDir('hm-site-bin-');
  copy = lonelyCopy(appBinary(), binDir);
  original = readFileSync(copy);
  // The update: a key of the suite's own, the new program signed with it.
  const keys = tempDir('hm-site-keys-');
  execFileSync('minisign', ['-G', '-W', '-f', '-p', join(keys, 'k.pub'), '-s', join(keys, 'k.key')], { stdio: 'ignore' });
  writeFileSync(join(keys, 'program'), NEW_PROGRAM);
  execFileSync('minisign', ['-S', '-s', join(keys, 'k.key'), '-m', join(keys, 'program'), '-t', 'harrowmint 0.8.8'], { stdio: 'ignore' });
  signature = readFileSync(join(keys, 'program.minisig')).toString('base64');
  for (const [version, bytes] of Object.entries(LATER)) {
    const file = join(keys, `program-${version}`);
    writeFileSync(file, bytes);
    execFileSync('minisign', ['-S', '-s', join(keys, 'k.key'), '-m', file, '-t', `harrowmint ${version}`], { stdio: 'ignore' });
    const path = `/featf/harrowmint-${version}`;
    await site.route(path, { bodyBase64: bytes.toString('base64'), headers: { 'Content-Type': 'application/octet-stream' } });
    laterEntries[version] = { url: `https://harrowmint.app${path}`, signature: readFileSync(`${file}.minisig`).toString('base64') };
  }
  const publicKey = readFileSync(join(keys, 'k.pub')).toString('base64');
  removeDir(keys);

  await site.route('/dsp/onstart.json', { body: { id: 'e2e-notice', enabled: true, displayMode: 'once', title: 'E2E notice', url: 'https://harrowmint.app/dsp/vote.html' } });
  await site.route('/dsp/control.json', { body: { startupTab: { enabled: false } } });
  await site.route('/dsp/test.md', { status: 404, body: '' });
  await site.route('/featf/latest.json', {
    body: { version: '0.8.8', date: '2026-12-16', notes: 'E2E update', platforms: { 'linux-x86_64': { url: 'https://harrowmint.app/featf/harrowmint-0.8.8', signature } } },
  });
  // First served tampered: one byte differs from what was signed.
  const tampered = Buffer.from(NEW_PROGRAM);
  tampered[3] ^= 1;
  await site.route('/featf/harrowmint-0.8.8', { bodyBase64: tampered.toString('base64'), headers: { 'Content-Type': 'application/octet-stream' } });

  fixture = seededHome({ profiles: { default: { features: { startupDisplayEnabled: true } } } });
  app = await launch({ home: fixture.home, binary: copy, env: { ...site.env, HARROWMINT_TEST_UPDATE_KEY: publicKey } });
  await waitForTestHook(app.session);
});

after(async () => {
  await app?.stop();
  await fixture?.remove();
  await site?.stop();
  if (binDir) removeDir(binDir);
});

test('usage events reach the service through the JSON preflight', async () => {
  const sent = await waitFor(async () => (await ingests()).find((r) => eventNames(r).includes('app_opened')), { what: 'app_opened' })
    .catch(async (e) => {
      const seen = (await site.requests()).map((r) => `${r.method} ${r.host} ${r.path}`);
      throw new Error(`${e.message}; the site saw: ${seen.join(', ')}\n${app.driverLog().slice(-3000)}`);
    });
  const batch = JSON.parse(sent.body);
  assert.equal(batch.appId, 'harrowmint');
  assert.match(sent.headers['content-type'], /application\/json/);
  const all = await site.requests();
  assert.ok(all.some((r) => r.method === 'GET' && r.path === RUNTIME), 'the runtime configuration was asked for');
  assert.ok(all.some((r) => r.method === 'OPTIONS' && r.path === INGEST), 'WebKit sent its preflight');
  assert.ok(!JSON.stringify(all.filter((r) => r.path === INGEST).map((r) => r.body)).includes(fixture.home), 'no HOME path in any batch');
});

test('the start-up notice opens once as a display tab', async () => {
  await waitFor(async () => (await pageText()).includes('E2E notice'), { what: 'the notice tab' });
});

test('a feedback record arrives', async () => {
  await app.session.run(() => {
    const button = [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Feedback');
    button.click();
  });
  await waitFor(() => app.session.run(() => !!document.querySelector('[aria-label="Send Feedback"] textarea')), { what: 'the feedback dialog' });
  await app.session.run(() => {
    const area = document.querySelector('[aria-label="Send Feedback"] textarea');
    Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set.call(area, 'E2E feedback message');
    area.dispatchEvent(new Event('input', { bubbles: true }));
  });
  await waitFor(() => app.session.run(() => {
    const send = [...document.querySelectorAll('[aria-label="Send Feedback"] button')].find((b) => b.textContent === 'Send');
    if (send.disabled) return false;
    send.click();
    return true;
  }), { what: 'Send to be enabled' });
  const record = await waitFor(async () => (await site.requests()).find((r) => r.path === FEEDBACK && r.method === 'POST'), { what: 'the feedback record' });
  const body = JSON.parse(record.body);
  assert.equal(body.message, 'E2E feedback message');
  assert.equal(body.category, 'feature-request');
  assert.equal(body.appVersion, '0.8.7');
  await waitFor(async () => (await pageText()).includes('Feedback sent. Thanks for the report or idea.'), { what: 'the thanks notice' });
});

test('events queued at 503 survive kill -9 and arrive once; no terminal text, title or HOME in them', async () => {
  const MARKER = 'HM_PRIVATE_MARKER_5150';
  await site.route(INGEST, { status: 503, body: { error: 'busy' } });
  const tab = await hook(app.session, 'activeTabId');
  await hook(app.session, 'terminalPaste', tab, `echo ${MARKER}\r`);
  await hook(app.session, 'renameTab', tab, MARKER);
  for (let i = 0; i < 3; i += 1) await hook(app.session, 'siteTrack', 'tab_renamed', { surface: 'main', title: MARKER, cwd: fixture.home, tabCount: 1 });
  await hook(app.session, 'siteFlush');
  const queued = await hook(app.session, 'siteQueue');
  assert.ok(queued.filter((e) => e.name === 'tab_renamed').length >= 3, 'kept for a retry');

  // WebKit writes local storage to disk shortly after a change, not at once: give it that
  // moment, so the kill tests what the queue survives rather than WebKit's write delay.
  await sleep(2000);
  const program = [...descendantPids(app.driverPid)].find((pid) => {
    try { return readlinkSync(`/proc/${pid}/exe`) === copy; } catch { return false; }
  });
  assert.ok(program, 'the app process');
  // With 20 or more queued, every event starts a flush: one may be on its way at the kill.
  // The service heals only once the app and its WebKit processes (which carry such a
  // request) are gone, so a delivery the dead app could not hear of is not counted twice.
  const family = [...descendantPids(program)];
  process.kill(program, 'SIGKILL');
  const alive = (pid) => { try { process.kill(pid, 0); return true; } catch { return false; } };
  for (const pid of family) if (pid !== program && alive(pid)) process.kill(pid, 'SIGKILL');
  await waitFor(() => family.every((pid) => !alive(pid) || readFileSync(`/proc/${pid}/stat`, 'utf8').includes(') Z')), { what: 'the killed app and its WebKit processes to be gone' });
  await sleep(300);
  await site.unroute(INGEST);
  const healedAt = Date.now();
  // The driver still holds the killed browser's session: end it there, whatever it answers.
  const dead = app.session;
  const close = dead.close.bind(dead);
  dead.close = () => close().catch(() => undefined);
  await app.restart();
  await waitForTestHook(app.session);

  const key = (e) => e.id;
  const arrived = async () => (await ingests()).filter((r) => r.at >= healedAt).flatMap((r) => JSON.parse(r.body).events.map(key));
  // What the page's retry timer does every 120 s, asked for at once.
  await waitFor(async () => {
    const got = await arrived();
    if (queued.every((e) => got.includes(key(e)))) return true;
    await hook(app.session, 'siteFlush');
    return false;
  }, { what: 'the queued events', timeout: 30000, interval: 250 });
  const got = await arrived();
  const batches = (await ingests()).filter((r) => r.at >= healedAt).map((r) => `${r.at - healedAt}ms ${r.headers['user-agent']?.slice(-20)}: ${JSON.parse(r.body).events.map((e) => e.name).join(',')}`);
  for (const e of queued) assert.equal(got.filter((k) => k === key(e)).length, 1, `${e.name} ${key(e)} arrived once; batches:\n${batches.join('\n')}`);
  const bodies = JSON.stringify((await ingests()).map((r) => r.body));
  assert.ok(!bodies.includes(MARKER), 'the marker is in no batch');
  assert.ok(!bodies.includes(fixture.home), 'HOME is in no batch');
});

test('after a restart the notice stays away and a site that turned events off gets none', async () => {
  await site.route(RUNTIME, { body: { analyticsEnabled: false } });
  await app.restart();
  await waitForTestHook(app.session);
  const restartedAt = Date.now();
  await waitFor(async () => (await site.requests()).some((r) => r.path === '/dsp/onstart.json' && r.at >= restartedAt - 5000 && r.method === 'GET'), { what: 'the notice to be asked for again' });
  // Let the page settle; app_closed of the previous run may still arrive, nothing else.
  await sleep(2500);
  assert.ok(!(await pageText()).includes('E2E notice'), 'the once-only notice is not shown again');
  const later = (await ingests()).filter((r) => r.at >= restartedAt);
  assert.deepEqual(later.flatMap(eventNames).filter((n) => n !== 'app_closed'), []);
});

test('a tampered update fails and leaves the copy, a good one replaces it', async () => {
  const clickInstall = () => app.session.run(() => {
    const button = [...document.querySelectorAll('.hm-notification-action')].find((b) => b.textContent === 'Download and install');
    if (!button) return false;
    button.click();
    return true;
  });
  await waitFor(clickInstall, { what: 'the update notice' });
  await waitFor(async () => (await pageText()).includes('Update failed'), { what: '"Update failed"', timeout: 30000 });
  assert.match(await pageText(), /Update failed\s+The update's signature does not match the downloaded file\./);
  assert.ok(readFileSync(copy).equals(original), 'the copy is unchanged');

  await site.route('/featf/harrowmint-0.8.8', { bodyBase64: NEW_PROGRAM.toString('base64'), headers: { 'Content-Type': 'application/octet-stream' } });
  await waitFor(clickInstall, { what: 'the update notice again' });
  await waitFor(async () => (await pageText()).includes('Update ready'), { what: '"Update ready"', timeout: 30000 });
  assert.ok(readFileSync(copy).equals(NEW_PROGRAM), 'the copy is the served program');

  // The same version again: the process still runs 0.8.7, its file already holds 0.8.8.
  await waitFor(clickInstall, { what: 'the update notice once more' });
  const already = 'Harrowmint 0.8.8 is already installed; restart Harrowmint to use it.';
  await waitFor(async () => (await pageText()).includes(already), { what: `"${already}"`, timeout: 30000 });
  assert.ok(readFileSync(copy).equals(NEW_PROGRAM));
  // A newer one in the same run goes where the first went (the running file is gone by now).
  await invoke(app.session, 'plugin:updater|download_and_install', { version: '0.8.9', entry: laterEntries['0.8.9'] });
  assert.ok(readFileSync(copy).equals(LATER['0.8.9']), 'the copy is 0.8.9');
  // A validly signed older release, offered for what it is, replaces nothing.
  await assert.rejects(invoke(app.session, 'plugin:updater|download_and_install', { version: '0.0.1', entry: laterEntries['0.0.1'] }),
    /Harrowmint 0\.0\.1 is not newer than the running version 0\.8\.7, so it was not installed\./);
  assert.ok(readFileSync(copy).equals(LATER['0.8.9']), 'the copy is still 0.8.9');
});
