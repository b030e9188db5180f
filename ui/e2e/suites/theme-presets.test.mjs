// The built-in theme presets in the real app: the settings window's Built-In Themes section
// starts with the Gogh group folded, a search finds and opens "wombat", its Apply reaches the
// main window's workspace and config.json, and a search without a match says so; the
// collection's licence is served with the UI.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { findElement, launch, waitFor, switchToWindow } from '../harness.mjs';
import { seededHome, waitForTestHook, hook } from '../fixtures/seededProfile.mjs';

let fixture;
let app;

const find = findElement;

const switchTo = switchToWindow;

const textOf = (session, testId) =>
  session.execute(`return document.querySelector('[data-testid="${testId}"]')?.textContent ?? null;`);
const workspaceBackground = (session) =>
  session.execute(`const el = document.getElementById('terminal-workspace'); return el ? getComputedStyle(el).backgroundColor : null;`);

before(async () => {
  fixture = seededHome();
  app = await launch({ home: fixture.home });
  await waitForTestHook(app.session);
});

after(async () => {
  await app?.stop();
  await fixture?.remove();
});

test('search "wombat", apply it: the main window and config.json follow; "zzzz" matches nothing', async () => {
  const s = app.session;
  assert.notEqual(await workspaceBackground(s), 'rgb(23, 23, 23)');
  await s.run(() => window.__HARROWMINT_TEST__.openSettingsWindow('themes'));
  await switchTo(s, 'settings');
  await waitForTestHook(s);
  // The settings window's own configuration has loaded (the seeded profile's keys are in it).
  await waitFor(async () => (await hook(s, 'config')).localization.firstRunLanguageConfirmed === true, { what: 'the settings configuration' });

  await find(s, '[data-testid="preset-group-v4"]');
  assert.equal(await textOf(s, 'preset-count'), '428 themes shown');
  const v4Cards = () => s.execute(`return document.querySelectorAll('[data-testid="preset-group-v4"] [data-testid="preset-card"]').length;`);
  assert.equal(await s.execute(`return document.querySelector('[data-testid="preset-group-v4"]').dataset.expanded;`), 'false');
  assert.equal(await v4Cards(), 0);
  // Unfolding the group draws its 364 cards (the time is reported, not asserted).
  await s.execute(`window.__unfoldAt = performance.now();
    new MutationObserver((_, observer) => {
      if (document.querySelectorAll('[data-testid="preset-group-v4"] [data-testid="preset-card"]').length === 364) {
        window.__unfoldedMs = performance.now() - window.__unfoldAt;
        observer.disconnect();
      }
    }).observe(document.body, { childList: true, subtree: true });`);
  await s.cmd('POST', `/element/${await find(s, '[data-testid="preset-group-toggle-v4"]')}/click`, {});
  const unfolded = await waitFor(() => s.execute('return window.__unfoldedMs ?? null;'), { what: 'the unfolded Gogh group' });
  console.log(`Unfolding the 364 Gogh cards: ${Math.round(unfolded)} ms`);
  await s.cmd('POST', `/element/${await find(s, '[data-testid="preset-group-toggle-v4"]')}/click`, {});
  await waitFor(async () => (await v4Cards()) === 0, { what: 'the folded Gogh group' });

  const search = await find(s, '[data-testid="preset-search"]');
  await s.cmd('POST', `/element/${search}/value`, { text: 'wombat' });
  await waitFor(async () => (await textOf(s, 'preset-count')) === '1 themes shown', { what: '"1 themes shown"' });
  assert.equal(await v4Cards(), 1);
  const apply = await find(s, '[data-preset-id="v4-wombat"] [data-testid="preset-apply"]');
  await s.cmd('POST', `/element/${apply}/click`, {});
  await waitFor(async () => (await textOf(s, 'preset-selected')) === 'Selected: v4-Wombat', { what: 'the selection' });

  await switchTo(s, 'main');
  await waitFor(async () => (await workspaceBackground(s)) === 'rgb(23, 23, 23)', { timeout: 10000, what: "the workspace in wombat's background" });
  await waitFor(() => {
    const { presetState } = fixture.readConfig().theme;
    return presetState.activeBundlePresetId === 'v4-wombat' && presetState.lastAppliedTarget === 'custom';
  }, { timeout: 10000, what: 'the preset recorded in config.json' });
  assert.equal(fixture.readConfig().theme.presetState.activeCustomThemeId, null);

  await switchTo(s, 'settings');
  await s.cmd('POST', `/element/${search}/clear`, {});
  await s.cmd('POST', `/element/${search}/value`, { text: 'zzzz' });
  await waitFor(async () => (await textOf(s, 'preset-no-match')) === 'No themes match that filter.', { what: 'the empty result' });
  assert.equal(await textOf(s, 'preset-count'), '0 themes shown');
});

test('the Gogh licence ships with the UI', async () => {
  const text = await app.session.run(async () => (await fetch('/licenses/gogh-LICENSE.txt')).text());
  assert.match(text, /MIT License/);
});
