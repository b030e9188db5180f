// Every window readable and usable, as a new user meets them in the real app, read from
// screenshot pixels: on the settings window's eight pages in the default look, basic2 and the
// light neon-inverse, every select's and field's text and placeholder and every control's label
// at 4.5:1 or more and every check box's outline at 3:1 (dimmed groups included); the AI Help
// window in the theme's AI Help colours (in those three looks and a red one), its controls at the
// same ratios; the Feedback dialog's fields at 4.5:1 and the dialog inside the window in English
// and German; a notification that goes by itself; the vault panel's states in the dock's section
// (fields and buttons in view or scrolled to, notes in whole lines); the new-terminal button's
// tooltip never over its menu (real pointer, xdotool) and "Configure shell profiles..." on the
// Advanced page.
//
// Screenshots of those windows are an opt-in:
//   HARROWMINT_SCREENSHOTS=$PWD/docs/screenshots ctest --test-dir build -R e2e_readable
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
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

// What a window's controls show, inside arguments[0], visible and enabled: the text of every
// select and of every field (its value, else its placeholder), the text of every label of a
// control (when the control is enabled), and the outline of every unchecked check box. Labels
// of sliders and of number fields count: a group of settings dimmed while its switch is off is
// still editable, so it must stay readable. arguments[1] lists the kinds wanted.
const CONTROLS = `const scope = document.querySelector(arguments[0]) || document.body;
  const kinds = new Set(arguments[1]);
  const shown = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden' && !e.closest('.hm-visually-hidden, [aria-hidden="true"]');
  const off = (e) => !e || e.disabled || e.matches(':disabled') || e.getAttribute('aria-disabled') === 'true';
  const named = (e) => (e.getAttribute('aria-label') || e.name || e.closest('label')?.textContent?.trim() || '').slice(0, 60);
  const controls = [];
  for (const e of scope.querySelectorAll('select, textarea, input:not([type=checkbox], [type=radio], [type=range], [type=color], [type=file], [type=hidden])')) {
    if (!shown(e) || off(e) || e.classList.contains('xterm-helper-textarea')) continue;
    const value = e.tagName === 'SELECT' ? e.selectedOptions[0]?.text.trim() : e.value.trim();
    const kind = value ? 'text' : e.placeholder?.trim() ? 'placeholder' : null;
    if (kind && kinds.has(kind)) controls.push({ kind, el: e, name: e.tagName.toLowerCase() + ' "' + named(e) + '"' });
  }
  if (kinds.has('check')) {
    for (const e of scope.querySelectorAll('input[type=checkbox]')) if (shown(e) && !off(e) && !e.checked) controls.push({ kind: 'check', el: e, name: 'check box "' + named(e) + '"' });
  }
  if (kinds.has('label')) {
    const texts = (root) => { const w = document.createTreeWalker(root, NodeFilter.SHOW_TEXT, { acceptNode: (n) => n.textContent.trim() && !n.parentElement.closest('input, select, textarea, option, button') ? NodeFilter.FILTER_ACCEPT : NodeFilter.FILTER_REJECT }); const out = []; while (w.nextNode()) out.push(w.currentNode); return out; };
    for (const e of scope.querySelectorAll('label, .mantine-InputWrapper-label')) {
      if (!shown(e) || e.parentElement.closest('label') || off(e.control ?? e.querySelector('input, select, textarea'))) continue;
      for (const n of texts(e)) controls.push({ kind: 'label', el: n, name: 'label "' + n.textContent.trim().slice(0, 60) + '"' });
    }
  }`;

// Brings control arguments[2] into view and answers every control then wholly in view and not
// covered (the window's footer): its index, kind, name and the box to read (a field's text
// inside border and padding, clear of a select's arrow; a label's text; a check box).
const IN_VIEW = `${CONTROLS}
  const target = controls[arguments[2]];
  if (target) (target.el.nodeType === 3 ? target.el.parentElement : target.el).scrollIntoView({ block: 'center' });
  return controls.map((c, index) => {
    const el = c.el.nodeType === 3 ? c.el.parentElement : c.el;
    let r;
    if (c.el.nodeType === 3) { const range = document.createRange(); range.selectNodeContents(c.el); r = range.getClientRects()[0]; } else r = el.getBoundingClientRect();
    if (!r || r.width < 2 || r.height < 2 || r.top < 0 || r.left < 0 || r.bottom > innerHeight || r.right > innerWidth) return null;
    // Nothing over it (the footer over the page's last line): its middle and its corners are its own.
    const ours = (x, y) => {
      const hit = document.elementFromPoint(x, y);
      return !!hit && (el.contains(hit) || hit.contains(el) || (!!hit.closest('label') && hit.closest('label') === el.closest('label')));
    };
    const inset = Math.min(2, r.width / 4, r.height / 4);
    if (![[r.left + r.width / 2, r.top + r.height / 2], [r.left + inset, r.top + inset], [r.right - inset, r.top + inset], [r.left + inset, r.bottom - inset], [r.right - inset, r.bottom - inset]]
      .every(([x, y]) => ours(x, y))) return null;
    const base = { index, kind: c.kind, name: c.name };
    if (c.kind === 'check') return { ...base, x0: r.left, y0: r.top, x1: r.right, y1: r.bottom };
    if (c.kind === 'label') {
      // The colour the label is drawn in, with the opacity of every group it is in.
      let alpha = 1;
      for (let e = el; e; e = e.parentElement) alpha *= Number(getComputedStyle(e).opacity);
      const [red, green, blue, own = 1] = getComputedStyle(el).color.match(/[\\d.]+/g).map(Number);
      return { ...base, x0: Math.floor(r.left), x1: Math.ceil(r.right), y0: Math.floor(r.top), y1: Math.ceil(r.bottom), colour: [red, green, blue], alpha: alpha * own };
    }
    const cs = getComputedStyle(el);
    const n = (p) => parseFloat(cs[p]) || 0;
    const end = Math.max(n('borderRightWidth') + n('paddingRight'), el.tagName === 'SELECT' ? 24 : 0);
    return { ...base, x0: Math.ceil(r.left + n('borderLeftWidth') + n('paddingLeft')), x1: Math.floor(r.right - end),
      y0: Math.ceil(r.top + n('borderTopWidth') + 1), y1: Math.floor(r.bottom - n('borderBottomWidth') - 1) };
  });`;

function commonest(png, points) {
  const counts = new Map();
  for (const [x, y] of points) {
    const key = png.pixel(x, y).join();
    counts.set(key, (counts.get(key) ?? 0) + 1);
  }
  return [...counts.entries()].sort((a, b) => b[1] - a[1])[0][0].split(',').map(Number);
}

/**
 * The contrast of the text in `box` against its ground (the box's commonest colour), from pixels:
 * the pixel that stands out most. A label is read by the colour it is drawn in, over that ground
 * as its groups' opacity lays it: the thin strokes of a light font at 13 px fall between pixels
 * and never reach their colour on any, wherever the line happens to sit.
 */
function textContrast(png, box) {
  const points = [];
  for (let y = box.y0; y < box.y1; y++) for (let x = box.x0; x < box.x1; x++) points.push([x, y]);
  const ground = commonest(png, points);
  if (box.colour) return { ground, ratio: ratio(ground, ground.map((g, i) => g * (1 - box.alpha) + box.colour[i] * box.alpha)) };
  let best = 1;
  for (const [x, y] of points) best = Math.max(best, ratio(ground, png.pixel(x, y)));
  return { ground, ratio: best };
}

/**
 * A check box's outline against what is around it: on each side, the pixel within a pixel of
 * the edge that stands out most (corners left out); the weakest side counts.
 */
function outlineContrast(png, box) {
  const [left, top, right, bottom] = [Math.round(box.x0), Math.round(box.y0), Math.round(box.x1) - 1, Math.round(box.y1) - 1];
  const around = [];
  for (let x = left - 4; x <= right + 4; x++) around.push([x, top - 4], [x, bottom + 4]);
  for (let y = top - 4; y <= bottom + 4; y++) around.push([left - 4, y], [right + 4, y]);
  const ground = commonest(png, around);
  const along = (from, to) => Array.from({ length: Math.max(0, to - from - 5) }, (_, i) => from + 3 + i);
  const side = (points) => Math.max(...points.map(([x, y]) => ratio(ground, png.pixel(x, y))));
  const sides = [
    along(left, right).flatMap((x) => [-1, 0, 1].map((d) => [x, top + d])),
    along(left, right).flatMap((x) => [-1, 0, 1].map((d) => [x, bottom + d])),
    along(top, bottom).flatMap((y) => [-1, 0, 1].map((d) => [left + d, y])),
    along(top, bottom).flatMap((y) => [-1, 0, 1].map((d) => [right + d, y])),
  ];
  return { ground, ratio: Math.min(...sides.map(side)) };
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

const ALL_KINDS = ['text', 'placeholder', 'label', 'check'];

/**
 * Every control in `scope` measured on screenshots of the window: texts under 4.5:1 and check
 * box outlines under 3:1; in a dark look also a field that is light.
 */
async function lowContrastControls(scope, { kinds = ALL_KINDS, dark = true } = {}) {
  const found = await session().execute(`${CONTROLS} return controls.map((c) => c.kind);`, [scope, kinds]);
  const count = found.length;
  const measured = new Set();
  const tries = new Map();
  const low = [];
  for (;;) {
    const next = [...Array(count).keys()].find((i) => !measured.has(i));
    if (next === undefined) break;
    const boxes = await session().execute(IN_VIEW, [scope, kinds, next]);
    const png = await currentScreenshot();
    // Only what stayed in place while the screenshot was taken (a page may still be laying out).
    const after = await session().execute(IN_VIEW, [scope, kinds, -1]);
    const same = (b) => JSON.stringify(b) === JSON.stringify(after[b.index]);
    for (const box of boxes.filter((b) => b && !measured.has(b.index) && same(b))) {
      measured.add(box.index);
      const check = box.kind === 'check';
      const c = check ? outlineContrast(png, box) : textContrast(png, box);
      const floor = check ? 3 : 4.5;
      if (c.ratio < floor) low.push(`${box.name}: ${Math.round(c.ratio * 100) / 100}:1 on rgb(${c.ground})`);
      if (dark && box.kind === 'text' && luminance(c.ground) > 0.3) low.push(`${box.name}: a light field rgb(${c.ground}) in the dark window`);
    }
    // One not wholly in view is measured no further; one that moved is tried again (a few times).
    const moved = boxes[next] && !same(boxes[next]);
    tries.set(next, (tries.get(next) ?? 0) + 1);
    if (!moved || tries.get(next) > 4) measured.add(next);
  }
  const tally = {};
  for (const kind of found) tally[kind] = (tally[kind] ?? 0) + 1;
  return { count, low, kinds: tally };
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

// --- the vault panel ---------------------------------------------------------------

// How the vault panel in the dock's lower section lays out a state: the section's height, its note
// (whether it shows whole lines), and each field and button: whether it is inside the section and
// takes a click at its middle, once the panel has scrolled it into view where the panel scrolls.
const VAULT_LAYOUT = `const panel = document.querySelector('[data-testid="vault-panel"][data-status="' + arguments[0] + '"]');
  if (!panel) return null;
  const section = panel.parentElement.getBoundingClientRect();
  const notes = [...panel.querySelectorAll('.hm-vault-gate > .hm-vault-note')].map((note) => {
    const lines = note.clientHeight / parseFloat(getComputedStyle(note).lineHeight);
    return { lines: Math.round(lines * 100) / 100, whole: Math.abs(lines - Math.round(lines)) < 0.08, cut: note.scrollHeight > note.clientHeight + 1 };
  });
  const parts = [...panel.querySelectorAll('form input, form textarea, form button')].map((e) => {
    e.scrollIntoView({ block: 'nearest' });
    const r = e.getBoundingClientRect();
    const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
    return { name: e.textContent.trim() || e.closest('label').textContent.trim(), inside: r.top >= section.top - 0.5 && r.bottom <= section.bottom + 0.5, reachable: hit === e };
  });
  panel.scrollTop = 0;
  return { height: Math.round(section.height), scrolls: panel.scrollHeight > panel.clientHeight, overflow: getComputedStyle(panel).overflowY, notes, parts };`;

test('the vault panel in the dock\'s 240 px section: every state\'s fields and buttons in view or scrolled to, notes in whole lines', async () => {
  await switchTo('main');
  assert.equal(await hook(session(), 'enableQuickSecrets'), true);
  await hook(session(), 'updateConfig', { features: { secretVaultEnabled: true } }, { persist: false, broadcast: false });
  const layout = (state) => waitFor(() => session().execute(VAULT_LAYOUT, [state]), { what: `the vault ${state}` });
  const usable = (parts) => parts.filter((p) => !p.inside || !p.reachable);

  // Set-up: the note gives up room, in whole lines; both fields and "Create vault" stay in view.
  const setup = await layout('setup');
  if (SHOT_DIR) await shoot('vault-setup');
  assert.equal(setup.height, 240);
  assert.deepEqual(setup.parts.map((p) => p.name), ['Choose unlock code', 'Confirm unlock code', 'Create vault']);
  assert.deepEqual(usable(setup.parts), []);
  assert.equal(setup.notes.length, 1);
  assert.ok(setup.notes[0].whole && setup.notes[0].lines >= 2, `the set-up note shows ${setup.notes[0].lines} lines`);

  // Unlocked and empty: the add form is taller than the section, so the panel scrolls to it.
  assert.equal(await hook(session(), 'vaultCreate', 'hunter22'), true);
  const empty = await layout('unlocked');
  if (SHOT_DIR) await shoot('vault-unlocked-empty');
  assert.deepEqual(empty.parts.map((p) => p.name), ['Label', 'Secret text', 'Press Enter after pasting', 'Add secret']);
  assert.deepEqual(usable(empty.parts), []);
  assert.equal(empty.overflow, 'auto');

  // Locked: the code field and "Unlock vault" in view, the note in whole lines.
  await hook(session(), 'vaultLock');
  const locked = await layout('locked');
  if (SHOT_DIR) await shoot('vault-locked');
  assert.deepEqual(locked.parts.map((p) => p.name), ['Unlock code', 'Unlock vault']);
  assert.deepEqual(usable(locked.parts), []);
  assert.ok(locked.notes[0].whole, `the unlock note shows ${locked.notes[0].lines} lines`);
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
    const { low } = await lowContrastControls('.hm-feedback-dialog', { kinds: ['text', 'placeholder'] });
    assert.deepEqual(low, []);
    await shoot(`feedback-${code}`);
    await session().execute(`document.querySelector('.hm-feedback-dialog').dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })); return null;`);
    await waitFor(() => session().execute(`return !document.querySelector('.hm-feedback-dialog');`), { what: 'the dialog to close' });
  }
}

// --- the settings and AI Help windows ----------------------------------------------------------

// The looks measured: the default one the app starts in, the house theme basic2 (dark) and the
// light house theme neon-inverse, each with its dimmed groups shown dimmed (their switches off).
const LOOKS = [
  ['the default look', null, true],
  ['basic2', 'basic2', true],
  ['neon-inverse', 'neon-inverse', false],
];
const houseTheme = (id) => JSON.parse(readFileSync(new URL(`../../src/config/themes/house/${id}.json`, import.meta.url), 'utf8'));
const DIMMED = { effects: { hsyncEnabled: false, simpleNoiseIdleEnabled: false }, layout: { leftPresetDockAutoHide: false } };

test('every control of the settings window is readable on all eight pages in three looks: texts at 4.5:1, check boxes at 3:1', async () => {
  await switchTo('main');
  const start = await hook(session(), 'config');
  const low = [];
  const measured = { text: 0, placeholder: 0, label: 0, check: 0 };
  try {
    for (const [look, id, dark] of LOOKS) {
      await switchTo('main');
      const doc = id ? houseTheme(id) : null;
      const patch = doc ? { theme: { mode: doc.theme.mode, app: doc.theme.app, typography: doc.theme.typography }, effects: doc.effects } : {};
      await hook(session(), 'updateConfig', { ...patch, effects: { ...patch.effects, ...DIMMED.effects }, layout: DIMMED.layout }, { persist: false });
      for (const tab of SETTINGS_TABS) {
        await openSettings(tab);
        const background = (doc ?? start).theme.app.settings.background;
        await waitFor(async () => (await hook(session(), 'config')).theme.app.settings.background === background, { what: `${look} in Settings` });
        await session().execute(`document.querySelector('.hm-settings-content').scrollTop = 0; return null;`);
        if (!id) await shoot(`settings-${tab}`);
        const page = await lowContrastControls('.hm-settings-content', { dark });
        for (const [kind, n] of Object.entries(page.kinds)) measured[kind] += n;
        low.push(...page.low.map((l) => `${look}, ${tab}: ${l}`));
      }
    }
  } finally {
    await switchTo('main');
    await hook(session(), 'updateConfig', { theme: start.theme, effects: start.effects, layout: start.layout }, { persist: false });
  }
  assert.ok(Object.values(measured).every((n) => n >= 6), `measured too few: ${JSON.stringify(measured)}`);
  assert.deepEqual(low, []);
});

test('the AI Help window wears the theme\'s AI Help colours in each look and a red one, every control readable: texts at 4.5:1, check boxes at 3:1', async () => {
  await switchTo('main');
  const start = await hook(session(), 'config');
  const looks = [
    ...LOOKS.map(([look, id, dark]) => {
      const doc = id ? houseTheme(id) : null;
      return [look, doc ? { mode: doc.theme.mode, app: doc.theme.app, typography: doc.theme.typography } : {}, dark, doc ? doc.theme.app.assistant : start.theme.app.assistant];
    }),
    // A theme that gives AI Help its own red window under the shell's light texts.
    ['a red AI Help window', { app: { assistant: { background: '#ff0000', headerBackground: '#ff3030' } } }, false, { background: '#ff0000', headerBackground: '#ff3030' }],
  ];
  const hex = (colour) => colour.replace(/^#/, '').match(/../g).map((h) => parseInt(h, 16));
  const low = [];
  try {
    await hook(session(), 'openAssistantWindow');
    for (const [look, theme, dark, assistant] of looks) {
      await switchTo('main');
      await hook(session(), 'updateConfig', { theme: Object.keys(theme).length ? theme : start.theme }, { persist: false });
      await switchTo('assistant');
      await waitFor(() => session().execute(`return getComputedStyle(document.documentElement).getPropertyValue('--assistant-bg').trim() === arguments[0];`, [assistant.background]),
        { what: `${look} in AI Help` });
      await waitFor(() => session().execute(`const b = [...document.querySelectorAll('button')].find((x) => x.textContent.trim() === 'Settings');
        if (!b) return false; if (!document.querySelector('.assistant-settings-panel')) b.click(); return !!document.querySelector('.assistant-settings-panel select');`),
        { what: 'the AI Help settings panel' });
      // The window's ground (the frame left of the conversation) and its header, from pixels.
      const png = await currentScreenshot();
      const header = await session().execute(`const r = document.querySelector('.assistant-header').getBoundingClientRect(); return { x: Math.round(r.left + 3), y: Math.round(r.top + 3) };`);
      assert.deepEqual(png.pixel(3, Math.floor(png.height * 0.6)), hex(assistant.background), `${look}: the window's background`);
      assert.deepEqual(png.pixel(header.x, header.y), hex(assistant.headerBackground), `${look}: the header's background`);
      if (!theme.app) await shoot('ai-help-settings');
      if (look === 'neon-inverse') await shoot('ai-help-light');
      const measured = await lowContrastControls('.assistant-window', { dark });
      assert.ok(measured.kinds.placeholder >= 1 && measured.kinds.check >= 1, `${look}: measured too few: ${JSON.stringify(measured.kinds)}`);
      low.push(...measured.low.map((l) => `${look}: ${l}`));
    }
  } finally {
    await switchTo('main');
    await hook(session(), 'updateConfig', { theme: start.theme }, { persist: false });
  }
  assert.deepEqual(low, []);
});
