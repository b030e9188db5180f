import { describe, expect, it } from 'vitest';
import { mapConfigToBuiltInFonts } from './fonts/mapping';
import { DEFAULT_FONT_STACKS } from './fonts/catalogue';
import { DEFAULT_SHADER_LAB_PRESET } from './shaders/presets';
import { findHouseTheme } from './themes/houseThemes';
import { deepMerge } from '../lib/merge';
import {
  ConfigNormalizationError,
  clampDockWidth,
  clampSecretDockHeight,
  createNewConfig,
  deepMergeConfig,
  defaultConfig,
  freshDefaultConfig,
  normalizeConfig,
  readConfigText,
  serializeConfig,
  type AppConfig,
} from './index';

function at(value: unknown, path: string): unknown {
  return path.split('.').reduce<unknown>((node, key) => (node as Record<string, unknown>)?.[key], value);
}

describe('defaults', () => {
  it('hold the eleven sections in their order', () => {
    expect(Object.keys(defaultConfig)).toEqual([
      'localization', 'theme', 'effects', 'assistant', 'presets', 'sshPresets', 'window', 'keyboard', 'features', 'layout', 'plugins',
    ]);
  });

  it.each([
    ['localization', { mode: 'system', manualLocale: 'en', firstRunLanguageConfirmed: false }],
    ['theme.mode', 'system'],
    ['theme.terminal.fontFamily', "'Recursive Mono Csl St Bundled', 'JetBrains Mono', 'Cascadia Code', 'Consolas', 'Courier New', monospace"],
    ['theme.terminal.fontWeight', 300],
    ['theme.terminal.gradientColors', []],
    ['theme.terminal.ansiColors.brightCyan', '#29b8db'],
    ['theme.app.tabs.height', 36],
    ['theme.app.statusBar.background', '#007acc'],
    ['theme.app.controls.focusRing', 'rgba(0, 122, 204, 0.4)'],
    ['theme.app.layout', { shellPadding: 0, panelDensity: 'default', gapScale: 1 }],
    ['theme.typography.settings.fontSize', 14],
    ['theme.typography.statusBar.fontSize', 12],
    ['theme.typography.terminal', { fontFamily: defaultConfig.theme.terminal.fontFamily, googleFont: '', fontSize: 14, fontWeight: 300 }],
    ['theme.presetState.lastAppliedSections', []],
    ['effects.simpleNoiseIdleDelaySeconds', 60],
    ['effects.shaderLabPreset', 'thin-text'],
    ['effects.shaderLabFragmentShader', DEFAULT_SHADER_LAB_PRESET.fragmentShaderSource],
    ['assistant.endpoint', 'https://openrouter.ai/api/v1/chat/completions'],
    ['assistant.model', 'openai/gpt-4.1-mini'],
    ['assistant.contextLineLimit', 120],
    ['assistant.idleDetection.idleSeconds', 90],
    ['assistant.themeDesigner.temperature', 0.6],
    ['assistant.namedProviders.0.id', 'default-openrouter'],
    ['assistant.activeProfileId', null],
    ['sshPresets', []],
    ['window', { defaultCols: 120, defaultRows: 30, defaultShell: 'default', customShellProfiles: [] }],
    ['keyboard', { shortcutPreset: 'platform-default', pasteMode: 'auto', ignoreBracketedPasteMode: false }],
    ['features.googleFontsEnabled', false],
    ['features.secretVaultAutoLockMinutes', 15],
    ['features.terminalCloseAffordance', 'button'],
    ['layout.leftPresetDockWidth', 176],
    ['layout.leftPresetDockOpacity', 0.35],
    ['plugins', { enabled: [], installed: [] }],
  ])('%s', (path, value) => {
    expect(at(defaultConfig, path)).toEqual(value);
  });

  it('offer presets that a Linux shell understands', () => {
    expect(defaultConfig.presets).toEqual([
      { label: 'Clear', command: 'clear', sendEnter: true },
      { label: 'Dir', command: 'ls', sendEnter: true },
      { label: 'Git Status', command: 'git status', sendEnter: true },
      { label: 'Git Log', command: 'git log --oneline -10', sendEnter: true },
      { label: 'PWD', command: 'pwd', sendEnter: true },
    ]);
  });

  it('are immutable, and every fresh copy is independent', () => {
    expect(() => {
      (defaultConfig.presets as unknown[]).push({});
    }).toThrow();
    const copy = freshDefaultConfig();
    copy.theme.terminal.ansiColors.red = '#123456';
    expect(defaultConfig.theme.terminal.ansiColors.red).toBe('#cd3131');
  });
});

describe('merge rule', () => {
  it('merges records recursively, replaces lists and scalars, keeps unknown keys after known ones', () => {
    const base = freshDefaultConfig();
    base.theme.terminal.gradientColors = ['#1', '#2', '#3', '#4', '#5'];
    const merged = deepMergeConfig(base, {
      theme: { terminal: { gradientColors: ['#a', '#b', '#c'], ansiColors: { red: '#ff0000' } } },
      assistant: { activeProfileId: null, savedProfiles: [1] },
      layout: { bottomPanels: [], extraKnob: 3 } as Record<string, unknown>,
    });
    expect(merged.theme.terminal.gradientColors).toEqual(['#a', '#b', '#c']);
    expect(merged.theme.terminal.ansiColors.red).toBe('#ff0000');
    expect(merged.theme.terminal.ansiColors.green).toBe('#0dbc79');
    expect(merged.assistant.savedProfiles).toEqual([1]);
    expect(Object.keys(merged.layout).at(-1)).toBe('extraKnob');
    expect(base.theme.terminal.gradientColors).toHaveLength(5);
  });

  it('lets null and other types replace a record, and skips undefined', () => {
    expect(deepMerge({ a: { b: 1 }, c: 2 }, { a: null, c: undefined })).toEqual({ a: null, c: 2 });
    expect(deepMerge({ a: { b: 1 } }, { a: 'text' })).toEqual({ a: 'text' });
    expect(deepMerge({ a: [1, 2] }, { a: { 0: 9 } })).toEqual({ a: { 0: 9 } });
  });
});

describe('normalisation', () => {
  const fontsMapped = (config: AppConfig) => mapConfigToBuiltInFonts(config);

  it('fills an old document with every default and skips the first-run language choice', () => {
    const expected = freshDefaultConfig();
    expected.presets = [];
    expected.localization.firstRunLanguageConfirmed = true;
    expect(normalizeConfig({ presets: [] })).toEqual(fontsMapped(expected));
  });

  it.each([
    ['resolves the manual language and keeps an explicit false', { mode: 'manual', manualLocale: 'pt_br', firstRunLanguageConfirmed: false }, { mode: 'manual', manualLocale: 'pt-BR', firstRunLanguageConfirmed: false }],
    ['turns an unsupported language into English', { mode: 'manual', manualLocale: 'tlh', firstRunLanguageConfirmed: true }, { mode: 'manual', manualLocale: 'en', firstRunLanguageConfirmed: true }],
    ['treats anything but exactly "manual" as system', { mode: 'MANUAL', manualLocale: 'fr', firstRunLanguageConfirmed: true }, { mode: 'system', manualLocale: 'fr', firstRunLanguageConfirmed: true }],
    ['overlays a section without the first-run flag and confirms it', { mode: 'manual', manualLocale: 'de' }, { mode: 'manual', manualLocale: 'de', firstRunLanguageConfirmed: true }],
    ['replaces a section that is not an object', 'fr', { mode: 'system', manualLocale: 'en', firstRunLanguageConfirmed: true }],
    ['reads a truthy non-Boolean flag as a missing one', { firstRunLanguageConfirmed: 'yes' }, { mode: 'system', manualLocale: 'en', firstRunLanguageConfirmed: true }],
  ])('localization: %s', (_label, localization, expected) => {
    expect(normalizeConfig({ localization }).localization).toEqual(expected);
  });

  it.each([
    [{ leftPresetDockWidth: 1000 }, 360, 240],
    [{ leftPresetDockWidth: 'wide' }, 124, 240],
    [{ leftPresetDockWidth: 200.6, leftSecretDockHeight: 100.4 }, 201, 160],
    [{ leftPresetDockWidth: Number.NaN, leftSecretDockHeight: 9999 }, 124, 420],
    [{ leftSecretDockHeight: null }, 176, 160],
  ])('layout clamps %j', (layout, width, height) => {
    const config = normalizeConfig({ layout });
    expect([config.layout.leftPresetDockWidth, config.layout.leftSecretDockHeight]).toEqual([width, height]);
  });

  it('uses the clamps the dock draws with', () => {
    expect([clampDockWidth(100), clampDockWidth(Infinity), clampSecretDockHeight(300.5)]).toEqual([124, 124, 301]);
  });

  it.each([
    [{ contextCharLimit: 6000 }, 120],
    [{ contextCharLimit: 100 }, 20],
    [{ contextCharLimit: 99999 }, 400],
    [{ contextCharLimit: 6000, contextLineLimit: 300 }, 300],
    [{ contextCharLimit: 'lots' }, 120],
  ])('assistant context limit from %j', (assistant, lines) => {
    const config = normalizeConfig({ assistant });
    expect(config.assistant.contextLineLimit).toBe(lines);
    if ('contextCharLimit' in assistant) expect((config.assistant as unknown as Record<string, unknown>).contextCharLimit).toEqual(assistant.contextCharLimit);
  });

  it('gives the per-feature providers the active provider when they have none', () => {
    const config = normalizeConfig({
      assistant: { activeProviderId: 'groq-main', idleDetection: { providerId: '  ', visionProviderId: 'vision-x' } },
    });
    expect(config.assistant.idleDetection.providerId).toBe('groq-main');
    expect(config.assistant.idleDetection.visionProviderId).toBe('vision-x');
    expect(config.assistant.themeDesigner.providerId).toBe('groq-main');
    expect(normalizeConfig({ assistant: { activeProviderId: ' ' } }).assistant.themeDesigner.providerId).toBe('default-openrouter');
  });

  it('replaces stored lists whole and fills partial records key by key', () => {
    const config = normalizeConfig({
      presets: [
        { label: 'A', command: 'a', sendEnter: true },
        { label: 'B', command: 'b', sendEnter: false },
      ],
      theme: { terminal: { ansiColors: { red: '#ff0000' } } },
    });
    expect(config.presets.map((p) => p.label)).toEqual(['A', 'B']);
    expect(config.theme.terminal.ansiColors).toEqual({ ...defaultConfig.theme.terminal.ansiColors, red: '#ff0000' });
  });

  it('keeps unknown keys, after the known ones, through a save', () => {
    const config = normalizeConfig({ experimental: { on: true }, features: { retiredSwitch: 1 } });
    expect(Object.keys(config).slice(-2)).toEqual(['plugins', 'experimental']);
    expect(Object.keys(config.features).at(-1)).toBe('retiredSwitch');
    const reread = readConfigText(serializeConfig(config));
    expect(reread).toEqual({ ok: true, config, reset: [] });
  });

  it('takes a "__proto__" member anywhere as an unknown key: defaults kept, the file readable', () => {
    const defaults = freshDefaultConfig();
    const text = JSON.stringify({ window: { defaultCols: 90 } }).replace(
      '{"defaultCols":90}',
      '{"__proto__":{"defaultRows":1,"polluted":true},"defaultCols":90}',
    );
    const top = '{"__proto__":{"theme":5},' + text.slice(1);
    for (const doc of [text, top]) {
      const read = readConfigText(doc);
      expect(read.ok).toBe(true);
      if (!read.ok) return;
      expect(read.config.window.defaultCols).toBe(90);
      expect(read.config.window.defaultRows).toBe(defaults.window.defaultRows);
      expect(Object.getPrototypeOf(read.config.window)).toBe(Object.prototype);
      expect(Object.getPrototypeOf(read.config)).toBe(Object.prototype);
      expect(typeof read.config.theme).toBe('object');
      expect(({} as Record<string, unknown>).polluted).toBeUndefined();
      // Kept through a save like any unknown key, and read back the same.
      expect(readConfigText(serializeConfig(read.config))).toEqual({ ok: true, config: read.config, reset: [] });
    }
    const merged = deepMergeConfig(defaults, JSON.parse('{"window":{"__proto__":{"defaultRows":2}}}'));
    expect(merged.window.defaultRows).toBe(defaults.window.defaultRows);
  });

  it('resets text transforms and maps fonts to built-in ones while web fonts are off', () => {
    const stored = {
      theme: {
        typography: {
          tabs: { textTransform: 'uppercase', googleFont: 'Inter', fontFamily: "'Inter', sans-serif", fontSize: 15 },
          statusBar: null,
        },
        terminal: { fontFamily: "'Jet Brains Mono Bundled', monospace", fontWeight: 500 },
      },
    };
    const off = normalizeConfig(stored);
    expect(off.theme.typography.tabs).toMatchObject({ textTransform: 'none', googleFont: '', fontSize: 15, fontFamily: `'Roboto Bundled', ${DEFAULT_FONT_STACKS.ui}` });
    expect(off.theme.terminal.fontWeight).toBe(100);
    expect(off.theme.terminal.fontFamily).toBe(`'Jet Brains Mono Bundled', ${DEFAULT_FONT_STACKS.mono}`);

    const on = normalizeConfig({ ...stored, features: { googleFontsEnabled: true } });
    expect(on.theme.typography.tabs).toMatchObject({ textTransform: 'none', googleFont: 'Inter' });
    expect(on.theme.typography.statusBar).toEqual({ textTransform: 'none' });
    expect(on.theme.terminal.fontWeight).toBe(500);
  });

  it.each([
    ['a list', []],
    ['a number', 5],
    ['null', null],
    ['a text theme', { theme: 'dark' }],
    ['a list as typography', { theme: { typography: [] } }],
    ['a null features section', { features: null }],
    ['a text terminal with web fonts off', { theme: { terminal: 'x' } }],
  ])('reports a document that cannot be normalised: %s', (_label, doc) => {
    expect(() => normalizeConfig(doc)).toThrow(ConfigNormalizationError);
    expect(readConfigText(JSON.stringify(doc))).toMatchObject({ ok: false });
  });

  it('gives a text terminal its default while web fonts are on, and reports text that is not JSON', () => {
    const read = readConfigText(JSON.stringify({ theme: { terminal: 'x' }, features: { googleFontsEnabled: true } }));
    expect(read).toMatchObject({ ok: true, reset: ['theme.terminal'] });
    if (read.ok) expect(read.config.theme.terminal).toEqual(defaultConfig.theme.terminal);
    expect(readConfigText('{"presets": [')).toMatchObject({ ok: false });
  });

  it.each([
    ['null and other types for whole sections', { assistant: null, window: 'wide', layout: 7, keyboard: [], plugins: 3 }, ['assistant', 'window', 'keyboard', 'layout', 'plugins']],
    ['members deep inside records', {
      window: { defaultCols: '111', defaultRows: 44, defaultShell: 5 },
      theme: { terminal: { fontSize: '16', ansiColors: { red: 1, green: '#00ff00' } }, app: { tabs: null } },
      assistant: { idleDetection: 3, activeProfileId: 7, temperature: true },
      effects: { scanlinesEnabled: 'yes' },
      features: { gpuAcceleration: 0 },
    }, ['theme.terminal.fontSize', 'theme.terminal.ansiColors.red', 'theme.app.tabs', 'effects.scanlinesEnabled', 'assistant.temperature', 'assistant.idleDetection', 'assistant.activeProfileId', 'window.defaultCols', 'window.defaultShell', 'features.gpuAcceleration']],
    ['list items of the wrong shape', {
      presets: [{ label: 'A', command: 'a' }, null, 'ls', { label: 5, command: 'b' }, { label: 'C', command: 'c', sendEnter: false, note: 1 }],
      sshPresets: { 0: { label: 'x' } },
      theme: { terminal: { gradientColors: ['#111111', 2, '#333333'] } },
      window: { customShellProfiles: [{ id: 'z', label: 'Zsh', command: 'zsh' }, { id: 1 }] },
    }, ['theme.terminal.gradientColors', 'presets', 'sshPresets', 'window.customShellProfiles']],
    ['nothing for values of the right type, null where text or null is stored, and unknown keys', {
      assistant: { activeProfileId: null, savedProfiles: [1, 'a'], contextCharLimit: 'lots' },
      theme: { presetState: { activeCustomThemeId: 'mine', lastAppliedTarget: null } },
      features: { retired: 'x' },
      experimental: null,
    }, []],
  ])('gives members of the wrong type their defaults and names them: %s', (_label, doc, reset) => {
    const read = readConfigText(JSON.stringify(doc));
    expect(read.ok).toBe(true);
    if (!read.ok) return;
    expect(read.reset).toEqual(reset);
    const defaults = mapConfigToBuiltInFonts(freshDefaultConfig());
    for (const path of reset) {
      if (path.startsWith('presets') || path.endsWith('Profiles') || path.endsWith('gradientColors')) continue;
      expect([path, at(read.config, path)]).toEqual([path, at(defaults, path)]);
    }
  });

  it('keeps the items that fit, and the stored values beside the reset ones', () => {
    const read = readConfigText(JSON.stringify({
      presets: [{ label: 'A', command: 'a' }, null, { label: 5, command: 'b' }, { label: 'C', command: 'c', sendEnter: false }],
      theme: { terminal: { gradientColors: ['#111111', 2, '#333333'], ansiColors: { red: 1, green: '#00ff00' } } },
      window: { defaultCols: '111', defaultRows: 44 },
      assistant: { activeProviderId: 'groq-main', idleDetection: 3 },
    }));
    expect(read.ok).toBe(true);
    if (!read.ok) return;
    const { config } = read;
    expect(config.presets).toEqual([{ label: 'A', command: 'a' }, { label: 'C', command: 'c', sendEnter: false }]);
    expect(config.theme.terminal.gradientColors).toEqual(['#111111', '#333333']);
    expect(config.theme.terminal.ansiColors.green).toBe('#00ff00');
    expect(config.window).toMatchObject({ defaultCols: 120, defaultRows: 44 });
    // A section given its default still takes the migration's provider.
    expect(config.assistant.idleDetection).toMatchObject({ providerId: 'groq-main', idleSeconds: 90 });
  });

  it('does not change the document it is given', () => {
    const doc = { assistant: { contextCharLimit: 6000 }, localization: 'x' };
    normalizeConfig(doc);
    expect(doc).toEqual({ assistant: { contextCharLimit: 6000 }, localization: 'x' });
  });
});

describe('new document', () => {
  it('is the defaults with the house theme applied', () => {
    const basic2 = findHouseTheme('basic2')!;
    const config = createNewConfig();
    expect(config.theme).toEqual({
      mode: basic2.theme.mode,
      app: basic2.theme.app,
      terminal: basic2.theme.terminal,
      typography: basic2.theme.typography,
      presetState: {
        activeAppPresetId: null,
        activeTerminalPresetId: null,
        activeBundlePresetId: null,
        activeCustomThemeId: 'basic2',
        lastAppliedTarget: 'custom',
        lastAppliedSections: ['app', 'terminal', 'fonts', 'gradient', 'effects'],
      },
    });
    expect(config.effects).toEqual(basic2.effects);
    const { theme: _t, effects: _e, ...rest } = config;
    const { theme: _dt, effects: _de, ...defaultsRest } = defaultConfig;
    expect(rest).toEqual(defaultsRest);
    expect(config.localization.firstRunLanguageConfirmed).toBe(false);
  });

  it('reads back unchanged after it is saved', () => {
    const config = createNewConfig();
    expect(readConfigText(serializeConfig(config))).toEqual({ ok: true, config, reset: [] });
    expect(serializeConfig(config).endsWith('\n')).toBe(false);
  });
});
