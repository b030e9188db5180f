// Every window readable and usable, as a new user meets them in the real app: the text of
// every select and field at 4.5:1 or more against its field, read from screenshot pixels
// (the settings window's eight pages, AI Help's settings, the Feedback dialog); the Feedback
// dialog inside the window in English and German; a notification that goes by itself; the
// vault's set-up form inside the dock's section; the new-terminal button's tooltip never over
// its menu (real pointer, xdotool) and "Configure shell profiles..." on the Advanced page.
//
// Screenshots of those windows are an opt-in:
//   HARROWMINT_SCREENSHOTS=$PWD/docs/screenshots ctest --test-dir build -R e2e_readable
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pageOrigin, switchToWindow, waitFor } from '../harness.mjs';
import { decodePng } from '../fixtures/png.mjs';
import { launchSeeded, waitForTestHook, hook } from '../fixtures/seededProfile.mjs';

const SETTINGS_TABS = ['themes', 'app-look', 'terminal', 'fonts', 'layout', 'effects', 'assistant', 'advanced'];
const SHOT_DIR = process.env.HARROWMINT_SCREENSHOTS ? resolve(process.env.HARROWMINT_SCREENSHOTS) : null;

let app;
const session = () => app.session;
const switchTo = (label) => switchToWindow(app.session, label);

before(async () => {
  // Composited as with a GPU: WebKitWebDriver's screenshot of some settings pages never answers
  // where the page is drawn without GL compositing (the window itself keeps drawing); the
  // colours read here are the page's either way.
  app = await launchSeeded({ launch: { env: { HARROWMINT_GL: 'gpu' } } });
  await waitForTestHook(app.session);
});

after(async () => {
  await app?.stop();
});

async function shoot(name) {
  if (!SHOT_DIR) return;
  await currentScreenshot();
  const marker = await session().execute(`const m = document.getElementById('hm-test-marker'); const c = m.style.background; m.remove(); return c;`);
  const base64 = await waitFor(async () => {
    const shot = await session().screenshot();
    const png = decodePng(shot);
    return `rgb(${png.pixel(png.width - 2, png.height - 2).join(', ')})` !== marker ? shot : null;
  }, { what: 'a screenshot without the marker' });
  mkdirSync(SHOT_DIR, { recursive: true });
  writeFileSync(join(SHOT_DIR, `window-${name}.png`), Buffer.from(base64, 'base64'));
}

// --- contrast from pixels ---------------------------------------------------------

function luminance([r, g, b]) {
  const lin = (c) => (c / 255 <= 0.03928 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4);
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}
const ratio = (a, b) => {
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
};

// The controls of the current window (inside arguments[0]) that show a text: every select and
// every field with a value, visible and enabled; at most arguments[1] fields besides the selects.
const CONTROLS = `const scope = document.querySelector(arguments[0]) || document;
  const shown = (e) => e.getClientRects().length > 0 && !e.disabled && getComputedStyle(e).visibility !== 'hidden'
    && !e.closest('.hm-visually-hidden') && Number(getComputedStyle(e).opacity) > 0.5;
  const selects = [...scope.querySelectorAll('select')].filter((e) => shown(e) && e.selectedOptions[0]?.text.trim());
  const fields = [...scope.querySelectorAll('textarea, input:not([type=checkbox], [type=radio], [type=range], [type=color], [type=file], [type=hidden])')]
    .filter((e) => shown(e) && e.value.trim() && !e.classList.contains('xterm-helper-textarea')).slice(0, arguments[1]);
  const controls = [...selects, ...fields];`;

// Brings control arguments[2] into view and answers every control then wholly in view: its
// index, name and the box its text sits in (inside border and padding, clear of a select's arrow).
const IN_VIEW = `${CONTROLS}
  controls[arguments[2]].scrollIntoView({ block: 'start' });
  return controls.map((e, index) => {
    const r = e.getBoundingClientRect();
    if (r.top < 0 || r.left < 0 || r.bottom > innerHeight || r.right > innerWidth) return null;
    const cs = getComputedStyle(e);
    const n = (p) => parseFloat(cs[p]) || 0;
    const end = Math.max(n('borderRightWidth') + n('paddingRight'), e.tagName === 'SELECT' ? 24 : 0);
    return { index, name: e.tagName.toLowerCase() + ' "' + (e.getAttribute('aria-label') || e.name || e.closest('label')?.firstChild?.textContent?.trim() || '') + '"',
      x0: Math.ceil(r.left + n('borderLeftWidth') + n('paddingLeft')), x1: Math.floor(r.right - end),
      y0: Math.ceil(r.top + n('borderTopWidth') + 1), y1: Math.floor(r.bottom - n('borderBottomWidth') - 1) };
  }).filter(Boolean);`;

/** The contrast of the text in `box` against its field (the box's commonest colour), from pixels. */
function textContrast(png, box) {
  const counts = new Map();
  for (let y = box.y0; y < box.y1; y++) for (let x = box.x0; x < box.x1; x++) {
    const key = png.pixel(x, y).join();
    counts.set(key, (counts.get(key) ?? 0) + 1);
  }
  const field = [...counts.entries()].sort((a, b) => b[1] - a[1])[0][0].split(',').map(Number);
  let best = 1;
  for (const key of counts.keys()) best = Math.max(best, ratio(field, key.split(',').map(Number)));
  return { field: `rgb(${field})`, light: luminance(field) > 0.3, ratio: Math.round(best * 100) / 100 };
}

let markerColour = 0x102030;
/**
 * A screenshot of the window as it is now: a window that was just switched or scrolled may
 * still hand out its last frame, so a marker pixel in a new colour shows when the frame is new.
 */
async function currentScreenshot() {
  markerColour = (markerColour + 0x0b1d2f) & 0xffffff;
  const want = [(markerColour >> 16) & 0xff, (markerColour >> 8) & 0xff, markerColour & 0xff];
  await session().execute(`let m = document.getElementById('hm-test-marker');
    if (!m) { m = document.createElement('div'); m.id = 'hm-test-marker'; document.body.append(m); }
    m.style.cssText = 'position:fixed;right:0;bottom:0;width:4px;height:4px;z-index:2147483647;pointer-events:none;background:rgb(' + arguments[0] + ')';
    return null;`, [want.join()]);
  return waitFor(async () => {
    const png = decodePng(await session().screenshot());
    return png.pixel(png.width - 2, png.height - 2).join() === want.join() ? png : null;
  }, { what: 'a screenshot of the current frame' });
}

/**
 * Every control with a text in `scope` measured on screenshots of the window: those under
 * 4.5:1, and those whose field is light in these dark windows (the default theme).
 */
async function lowContrastControls(scope, limit = 8) {
  const count = await session().execute(`${CONTROLS} return controls.length;`, [scope, limit]);
  const measured = new Set();
  const low = [];
  while (measured.size < count) {
    const next = [...Array(count).keys()].find((i) => !measured.has(i));
    const boxes = await session().execute(IN_VIEW, [scope, limit, next]);
    const png = await currentScreenshot();
    for (const box of boxes.filter((b) => !measured.has(b.index))) {
      measured.add(box.index);
      const c = textContrast(png, box);
      if (c.ratio < 4.5) low.push(`${box.name}: ${c.ratio}:1 on ${c.field}`);
      if (c.light) low.push(`${box.name}: a light field ${c.field} in the dark window`);
    }
    measured.add(next); // one taller than the window is measured no further
  }
  return { count, low };
}

async function openSettings(tab) {
  await switchTo('main');
  await hook(session(), 'openSettingsWindow', tab);
  await switchTo('settings');
  await waitForTestHook(session());
  await waitFor(() => session().execute(`const c = document.querySelector('[data-testid="settings-tab"]');
    return !!c && c.dataset.tab === ${JSON.stringify(tab)} && window.__HARROWMINT_TEST__.settingsView().hasSnapshot;`),
    { what: `the ${tab} page` });
}

// --- the new-terminal button (first: no other window above the main one yet) -----------------

const xdotool = (...args) => execFileSync('xdotool', args, { encoding: 'utf8' }).trim();

// The app's own pop-up windows on the display (a platform tooltip is one), mapped and viewable.
function popupWindows() {
  const tree = execFileSync('xwininfo', ['-root', '-children'], { encoding: 'utf8' });
  return [...tree.matchAll(/^\s+(0x[0-9a-f]+) "harrowmint": \("harrowmint" "Harrowmint"\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+)/gm)]
    .map((m) => ({ id: m[1], width: +m[2], height: +m[3], x: +m[4], y: +m[5] }))
    .filter((w) => w.width > 20 && /IsViewable/.test(execFileSync('xwininfo', ['-id', w.id], { encoding: 'utf8' })));
}

const overlaps = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

test('the new-terminal button\'s tooltip never covers its menu, and the first item takes a real click', async () => {
  await switchTo('main');
  const origin = await pageOrigin(session());
  const button = await session().execute(`const r = document.querySelector('button[aria-label="New terminal"]').getBoundingClientRect(); return { x: r.left, y: r.top, width: r.width, height: r.height };`);
  const centre = (r) => [String(Math.round(origin.x + r.x + r.width / 2)), String(Math.round(origin.y + r.y + r.height / 2))];
  const tabs = async () => (await hook(session(), 'state')).tabCount;
  const before = await tabs();
  // The pointer rests on the button until its tooltip shows (the page's own, or a platform one).
  xdotool('mousemove', '--sync', ...centre(button));
  await waitFor(async () => popupWindows().length > 0 || (await session().execute(`return !!document.querySelector('[role="tooltip"]');`)),
    { what: 'the tooltip' });
  // The menu opens while the pointer still rests there.
  await session().execute(`document.querySelector('button[aria-label="New terminal"]').click(); return null;`);
  const item = await waitFor(() => session().execute(`const m = document.querySelector('.hm-menu [role="menuitem"]');
    if (!m) return null; const r = m.getBoundingClientRect(); return { x: r.left, y: r.top, width: r.width, height: r.height, text: m.textContent };`), { what: 'the menu' });
  const menu = await session().execute(`const r = document.querySelector('.hm-menu').getBoundingClientRect(); return { x: r.left, y: r.top, width: r.width, height: r.height };`);
  const onScreen = { ...menu, x: menu.x + origin.x, y: menu.y + origin.y };
  assert.deepEqual(popupWindows().filter((w) => overlaps(w, onScreen)), [], 'a tooltip window over the menu');
  assert.equal(await session().execute(`return document.querySelector('[role="tooltip"]');`), null);
  xdotool('mousemove', '--sync', ...centre(item));
  xdotool('click', '1');
  await waitFor(async () => (await tabs()) === before + 1, { what: `"${item.text}" to open a tab` });
});

test('"Configure shell profiles..." opens the settings window on Advanced, where the profiles are', async () => {
  await switchTo('main');
  await session().execute(`document.querySelector('button[aria-label="New terminal"]').click(); return null;`);
  await waitFor(() => session().execute(`const i = [...document.querySelectorAll('.hm-menu [role="menuitem"]')].find((m) => m.textContent === 'Configure shell profiles...');
    if (i) i.click(); return !!i;`), { what: 'the menu item' });
  await switchTo('settings');
  await waitFor(() => session().execute(`const c = document.querySelector('[data-testid="settings-tab"]');
    return !!c && c.dataset.tab === 'advanced' && [...document.querySelectorAll('h3')].some((h) => h.textContent === 'Custom Shell Profiles');`),
    { what: 'the Advanced page with the shell profiles' });
});

// --- notifications ---------------------------------------------------------------------

test('"Clipboard is empty." goes by itself', async () => {
  await switchTo('main'); // nothing on this display has taken the clipboard
  const shown = () => session().execute(`return [...document.querySelectorAll('.hm-notification span')].map((s) => s.textContent);`);
  await hook(session(), 'sendMenuEvent', 'paste');
  await waitFor(async () => (await shown()).includes('Clipboard is empty.'), { what: 'the notice' });
  await waitFor(async () => !(await shown()).includes('Clipboard is empty.'), { what: 'the notice to close by itself' });
});

// --- the vault's set-up form ---------------------------------------------------------------

test('the vault\'s set-up form fits the dock\'s 240 px section: both fields and "Create vault" in view and usable', async () => {
  await switchTo('main');
  assert.equal(await hook(session(), 'enableQuickSecrets'), true);
  await hook(session(), 'updateConfig', { features: { secretVaultEnabled: true } }, { persist: false, broadcast: false });
  const layout = await waitFor(() => session().execute(`const panel = document.querySelector('[data-testid="vault-panel"][data-status="setup"]');
    if (!panel) return null;
    const section = panel.parentElement.getBoundingClientRect();
    const parts = [...panel.querySelectorAll('form input, form button')].map((e) => {
      const r = e.getBoundingClientRect();
      const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      return { name: e.textContent.trim() || e.closest('label').textContent.trim(), inside: r.top >= section.top && r.bottom <= section.bottom, reachable: hit === e };
    });
    return { height: Math.round(section.height), parts };`), { what: 'the set-up form' });
  assert.equal(layout.height, 240);
  assert.deepEqual(layout.parts.map((p) => p.name), ['Choose unlock code', 'Confirm unlock code', 'Create vault']);
  assert.deepEqual(layout.parts.filter((p) => !p.inside || !p.reachable), []);
});

// --- the Feedback dialog -------------------------------------------------------------

// The status bar's button reads "Feedback" in both languages.
async function openFeedback() {
  await session().execute(`[...document.querySelectorAll('.hm-status-bar button')].find((b) => b.textContent.trim() === 'Feedback').click(); return null;`);
  await waitFor(() => session().execute(`return !!document.querySelector('.hm-feedback-dialog');`), { what: 'the Feedback dialog' });
}

const dialogFit = () =>
  session().execute(`const d = document.querySelector('.hm-feedback-dialog'); const r = d.getBoundingClientRect();
    const over = [d, ...d.querySelectorAll('*')].filter((e) => e.scrollWidth > e.clientWidth + 1 && e.clientWidth > 0).map((e) => e.tagName + '.' + e.className);
    return { title: d.querySelector('h2').textContent, within: r.left >= 0 && r.right <= innerWidth && r.top >= 0 && r.bottom <= innerHeight,
      scrollWidth: d.scrollWidth, clientWidth: d.clientWidth, over };`);

test('the Feedback dialog fits the window at 1360 x 800, its note wrapped, in English and in German', async () => {
  await switchTo('main');
  const { width, height } = await session().windowRect();
  assert.deepEqual([width, height], [1360, 800]);
  const language = (code) =>
    hook(session(), 'updateConfig', { localization: { mode: 'manual', manualLocale: code } }, { persist: false, broadcast: false });
  try {
    await checkFeedbackDialog(language);
  } finally {
    await language('en');
  }
});

async function checkFeedbackDialog(language) {
  for (const [code, title] of [['en', 'Send Feedback'], ['de', 'Feedback senden']]) {
    await language(code);
    await waitFor(() => session().execute(`return document.documentElement.lang === ${JSON.stringify(code)};`), { what: `the ${code} window` });
    await openFeedback();
    const fit = await dialogFit();
    assert.equal(fit.title, title);
    assert.ok(fit.scrollWidth <= fit.clientWidth, `${code}: scrollWidth ${fit.scrollWidth} > clientWidth ${fit.clientWidth}`);
    assert.deepEqual(fit.over, []);
    assert.equal(fit.within, true);
    const { low } = await lowContrastControls('.hm-feedback-dialog');
    assert.deepEqual(low, []);
    await shoot(`feedback-${code}`);
    await session().execute(`document.querySelector('.hm-feedback-dialog').dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })); return null;`);
    await waitFor(() => session().execute(`return !document.querySelector('.hm-feedback-dialog');`), { what: 'the dialog to close' });
  }
}

// --- the settings and AI Help windows ----------------------------------------------------------

test('every select and field of the settings window reads at 4.5:1 or more on its field, on all eight pages', async () => {
  const low = [];
  let measured = 0;
  for (const tab of SETTINGS_TABS) {
    await openSettings(tab);
    await session().execute(`document.querySelector('.hm-settings-content').scrollTop = 0; return null;`);
    await shoot(`settings-${tab}`);
    const page = await lowContrastControls('.hm-settings-content', tab === 'fonts' ? 12 : 6);
    measured += page.count;
    low.push(...page.low.map((l) => `${tab}: ${l}`));
  }
  assert.ok(measured >= 30, `only ${measured} controls measured`);
  assert.deepEqual(low, []);
});

test('AI Help\'s settings panel, its Provider select included, reads at 4.5:1 or more', async () => {
  await switchTo('main');
  await hook(session(), 'openAssistantWindow');
  await switchTo('assistant');
  await waitFor(() => session().execute(`const b = [...document.querySelectorAll('button')].find((x) => x.textContent.trim() === 'Settings');
    if (!b) return false; if (!document.querySelector('.assistant-settings-panel')) b.click(); return !!document.querySelector('.assistant-settings-panel select');`),
    { what: 'the AI Help settings panel' });
  await shoot('ai-help-settings');
  const { low } = await lowContrastControls('.assistant-settings-panel');
  assert.deepEqual(low, []);
});
