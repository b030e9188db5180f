// Every interface language in the real app, chosen in turn in the settings window: the
// document's lang and dir in the main, settings and AI Help windows, their titles, and no
// English left on screen where the language has its own text. Arabic lays the tab bar out
// from the right while the terminal stays left to right; German and Finnish labels fit
// their buttons at 1360 x 800.
//
// Screenshots of the main, settings and AI Help windows (ar, hi, ja, de by default) are an opt-in:
//   HARROWMINT_SCREENSHOTS=build/screenshots [HARROWMINT_SCREENSHOT_LANGUAGES=ar,de] ctest ... -R e2e_languages
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { invoke, waitFor, switchToWindow } from '../harness.mjs';
import { launchSeeded, waitForTestHook, hook } from '../fixtures/seededProfile.mjs';

const ALL_CODES = ['es', 'zh-CN', 'fr', 'ja', 'hi', 'de', 'pt-BR', 'it', 'ru', 'ko', 'ar', 'tr', 'pl', 'nl', 'sv', 'da', 'fi', 'no', 'zh-TW'];
const FIT_CODES = new Set(['de', 'fi']);
const SHOT_DIR = process.env.HARROWMINT_SCREENSHOTS ? resolve(process.env.HARROWMINT_SCREENSHOTS) : null;
const SHOT_CODES = new Set((process.env.HARROWMINT_SCREENSHOT_LANGUAGES || 'ar,hi,ja,de').split(',').filter(Boolean));

let app;
let tables;
let mainTab;

const switchTo = (label) => switchToWindow(app.session, label);
const run = (fn, ...args) => app.session.run(fn, ...args);

function leaves(table, prefix = '') {
  return Object.entries(table).flatMap(([k, v]) => (typeof v === 'string' ? [[prefix + k, v]] : leaves(v, `${prefix}${k}.`)));
}
function lookup(table, key) {
  return key.split('.').reduce((node, part) => (node && typeof node === 'object' ? node[part] : undefined), table);
}

/** Matchers for the English texts this language writes differently (placeholders match anything). */
function englishMatchers(code) {
  const own = new Map(leaves(tables.tables[code]));
  const out = [];
  for (const [key, text] of leaves(tables.english)) {
    const base = key.replace(/_(one|other)$/, '');
    const translatedSame = own.get(key) === text || (base !== key && [...own].some(([k, v]) => k.startsWith(`${base}_`) && v === text));
    if (translatedSame) continue;
    const fixed = text.replace(/\{\{[^}]+\}\}/g, '').replace(/[^A-Za-z]/g, '');
    if (fixed.length < 3) continue;
    const pattern = text.trim().split(/\{\{[^}]+\}\}/).map((s) => s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')).join('.+');
    out.push({ key, text, re: new RegExp(`^${pattern}$`) });
  }
  return out;
}

// Every visible piece of text in the current window: the own text of each element, whole
// buttons and labels, and field placeholders.
function visibleTexts() {
  return app.session.execute(`
    const out = new Set();
    const shown = (el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility !== 'hidden';
    for (const el of document.body.querySelectorAll('*')) {
      if (!shown(el) || el.closest('.xterm')) continue;
      const own = [...el.childNodes].filter((n) => n.nodeType === 3).map((n) => n.textContent).join('').trim();
      if (own) out.add(own);
      if (el.matches('button, label, option, h1, h2, h3, p')) out.add(el.textContent.trim());
      if (el.placeholder) out.add(el.placeholder.trim());
    }
    return [...out];`);
}

async function englishLeftIn(code, label) {
  const matchers = englishMatchers(code);
  const texts = await visibleTexts();
  return texts.flatMap((t) => matchers.filter((m) => m.re.test(t)).map((m) => `${label}: "${t}" (${m.key})`));
}

async function documentState() {
  return app.session.execute(`return { lang: document.documentElement.lang, dir: document.documentElement.dir, title: document.title };`);
}

/** Buttons of the status bar, the tab bar and any open dialog whose label is cut off. */
function overflowingButtons() {
  return app.session.execute(`
    const scopes = ['.hm-status-bar', '.hm-tab-bar', '[role="dialog"]'];
    const cut = [];
    for (const scope of scopes) for (const root of document.querySelectorAll(scope)) {
      for (const b of root.querySelectorAll('button')) {
        if (b.getClientRects().length === 0) continue;
        if (b.scrollWidth > b.clientWidth + 1) cut.push(scope + ': "' + b.textContent.trim() + '" ' + b.scrollWidth + '>' + b.clientWidth);
      }
    }
    return cut;`);
}

async function shoot(code, label) {
  if (!SHOT_DIR || !SHOT_CODES.has(code)) return;
  mkdirSync(SHOT_DIR, { recursive: true });
  const png = await app.session.screenshot();
  writeFileSync(join(SHOT_DIR, `${code}-${label}.png`), Buffer.from(png, 'base64'));
}

async function chooseLanguage(code) {
  await switchTo('settings');
  await app.session.execute(`
    const select = [...document.querySelectorAll('select')].find((s) => [...s.options].some((o) => o.value === 'zh-TW'));
    Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set.call(select, ${JSON.stringify(code)});
    select.dispatchEvent(new Event('change', { bubbles: true }));
    return null;`);
}

before(async () => {
  app = await launchSeeded();
  await waitForTestHook(app.session);
  await app.session.setWindowRect({ width: 1360, height: 800 });
  tables = await hook(app.session, 'localizationTables');
  mainTab = await waitFor(() => hook(app.session, 'activeTabId'), { what: 'the first terminal' });
  await hook(app.session, 'openAssistantWindow');
  await switchTo('assistant');
  await waitForTestHook(app.session);
  await switchTo('main');
  await hook(app.session, 'openSettingsWindow', 'advanced');
  await switchTo('settings');
  await waitForTestHook(app.session);
  await waitFor(() => app.session.execute(`return !!document.querySelector('[data-page="advanced"] select');`), {
    timeout: 10000, what: 'the language picker',
  });
});

after(async () => {
  await app?.stop();
});

// The table check of the unit tests fails for a missing language; here the languages that
// exist are driven and the missing ones named.
test('every language has a table in this build', (t) => {
  const missing = ALL_CODES.filter((code) => !tables.translated.includes(code));
  if (missing.length) t.skip(`languages missing from this build: ${missing.join(', ')}`);
});

test('each language, chosen in Settings, reaches every window', async () => {
  const present = ALL_CODES.filter((code) => tables.translated.includes(code));
  assert.ok(present.length > 0, 'no translated language in this build');
  const problems = [];
  for (const code of [...present, 'en']) {
    await chooseLanguage(code);
    const own = code === 'en' ? tables.english : tables.tables[code];
    const want = { lang: code, dir: code === 'ar' ? 'rtl' : 'ltr' };
    for (const [label, kind] of [['settings', 'settings'], ['assistant', 'assistant'], ['main', 'main']]) {
      await switchTo(label);
      const title = lookup(own, `windowTitle.${kind}`);
      try {
        await waitFor(async () => {
          const s = await documentState();
          return s.lang === want.lang && s.dir === want.dir && s.title === title;
        }, { timeout: 8000, what: `${code} in the ${label} window` });
      } catch {
        problems.push(`${code} ${label}: ${JSON.stringify(await documentState())}, want ${JSON.stringify({ ...want, title })}`);
        continue;
      }
      const info = await invoke(app.session, 'plugin:window|info', { label });
      if (info.title !== title) problems.push(`${code} ${label}: native title "${info.title}", want "${title}"`);
      if (code !== 'en') problems.push(...(await englishLeftIn(code, label)));
      await shoot(code, label);
    }
    if (FIT_CODES.has(code)) {
      await switchTo('main');
      problems.push(...(await overflowingButtons()).map((b) => `${code} main: ${b}`));
      const addPreset = lookup(own, 'presetBar.add');
      await app.session.execute(`document.querySelector('button[aria-label=' + JSON.stringify(${JSON.stringify(addPreset)}) + ']').click(); return null;`);
      await waitFor(() => app.session.execute(`return !!document.querySelector('[role="dialog"]');`), { what: 'the preset dialog' });
      problems.push(...(await overflowingButtons()).map((b) => `${code} preset dialog: ${b}`));
      await app.session.execute(`document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
        const d = document.querySelector('[role="dialog"]'); if (d) [...d.querySelectorAll('button')].find((b) => b.textContent.trim() === ${JSON.stringify(lookup(own, 'presetBar.dialog.cancel'))})?.click(); return null;`);
      await waitFor(() => app.session.execute(`return !document.querySelector('[role="dialog"]');`), { what: 'the preset dialog to close' });
    }
  }
  assert.deepEqual(problems, []);
});

test('in Arabic the tab bar starts at the right while the terminal stays left to right', async (t) => {
  if (!tables.translated.includes('ar')) return t.skip('no Arabic table in this build');
  await chooseLanguage('ar');
  await switchTo('main');
  await waitFor(async () => (await documentState()).dir === 'rtl', { what: 'Arabic in the main window' });
  await hook(app.session, 'terminalPaste', mainTab, 'abc');
  const layout = await app.session.execute(`
    const list = document.querySelector('.hm-tab-bar').getBoundingClientRect();
    const tab = document.querySelector('.hm-tab').getBoundingClientRect();
    const pane = document.querySelector('.hm-terminal-pane[data-visible="true"]');
    const screen = pane.querySelector('.xterm-screen').getBoundingClientRect();
    const cursor = pane.querySelector('.xterm-helper-textarea').getBoundingClientRect();
    return {
      fromRight: list.right - tab.right, fromLeft: tab.left - list.left,
      paneDir: getComputedStyle(pane).direction, xtermDir: getComputedStyle(pane.querySelector('.xterm')).direction,
      cursorFromLeft: cursor.left - screen.left, screenWidth: screen.width,
    };`);
  assert.ok(layout.fromRight < layout.fromLeft, `first tab ${layout.fromRight}px from the right, ${layout.fromLeft}px from the left`);
  assert.ok(layout.fromRight < 48, `first tab ${layout.fromRight}px from the right edge`);
  assert.equal(layout.paneDir, 'ltr');
  assert.equal(layout.xtermDir, 'ltr');
  // The prompt plus "abc" sits in the left part of the screen.
  assert.ok(layout.cursorFromLeft >= 0 && layout.cursorFromLeft < layout.screenWidth / 2, JSON.stringify(layout));
  await chooseLanguage('en');
});
