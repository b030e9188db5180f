// Themes and fonts in the real app: a first start in a profile without config.json (the
// house themes copied in, the default look applied, its terminal font loaded), "system"
// following the desktop, a Fonts page choice reaching the main window, and the Themes
// page saving and importing (a refused file, and one whose colours point at an address).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { findElement, launch, invoke, waitFor, switchToWindow } from '../harness.mjs';
import { seededHome, waitForTestHook, hook } from '../fixtures/seededProfile.mjs';

let fixture;
let app;
let probe;
const probeRequests = [];

const find = findElement;

const switchTo = switchToWindow;

const themesDir = () => join(fixture.profileDir(), 'themes');
const themeFiles = () => readdirSync(themesDir()).filter((f) => f.endsWith('.json'));
const rootVar = (session, name) =>
  session.execute(`return getComputedStyle(document.documentElement).getPropertyValue(${JSON.stringify(name)}).trim();`);
const status = (session) => session.execute(`return document.querySelector('[data-testid="theme-status"]')?.textContent ?? '';`);

before(async () => {
  probe = createServer((req, res) => {
    probeRequests.push(req.url);
    res.end('');
  });
  await new Promise((resolve) => probe.listen(0, '127.0.0.1', resolve));
  // The active profile has no config.json: a first start.
  fixture = seededHome({ profiles: { default: null } });
  app = await launch({ home: fixture.home });
  await waitForTestHook(app.session);
});

after(async () => {
  await app?.stop();
  await fixture?.remove();
  probe?.close();
});

test('a first start copies the 94 house themes in and wears basic2 with its terminal font', async () => {
  const s = app.session;
  await waitFor(() => themeFiles().length === 94, { timeout: 15000, what: '94 theme files' });
  assert.ok(themeFiles().includes('basic2.json'));
  const config = await hook(s, 'config');
  assert.equal(config.theme.presetState.activeCustomThemeId, 'basic2');
  assert.equal(await rootVar(s, '--app-bg'), '#0f131b');
  // check() alone also holds for a family the page has no face of: the face must be there, loaded.
  await waitFor(() => s.execute(`return document.fonts.check('300 16px "Jet Brains Mono Bundled"') &&
      [...document.fonts].some((f) => f.family.replace(/"/g, '') === 'Jet Brains Mono Bundled' && f.weight === '300' && f.status === 'loaded');`), {
    timeout: 15000,
    what: 'the bundled terminal font',
  });
});

test('"system" follows the desktop preference; "dark" ignores it', async () => {
  const s = app.session;
  const scheme = () => s.execute(`return [matchMedia('(prefers-color-scheme: dark)').matches, document.documentElement.dataset.mantineColorScheme];`);
  await s.run(() => window.__HARROWMINT_TEST__.updateConfig({ theme: { mode: 'system' } }));
  await invoke(s, 'test_set_desktop_color_scheme', { scheme: 'dark' });
  await waitFor(async () => JSON.stringify(await scheme()) === '[true,"dark"]', { timeout: 10000, what: 'dark' });
  await invoke(s, 'test_set_desktop_color_scheme', { scheme: 'light' });
  await waitFor(async () => JSON.stringify(await scheme()) === '[false,"light"]', { timeout: 10000, what: 'light' });
  await s.run(() => window.__HARROWMINT_TEST__.updateConfig({ theme: { mode: 'dark' } }));
  await waitFor(async () => (await scheme())[1] === 'dark', { timeout: 10000, what: 'forced dark' });
  await assert.rejects(invoke(s, 'test_set_desktop_color_scheme', { scheme: 'purple' }), /scheme must be/);
});

test('a Fonts page choice reaches the main window', async () => {
  const s = app.session;
  // The main window notes when its --font-shell first names the chosen font.
  await s.execute(`window.__fontSeenAt = null;
    new MutationObserver(() => {
      if (window.__fontSeenAt === null && getComputedStyle(document.documentElement).getPropertyValue('--font-shell').includes('Serious Shanns Bundled')) window.__fontSeenAt = Date.now();
    }).observe(document.documentElement, { attributes: true, attributeFilter: ['style'] });`);
  await s.run(() => window.__HARROWMINT_TEST__.openSettingsWindow('fonts'));
  await switchTo(s, 'settings');
  await waitForTestHook(s);
  const option = await find(s, '[data-testid="font-zone-shell"] option[value="Serious Shanns Bundled"]');
  // The choice's time is taken in the settings page itself (one clock: both pages run on this machine).
  await s.execute(`document.querySelector('[data-testid="font-zone-shell"]').addEventListener('change', () => { window.__choiceAt = Date.now(); }, { capture: true, once: true });`);
  await s.cmd('POST', `/element/${option}/click`, {});
  const clickedAt = await waitFor(() => s.execute('return window.__choiceAt ?? null;'), { what: 'the choice' });
  await switchTo(s, 'main');
  const seenAt = await waitFor(() => s.execute('return window.__fontSeenAt;'), { timeout: 10000, what: 'the font in main' });
  console.log(`Fonts page choice to the main window's --font-shell: ${seenAt - clickedAt} ms`);
  // Reported above; the bound only catches a change that never travels by the sync.
  assert.ok(seenAt - clickedAt < 5000);
});

test('the Themes page saves "My Theme!" as my-theme.json', async () => {
  const s = app.session;
  await s.run(() => window.__HARROWMINT_TEST__.openSettingsWindow('themes'));
  await switchTo(s, 'settings');
  const name = await find(s, '[data-testid="theme-name"]');
  await s.cmd('POST', `/element/${name}/value`, { text: 'My Theme!' });
  await s.cmd('POST', `/element/${await find(s, '[data-testid="theme-save"]')}/click`, {});
  await waitFor(() => themeFiles().includes('my-theme.json'), { timeout: 10000, what: 'my-theme.json' });
  const doc = JSON.parse(readFileSync(join(themesDir(), 'my-theme.json'), 'utf8'));
  assert.deepEqual([doc.version, doc.metadata.id, doc.metadata.name], [1, 'my-theme', 'My Theme!']);
  await waitFor(async () => (await status(s)) === 'Saved "My Theme!" to your profile theme folder.', { what: 'the saved status' });
});

test('importing: a version-2 file writes nothing; a theme pointing at an address brings it no request', async () => {
  const s = app.session;
  const input = await find(s, '[data-testid="theme-import-file"]');
  const before = themeFiles().length;
  const v2 = join(fixture.home, 'v2.json');
  writeFileSync(v2, JSON.stringify({ version: 2, metadata: { id: 'v2', name: 'Two' }, theme: {}, effects: {} }));
  await s.cmd('POST', `/element/${input}/value`, { text: v2 });
  await waitFor(async () => (await status(s)) === 'That file is not a valid Harrowmint theme export.', { what: 'the refusal' });
  await sleep(300);
  assert.equal(themeFiles().length, before);

  const address = `url(http://127.0.0.1:${probe.address().port}/b)`;
  const hostile = {
    version: 1,
    metadata: { id: 'fetchy', name: 'Fetchy' },
    theme: {
      mode: 'dark',
      app: { shell: { background: address, textMain: '#eeeeee' }, tabs: { activeBackground: address } },
      terminal: { background: address, useGradient: true, gradientColors: [address, '#000000', '#111111'] },
    },
    effects: { rowBandingColor: address },
  };
  const file = join(fixture.home, 'fetchy.json');
  writeFileSync(file, JSON.stringify(hostile));
  await s.cmd('POST', `/element/${input}/value`, { text: file });
  await waitFor(async () => (await status(s)) === 'Imported "Fetchy".', { what: 'the import' });
  await switchTo(s, 'main');
  await waitFor(async () => (await hook(s, 'config')).theme.presetState.activeCustomThemeId === 'fetchy', { what: 'the apply in main' });
  assert.equal(await rootVar(s, '--text-main'), '#eeeeee');
  assert.ok(!(await rootVar(s, '--app-bg')).includes('url('));
  const workspaceBackground = await s.execute(`return document.getElementById('terminal-workspace')?.style.background ?? '';`);
  assert.ok(!workspaceBackground.includes('url('));
  await sleep(1000);
  assert.deepEqual(probeRequests, []);
});
