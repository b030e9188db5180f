// The first run from a truly fresh HOME (no seeded profile): the language onboarding
// before any terminal, the boot splash with its animated logo, the reply e-mail question,
// and a second start that shows none of them.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { launch, waitFor, ELEMENT } from '../harness.mjs';
import { hook, waitForTestHook } from '../fixtures/seededProfile.mjs';

const CONTACT_KEY = 'harrowmint.contact-preferences.v1';

let app;
let session;

before(async () => {
  app = await launch(); // an empty HOME: nothing under ~/.harrowmint yet
  session = app.session;
  await waitForTestHook(session, { firstRun: true });
});

after(async () => {
  await app?.stop();
});

async function find(css) {
  const found = await session.cmd('POST', '/element', { using: 'css selector', value: css });
  return found[ELEMENT];
}
const click = async (css) => session.cmd('POST', `/element/${await find(css)}/click`, {});
async function type(css, text) {
  const id = await find(css);
  await session.cmd('POST', `/element/${id}/clear`, {});
  await session.cmd('POST', `/element/${id}/value`, { text });
}
const present = (css) => session.execute(`return document.querySelector(${JSON.stringify(css)}) !== null;`);
const text = (css) => session.execute(`const e = document.querySelector(${JSON.stringify(css)}); return e ? e.textContent : null;`);
const storedConfig = () => JSON.parse(readFileSync(join(app.home, '.harrowmint/profiles/default/config.json'), 'utf8'));
const storedContact = () => session.execute(`return JSON.parse(localStorage.getItem(${JSON.stringify(CONTACT_KEY)}) || 'null');`);
const notificationTexts = () => session.execute(`return [...document.querySelectorAll('.hm-notification span')].map((e) => e.textContent);`);

test('a fresh HOME asks for the language before the first terminal; Continue stores it and opens the terminal', async () => {
  await waitFor(() => present('.hm-language-onboarding'), { what: 'the language onboarding' });
  assert.equal(await text('.hm-language-onboarding h2'), 'Choose your app language');
  const options = await session.execute(`return [...document.querySelectorAll('.hm-language-onboarding option')].map((o) => o.value);`);
  assert.equal(options.length, 21);
  assert.equal(options[0], 'system');
  // Nothing starts behind the card, however long it waits.
  await sleep(500);
  assert.equal((await hook(session, 'state')).tabCount, 0);
  assert.equal(await session.execute(`return document.querySelectorAll('.xterm').length;`), 0);

  await click('.hm-language-onboarding option[value="fr"]');
  await click('.hm-language-onboarding button');
  await waitFor(async () => (await hook(session, 'terminalPane'))?.runtime != null, { what: 'the first terminal pane' });
  assert.equal(await present('.hm-language-onboarding'), false);
  assert.deepEqual(storedConfig().localization, { mode: 'manual', manualLocale: 'fr', firstRunLanguageConfirmed: true });
  assert.equal(await session.execute('return document.documentElement.lang;'), 'fr');
});

test('the boot splash shows the animated logo; "Don\'t show this again" with OK is saved', async () => {
  await waitFor(() => present('[data-testid="boot-splash"]'), { what: 'the boot splash' });
  const splash = await session.execute(`const s = document.querySelector('[data-testid="boot-splash"]');
    const img = s.querySelector('.hm-boot-splash-still img');
    const canvas = s.querySelector('canvas.hm-boot-splash-canvas');
    return { logo: s.dataset.logo, loaded: (!!img && img.complete && img.naturalWidth > 0) || (!!canvas && !canvas.hidden),
      sliders: s.querySelectorAll('input[type="range"]').length, chips: [...s.querySelectorAll('.hm-boot-chip')].map((c) => c.textContent),
      z: getComputedStyle(s).zIndex };`);
  assert.deepEqual(splash, { logo: 'animated', loaded: true, sliders: 10, chips: ['Default', 'Chromatic Tear', 'Rainbow Drift', 'Static Storm'], z: '9998' });
  assert.equal(storedConfig().features.bootSplashDismissed, false);

  await click('.hm-boot-footer input[type="checkbox"]');
  await click('.hm-boot-footer button');
  await waitFor(async () => !(await present('[data-testid="boot-splash"]')), { what: 'the splash to close' });
  assert.equal(storedConfig().features.bootSplashDismissed, true);
});

// A text of the interface in the language chosen above (French), English where it has none.
async function frenchText(key) {
  const { english, tables } = await hook(session, 'localizationTables');
  const find = (table) => key.split('.').reduce((node, part) => (node && typeof node === 'object' ? node[part] : undefined), table);
  return find(tables.fr) ?? find(english);
}

test('the reply e-mail dialog refuses an invalid address, ignores Escape and stores a valid choice', async () => {
  await waitFor(() => present('.hm-contact-dialog'), { what: 'the contact dialog' });
  assert.equal(await text('.hm-contact-dialog h2'), await frenchText('contactPreferences.title'));
  assert.equal(await session.execute(`return document.querySelector('input[name="hm-contact-email"]').disabled;`), true);

  await click('input[value="important-only"]');
  await type('input[name="hm-contact-email"]', 'someone@example');
  assert.equal(await text('.hm-contact-status'), await frenchText('contactPreferences.status.invalidEmail'));
  await click('.hm-contact-dialog .hm-firstrun-primary');
  const invalidNotice = await frenchText('contactPreferences.notifications.invalidEmail');
  await waitFor(async () => (await notificationTexts()).includes(invalidNotice), {
    what: 'the invalid-address notification',
  });
  assert.equal((await storedContact())?.onboardingComplete ?? false, false);

  await session.cmd('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value: '\uE00C' }, { type: 'keyUp', value: '\uE00C' }] }] });
  await sleep(200);
  assert.equal(await present('.hm-contact-dialog'), true);

  await type('input[name="hm-contact-email"]', '  someone@example.org ');
  await click('.hm-contact-dialog .hm-firstrun-primary');
  await waitFor(async () => !(await present('.hm-contact-dialog')), { what: 'the contact dialog to close' });
  assert.ok((await notificationTexts()).includes(await frenchText('contactPreferences.notifications.saved')));
  const record = await storedContact();
  assert.deepEqual(
    { preference: record.preference, email: record.email, onboardingComplete: record.onboardingComplete },
    { preference: 'important-only', email: 'someone@example.org', onboardingComplete: true },
  );
  assert.match(record.identityId, /^[0-9a-f-]{36}$/);
  assert.ok(!Number.isNaN(Date.parse(record.updatedAt)));
});

test('the next start goes straight to the terminal: no onboarding, no splash, no contact dialog', async () => {
  const before = await storedContact();
  session = await app.restart();
  await waitForTestHook(session, { firstRun: true });
  await waitFor(async () => (await hook(session, 'terminalPane'))?.runtime != null, { what: 'the terminal after the restart' });
  await sleep(300);
  const shown = await session.execute(`return ['.hm-language-onboarding', '[data-testid="boot-splash"]', '.hm-contact-dialog']
    .filter((css) => document.querySelector(css) !== null);`);
  assert.deepEqual(shown, []);
  assert.deepEqual(await storedContact(), before);
});
