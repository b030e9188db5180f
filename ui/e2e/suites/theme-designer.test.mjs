// The theme designer in the real app, against the AI stand-in: a batch of five look-alike
// "Neon" themes earns a critiqued second request and five readable cards; Try 15s changes
// only the settings window and reverts by itself; Apply Now reaches the main window and
// config.json; Save to Library never overwrites a saved or house theme.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { findElement, launch, waitFor, switchToWindow } from '../harness.mjs';
import { seededHome, waitForTestHook, hook } from '../fixtures/seededProfile.mjs';
import { startStandin } from '../fixtures/aiStandin.mjs';

const CHAT = '/v1/chat/completions';
let fixture;
let app;
let standin;
let s;

const completion = (content) => ({
  status: 200,
  headers: [['Content-Type', 'application/json']],
  body: JSON.stringify({ choices: [{ message: { role: 'assistant', content } }], model: 'standin-1' }),
});

const SHELLS = ['#141821', '#1d1410', '#10201a', '#201028', '#0e1a26'];
const ACCENTS = ['#e0a030', '#30a0e0', '#e03070', '#70e030', '#a070f0'];

function batch(names, { description, ids = [] } = {}) {
  return {
    themes: names.map((name, i) => ({
      metadata: { ...(ids[i] ? { id: ids[i] } : {}), name, description: description ?? `${name} look`, mood: 'stylized' },
      theme: {
        mode: 'dark',
        terminal: { background: `#0${i}0${i}1${i}`, foreground: '#222222' },
        app: { shell: { background: SHELLS[i], accent: ACCENTS[i] } },
      },
    })),
  };
}

const find = (css) => findElement(s, css);
const click = async (css) => s.cmd('POST', `/element/${await find(css)}/click`, {});
const text = (css) => s.execute(`return document.querySelector(${JSON.stringify(css)})?.textContent ?? '';`);
const status = () => text('[data-testid="designer-status"]');
const rootVar = (name) => s.execute(`return getComputedStyle(document.documentElement).getPropertyValue(${JSON.stringify(name)}).trim();`);
const card = (i, action) => `[data-testid="designer-candidate"][data-candidate-index="${i}"] [data-action="${action}"]`;
const themesDir = () => join(fixture.profileDir(), 'themes');
const chatRequests = async () => (await standin.call({ op: 'requests' })).requests.filter((r) => r.path === CHAT);

async function generate(expectedRequests) {
  await click('[data-testid="designer-generate"]');
  await waitFor(async () => (await status()).startsWith('Generated 5 candidates.'), { timeout: 20000, what: 'the generated status' });
  assert.equal((await chatRequests()).length, expectedRequests);
}

before(async () => {
  standin = await startStandin();
  const endpoint = standin.url(CHAT);
  await standin.call({ op: 'plan', path: '/v1/models', plan: { status: 200, headers: [['Content-Type', 'application/json']], body: '{"data":[]}' } });
  fixture = seededHome({ profiles: { default: {
    assistant: {
      endpoint, apiKey: 'sk-e2e', model: 'standin-model', provider: 'custom', activeProviderId: 'p1',
      namedProviders: [{ id: 'p1', name: 'Stand-in', endpoint, apiKey: 'sk-e2e', model: 'standin-model' }],
      themeDesigner: { providerId: 'p1', model: '', selfCorrectionEnabled: false },
    },
  } } });
  app = await launch({ home: fixture.home });
  s = app.session;
  await waitForTestHook(s);
  await waitFor(() => existsSync(join(themesDir(), 'basic2.json')), { timeout: 15000, what: 'the house themes' });
  await s.run(() => window.__HARROWMINT_TEST__.openSettingsWindow('themes'));
  await switchToWindow(s, 'settings');
  await waitForTestHook(s);
  await click('[data-testid="vibe-themes-toggle"]');
  const brief = await find('[data-testid="designer-brief"]');
  await s.cmd('POST', `/element/${brief}/value`, { text: 'neon night market' });
});

after(async () => {
  await app?.stop();
  await fixture?.remove();
  standin?.stop();
});

test('a look-alike Neon batch is critiqued once, then five readable cards show', async () => {
  const neon = batch(['Neon 1', 'Neon 2', 'Neon 3', 'Neon 4', 'Neon 5'], { description: 'Bright neon signs.' });
  await standin.call({ op: 'plan', path: CHAT, replies: [
    completion(`Here are your themes:\n${JSON.stringify(neon)}\nHope you like them!`),
    completion(JSON.stringify(batch(['Ember Alley', 'Rain Glass', 'Jade Stall', 'Violet Arcade', 'Harbor Lights']))),
  ] });
  await generate(2);
  const [first, second] = await chatRequests();
  assert.doesNotMatch(first.body, /did not meet the brief/);
  assert.match(second.body, /Your previous batch did not meet the brief\./);
  assert.match(second.body, /- The candidate names still read like small variations of one base idea\./);
  assert.match(second.body, /- The candidate descriptions are still too repetitive\./);

  const metrics = await s.execute(`return [...document.querySelectorAll('[data-testid="designer-candidate"]')].map((c) =>
    [...c.querySelectorAll('[data-testid="designer-metric"]')].map((m) => m.textContent)[0]);`);
  assert.equal(metrics.length, 5);
  for (const line of metrics) {
    const m = /^Foreground contrast: (\d+\.\d\d) \/ 7\.00$/.exec(line);
    assert.ok(m, line);
    assert.ok(Number(m[1]) >= 7, line);
  }
});

test('Try 15s changes only the settings window and reverts after 15 seconds', async () => {
  const before = await rootVar('--app-bg');
  const configText = fixture.readConfigText();
  await switchToWindow(s, 'main');
  const mainBefore = await rootVar('--app-bg');
  await switchToWindow(s, 'settings');

  await click(card(0, 'designer-try'));
  await waitFor(async () => (await rootVar('--app-bg')) === SHELLS[0], { what: 'the preview in the settings window' });
  assert.equal(await status(), 'Previewing "Ember Alley" for 15 seconds.');
  await switchToWindow(s, 'main');
  assert.equal(await rootVar('--app-bg'), mainBefore);
  await switchToWindow(s, 'settings');
  assert.equal(fixture.readConfigText(), configText);

  await waitFor(async () => (await status()) === 'Reverted temporary preview of "Ember Alley" after 15 seconds.', {
    timeout: 25000,
    what: 'the automatic revert',
  });
  assert.equal(await rootVar('--app-bg'), before);
  assert.equal(fixture.readConfigText(), configText);
});

test('Apply Now reaches the main window and config.json', async () => {
  await click(card(1, 'designer-apply'));
  assert.equal(await status(), 'Applied generated theme "Rain Glass".');
  await waitFor(() => fixture.readConfig().theme?.app?.shell?.background === SHELLS[1], { timeout: 10000, what: 'config.json' });
  await switchToWindow(s, 'main');
  await waitFor(async () => (await rootVar('--app-bg')) === SHELLS[1], { what: 'the main window' });
  assert.equal((await hook(s, 'config')).theme.presetState.lastAppliedTarget, 'custom');
  await switchToWindow(s, 'settings');
});

test('Save to Library takes free ids: two batches without ids, and "basic2" beside the house file', async () => {
  const house = readFileSync(join(themesDir(), 'basic2.json'), 'utf8');
  await click(card(0, 'designer-save'));
  await waitFor(() => existsSync(join(themesDir(), 'vibe-1.json')), { what: 'vibe-1.json' });

  await standin.call({ op: 'plan', path: CHAT, replies: [
    completion(JSON.stringify(batch(['Salt Wind', 'Copper Pan', 'Moss Lamp', 'Ink Well', 'Dust Road'], { ids: ['', 'basic2'] }))),
  ] });
  await generate(3);
  await click(card(0, 'designer-save'));
  await waitFor(() => existsSync(join(themesDir(), 'vibe-1-2.json')), { what: 'vibe-1-2.json' });
  await click(card(1, 'designer-save'));
  await waitFor(() => existsSync(join(themesDir(), 'basic2-2.json')), { what: 'basic2-2.json' });
  await waitFor(async () => (await status()) === 'Saved generated theme "Copper Pan" to your profile theme folder.', { what: 'the saved status' });

  assert.equal(readFileSync(join(themesDir(), 'basic2.json'), 'utf8'), house);
  assert.equal(JSON.parse(readFileSync(join(themesDir(), 'vibe-1.json'), 'utf8')).metadata.name, 'Ember Alley');
  assert.equal(JSON.parse(readFileSync(join(themesDir(), 'vibe-1-2.json'), 'utf8')).metadata.name, 'Salt Wind');
  assert.equal(readdirSync(themesDir()).filter((f) => f.startsWith('vibe-')).length, 2);
});
