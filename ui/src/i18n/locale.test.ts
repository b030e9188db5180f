import { describe, expect, it } from 'vitest';
import {
  SUPPORTED_LANGUAGES,
  canonicalLocaleTag,
  languageLabel,
  localeLabel,
  resolveDisplayLocale,
  resolveLocaleCode,
} from './index';

describe('locale resolution', () => {
  it.each([
    ['pt_BR', 'pt-BR'],
    ['pt-br', 'pt-BR'],
    ['pt_PT', 'pt-BR'],
    ['pt', 'pt-BR'],
    ['zh-TW', 'zh-TW'],
    ['zh-Hant-HK', 'zh-TW'],
    ['zh-HK', 'zh-TW'],
    ['zh-MO', 'zh-TW'],
    ['zh-SG', 'zh-CN'],
    ['zh', 'zh-CN'],
    ['zh_cn', 'zh-CN'],
    ['EN-us', 'en'],
    ['de-AT', 'de'],
    ['es-419', 'es'],
    ['ar-EG', 'ar'],
    ['no', 'no'],
    ['nb-NO', 'en'],
    ['xx', 'en'],
    ['klingon-!!', 'en'],
    ['', 'en'],
    ['   ', 'en'],
    [null, 'en'],
    [42, 'en'],
  ])('%j resolves to %s', (tag, code) => {
    expect(resolveLocaleCode(tag)).toBe(code);
  });

  it('canonicalises case and separators, keeps what the canonicaliser rejects', () => {
    expect(canonicalLocaleTag(' pt_br ')).toBe('pt-BR');
    expect(canonicalLocaleTag('zh-hant-hk')).toBe('zh-Hant-HK');
    expect(canonicalLocaleTag('not a tag')).toBe('not a tag');
    expect(canonicalLocaleTag('')).toBeNull();
    expect(canonicalLocaleTag(undefined)).toBeNull();
  });

  it.each([
    ['system mode follows the system language', { mode: 'system' }, 'ja_JP', ['fr-FR'], { locale: 'ja', dir: 'ltr', source: 'system' }],
    ['without a system language the navigator decides', { mode: 'system' }, null, ['', 'ar-SA'], { locale: 'ar', dir: 'rtl', source: 'system' }],
    ['nothing detected falls back to English', { mode: 'system' }, null, [], { locale: 'en', dir: 'ltr', source: 'fallback' }],
    ['the user’s choice wins over the system', { mode: 'manual', manualLocale: 'zh-TW' }, 'de-DE', [], { locale: 'zh-TW', dir: 'ltr', source: 'manual' }],
    ['an unsupported manual choice is English', { mode: 'manual', manualLocale: 'xx' }, 'de-DE', [], { locale: 'en', dir: 'ltr', source: 'manual' }],
    ['a mode other than exactly "manual" is system', { mode: 'Manual', manualLocale: 'fr' }, 'de', [], { locale: 'de', dir: 'ltr', source: 'system' }],
    ['settings of the wrong shape are the defaults', 'garbage', 'es-MX', [], { locale: 'es', dir: 'ltr', source: 'system' }],
  ])('%s', (_label, settings, system, languages, expected) => {
    expect(resolveDisplayLocale(settings, system, languages)).toEqual(expected);
  });

  it('labels languages by native and English name', () => {
    expect(SUPPORTED_LANGUAGES).toHaveLength(20);
    expect(SUPPORTED_LANGUAGES.filter((l) => l.dir === 'rtl').map((l) => l.code)).toEqual(['ar']);
    expect(localeLabel('es')).toBe('Español - Spanish');
    expect(localeLabel('en')).toBe('English');
    expect(localeLabel('xx')).toBe('English');
    expect(languageLabel(SUPPORTED_LANGUAGES[19]!)).toBe('繁體中文 - Chinese Traditional');
  });
});
