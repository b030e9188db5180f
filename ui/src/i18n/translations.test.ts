// @vitest-environment node
// Every shipped language against the English reference table.
import { describe, expect, it } from 'vitest';
import { createAppI18n, englishTable, type TranslationTable } from './index';
import { SUPPORTED_LOCALE_CODES } from './languages';
import { SAME_AS_ENGLISH, TRANSLATED_LOCALE_CODES, loadAllTranslationTables } from './locales';

const TRANSLATION_TABLES = await loadAllTranslationTables();

function leaves(table: TranslationTable, prefix = ''): Array<[string, string]> {
  return Object.entries(table).flatMap(([key, value]) =>
    typeof value === 'string' ? [[prefix + key, value] as [string, string]] : leaves(value, `${prefix}${key}.`),
  );
}

const PLURAL_SUFFIX = /_(zero|one|two|few|many|other)$/;
const PLACEHOLDER = /\{\{\s*([A-Za-z_][A-Za-z0-9_.]*)\s*\}\}/g;

const english = new Map(leaves(englishTable));
// English counted texts are the pairs x_one / x_other; everything else is a plain key.
const pluralBases = new Set([...english.keys()].filter((k) => k.endsWith('_other')).map((k) => k.slice(0, -6)));
const plainKeys = [...english.keys()].filter((k) => !pluralBases.has(k.replace(PLURAL_SUFFIX, '')));

function placeholders(text: string): string[] {
  return [...new Set([...text.matchAll(PLACEHOLDER)].map((m) => m[1]!))].sort();
}

// The key set a complete table of this language has.
function expectedKeys(code: string): string[] {
  const categories = new Intl.PluralRules(code).resolvedOptions().pluralCategories;
  return [...plainKeys, ...[...pluralBases].flatMap((base) => categories.map((c) => `${base}_${c}`))].sort();
}

// The English text a key of another language translates (a plural form: English's "other").
function englishFor(key: string): string {
  return english.get(key) ?? english.get(key.replace(PLURAL_SUFFIX, '_other'))!;
}

// Languages whose every text must hold a letter of its script.
const SCRIPTS: Record<string, RegExp> = {
  ar: /\p{Script=Arabic}/u,
  hi: /\p{Script=Devanagari}/u,
  ja: /[\p{Script=Hiragana}\p{Script=Katakana}\p{Script=Han}]/u,
  ko: /\p{Script=Hangul}/u,
  ru: /\p{Script=Cyrillic}/u,
  'zh-CN': /\p{Script=Han}/u,
  'zh-TW': /\p{Script=Han}/u,
};

// Characters that only the other Chinese script writes this way.
const FOREIGN_HAN: Record<string, RegExp> = {
  'zh-TW': /[设关这开显语认]/u,
  'zh-CN': /[設關這開顯語認]/u,
};

const PRODUCT_NAME_KEYS = ['appName', 'windowTitle.main'];
const CODES = SUPPORTED_LOCALE_CODES.filter((code) => code !== 'en');

describe.each(CODES)('translation table %s', (code) => {
  const table = new Map(leaves(TRANSLATION_TABLES[code] ?? {}));
  const sameAsEnglish = new Set([...(SAME_AS_ENGLISH[code] ?? []), ...PRODUCT_NAME_KEYS]);

  it('exists, with exactly the English keys and its own plural forms', () => {
    expect(TRANSLATED_LOCALE_CODES, `no table in ui/src/i18n/locales/${code}/`).toContain(code);
    expect([...table.keys()].sort()).toEqual(expectedKeys(code));
    for (const key of SAME_AS_ENGLISH[code] ?? []) expect(table.has(key), `sameAsEnglish names ${key}`).toBe(true);
  });

  it('keeps the product name and the placeholders, and writes no other braces', () => {
    for (const key of PRODUCT_NAME_KEYS) expect(table.get(key)).toBe('Harrowmint');
    const wrong: string[] = [];
    for (const [key, text] of table) {
      const source = englishFor(key);
      if (source === undefined) continue;
      let want = placeholders(source);
      if (PLURAL_SUFFIX.test(key) && !placeholders(text).includes('count')) want = want.filter((p) => p !== 'count');
      if (text.trim() === '') wrong.push(`${key}: empty`);
      if (placeholders(text).join() !== want.join()) wrong.push(`${key}: placeholders ${placeholders(text).join()}`);
      if (/[{}]/.test(text.replace(PLACEHOLDER, ''))) wrong.push(`${key}: stray brace`);
    }
    expect(wrong).toEqual([]);
  });

  it('translates every text it is not allowed to keep in English', () => {
    const untranslated = [...table]
      .filter(([key, text]) => !sameAsEnglish.has(key) && text === (english.get(key) ?? null))
      .map(([key]) => key);
    expect(untranslated).toEqual([]);
  });

  it.runIf(code in SCRIPTS || code in FOREIGN_HAN)('writes in its own script', () => {
    const script = SCRIPTS[code];
    const foreign = FOREIGN_HAN[code];
    const wrong = [...table]
      .filter(([key, text]) => (script && !sameAsEnglish.has(key) && !script.test(text)) || foreign?.test(text))
      .map(([key, text]) => `${key}: ${text}`);
    expect(wrong).toEqual([]);
  });
});

describe('plural forms through i18next', () => {
  const i18n = createAppI18n(TRANSLATION_TABLES);

  it.each([
    ['ar', 'statusBar.layout', [0, 'zero'], [1, 'one'], [2, 'two'], [3, 'few'], [11, 'many'], [100, 'other']],
    ['ru', 'tabBar.arrange.verticalItem', [2, 'few'], [5, 'many']],
  ] as const)('%s picks the form of each count for %s', (code, key, ...cases) => {
    const table = new Map(leaves(TRANSLATION_TABLES[code] ?? {}));
    const texts = cases.map(([count]) => i18n.t(key, { lng: code, count }));
    const want = cases.map(([count, form]) =>
      (table.get(`${key}_${form}`) ?? `<no ${code} ${key}_${form}>`).replace('{{count}}', String(count)),
    );
    expect(texts).toEqual(want);
    expect(new Set(texts).size, 'every form its own text').toBe(cases.length);
  });
});
