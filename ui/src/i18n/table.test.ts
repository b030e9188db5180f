// @vitest-environment node
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';
import { describe, expect, it } from 'vitest';
import { createAppI18n, englishTable, getWindowTitle, loadTranslationTable, type TranslationTable } from './index';

const SRC = join(__dirname, '..');

function sourceFiles(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) return sourceFiles(path);
    return /\.tsx?$/.test(name) && !/\.test\.tsx?$/.test(name) ? [path] : [];
  });
}

function leaves(table: TranslationTable, prefix = ''): Array<[string, string]> {
  return Object.entries(table).flatMap(([key, value]) =>
    typeof value === 'string' ? [[prefix + key, value] as [string, string]] : leaves(value, `${prefix}${key}.`),
  );
}

const englishLeaves = new Map(leaves(englishTable));

function hasKey(key: string): boolean {
  return (
    englishLeaves.has(key) ||
    ['zero', 'one', 'two', 'few', 'many', 'other'].some((form) => englishLeaves.has(`${key}_${form}`))
  );
}

// Literal keys handed to t(), i18n.t() or <Trans i18nKey="...">.
const KEY_USE = /(?:\bt\(\s*|i18nKey=\{?\s*)(['"`])([^'"`$\n]+)\1/g;

describe('English table', () => {
  it('holds every key the code asks for', () => {
    const missing: string[] = [];
    let uses = 0;
    for (const file of sourceFiles(SRC)) {
      for (const match of readFileSync(file, 'utf8').matchAll(KEY_USE)) {
        uses += 1;
        if (!hasKey(match[2]!)) missing.push(`${relative(SRC, file)}: ${match[2]}`);
      }
    }
    expect(uses).toBeGreaterThan(0);
    expect(missing).toEqual([]);
  });

  it('writes placeholders as {{name}} and nothing else in braces', () => {
    const broken = [...englishLeaves].filter(([, text]) => {
      const withoutPlaceholders = text.replace(/\{\{\s*[A-Za-z_][A-Za-z0-9_.]*\s*\}\}/g, '');
      return /[{}]/.test(withoutPlaceholders);
    });
    expect(broken).toEqual([]);
    const i18n = createAppI18n();
    expect(i18n.t('onboarding.language.detected', { language: 'Deutsch - German' })).toBe(
      'Detected from your system: Deutsch - German',
    );
  });

  it('names the product and the window titles, in a language once its table has loaded', async () => {
    expect(Object.keys(englishTable)).toEqual([
      'appName', 'windowTitle', 'common', 'statusBar', 'assistantOverlay', 'secretVault', 'displayTab',
      'terminalPane', 'tabBar', 'presetBar', 'settings', 'onboarding', 'feedbackDialog', 'contactPreferences',
      'effects', 'shaderDesigner', 'themeDesigner',
    ]);
    expect(englishTable.appName).toBe('Harrowmint');
    expect(getWindowTitle('settings', 'de')).toBe('Settings');
    await loadTranslationTable('de');
    expect(['main', 'assistant', 'settings'].map((kind) => getWindowTitle(kind as 'main', 'de'))).toEqual([
      'Harrowmint',
      'KI-Hilfe',
      'Einstellungen',
    ]);
    expect(getWindowTitle('settings', 'xx')).toBe('Settings');
  });

  it('shows English for a key another language lacks, and never HTML-escapes', () => {
    const i18n = createAppI18n({ en: englishTable, fr: { common: { cancel: 'Annuler' } } }, 'fr');
    expect(i18n.t('common.cancel')).toBe('Annuler');
    expect(i18n.t('common.save')).toBe('Save');
    expect(i18n.t('settings.localization.current', { language: '<b>&</b>' })).toBe('Current app language: <b>&</b>');
    const brazil = createAppI18n({ en: englishTable, 'pt-BR': { common: { cancel: 'Cancelar' } } }, 'pt-BR');
    expect([brazil.t('common.cancel'), brazil.t('common.send')]).toEqual(['Cancelar', 'Send']);
  });
});
