import { describe, expect, it, vi } from 'vitest';
import basic2Stored from '../config/themes/house/basic2.json';
import { defaultConfig, freshDefaultConfig } from '../config/defaults';
import { mapTerminalToBuiltInFont, mapTypographyToBuiltInFonts } from '../config/fonts/mapping';
import { fontFileWeights, resolveCatalogueName } from '../config/fonts';
import { DEFAULT_SHADER_LAB_PRESET } from '../config/shaders/presets';
import { contrastRatio as contrast } from './contrast';
import {
  HOUSE_THEMES,
  applyDefaultTheme,
  buildThemeDocument,
  buildHouseThemeList,
  findHouseTheme,
  readThemeDocument,
  serializeThemeDocument,
  themeIdentifier,
  type CustomThemeFile,
} from '../config/themes';
import { seedHouseThemes } from '../stores/seedHouseThemes';
import { terminalViewOptions } from '../terminal/terminalOptions';
import { applyThemeWithScope, scopeFromLastApplied } from './applyScope';

const basic2 = findHouseTheme('basic2')!;

function shapeOf(value: unknown): unknown {
  if (Array.isArray(value)) return 'list';
  if (value && typeof value === 'object') {
    return Object.fromEntries(Object.entries(value).map(([key, item]) => [key, shapeOf(item)]));
  }
  return typeof value;
}

function hue(hex: string): number {
  const [r, g, b] = [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16) / 255) as [number, number, number];
  const max = Math.max(r, g, b);
  const d = max - Math.min(r, g, b);
  const h = max === r ? ((g - b) / d) % 6 : max === g ? (b - r) / d + 2 : (r - g) / d + 4;
  return (h * 60 + 360) % 360;
}


describe('house theme basic2', () => {
  it('is a complete version-1 document: nothing is filled from the defaults', () => {
    const { presetState: _p, ...themeDefaults } = defaultConfig.theme;
    expect(shapeOf(basic2Stored.theme)).toEqual(shapeOf(themeDefaults));
    expect(shapeOf(basic2Stored.effects)).toEqual(shapeOf(defaultConfig.effects));
    expect(basic2.metadata).toMatchObject({
      id: 'basic2',
      name: 'basic2',
      description: 'Complementary ANSI swaps (red↔cyan, green↔magenta, blue↔yellow); subtle bottom burst',
    });
    expect(basic2.effects.shaderLabFragmentShader).toBe(DEFAULT_SHADER_LAB_PRESET.fragmentShaderSource);
  });

  it('swaps each ANSI colour for its complement', () => {
    const ansi = basic2.theme.terminal.ansiColors;
    const near = (colour: string, target: number) => Math.min(Math.abs(hue(colour) - target), 360 - Math.abs(hue(colour) - target));
    for (const [slot, target] of [
      ['red', 185], ['cyan', 355], ['green', 305], ['magenta', 130], ['blue', 45], ['yellow', 218],
    ] as const) {
      const bright = `bright${slot[0]!.toUpperCase()}${slot.slice(1)}` as keyof typeof ansi;
      expect([slot, near(ansi[slot], target) < 25, near(ansi[bright], target) < 25]).toEqual([slot, true, true]);
    }
  });

  it('keeps text readable on its backgrounds', () => {
    const { terminal, app } = basic2.theme;
    expect(contrast(terminal.foreground, terminal.background)).toBeGreaterThan(7);
    for (const [name, colour] of Object.entries(terminal.ansiColors)) {
      if (name !== 'black') expect([name, contrast(colour, terminal.background) >= 3.5]).toEqual([name, true]);
    }
    expect(contrast(app.shell.textMain, app.shell.background)).toBeGreaterThan(7);
    expect(contrast(app.shell.textDim, app.shell.background)).toBeGreaterThan(4.5);
    expect(contrast(app.tabs.textActive, app.tabs.activeBackground)).toBeGreaterThan(7);
    expect(contrast(app.statusBar.text, app.statusBar.background)).toBeGreaterThan(4.5);
  });

  it('draws a gradient burst from the bottom and uses built-in fonts only', () => {
    const { terminal, typography } = basic2.theme;
    expect(terminal).toMatchObject({ useGradient: true, gradientRadialPosition: 'bottom' });
    expect(terminal.gradientType).toMatch(/radial/);
    expect(terminal.gradientColors.length).toBeGreaterThanOrEqual(2);
    expect(mapTypographyToBuiltInFonts(typography)).toEqual(typography);
    expect(mapTerminalToBuiltInFont(terminal)).toEqual(terminal);
    expect(fontFileWeights(resolveCatalogueName('', terminal.fontFamily))).toContain(terminal.fontWeight);
  });
});

describe('theme documents', () => {
  const minimal = { version: 1, metadata: { id: 'x', name: 'X' }, theme: { mode: 'light' }, effects: {} };

  it.each([
    ['My Theme!', 'my-theme'],
    ['  Neon   Ops  ', 'neon-ops'],
    ['under_score--dash', 'under_score-dash'],
    ['Ünïcode', 'n-code'],
    ['!!!', 'custom-theme'],
  ])('identifier of %j is %s', (name, id) => {
    expect(themeIdentifier(name)).toBe(id);
  });

  it('accepts a partial document and fills it from the defaults', () => {
    const doc = readThemeDocument(JSON.stringify(minimal))!;
    expect(doc.theme.mode).toBe('light');
    expect(doc.theme.terminal).toEqual(defaultConfig.theme.terminal);
    expect(doc.effects).toEqual(defaultConfig.effects);
    expect('presetState' in doc.theme).toBe(false);
  });

  it.each([
    ['text that is not JSON', '{'],
    ['version 2', JSON.stringify({ ...minimal, version: 2 })],
    ['no effects', JSON.stringify({ ...minimal, effects: undefined })],
    ['no theme', JSON.stringify({ ...minimal, theme: null })],
    ['an empty name', JSON.stringify({ ...minimal, metadata: { id: 'x', name: '' } })],
    ['no id', JSON.stringify({ ...minimal, metadata: { name: 'X' } })],
    ['a list', '[]'],
  ])('rejects %s', (_label, text) => {
    expect(readThemeDocument(text)).toBeNull();
  });

  it('orders house themes with basic2 first, then by name, and leaves out nameless ones', () => {
    const doc = (id: string, name: string) => ({ ...minimal, metadata: { id, name } });
    const list = buildHouseThemeList([doc('zeta', 'Zeta'), doc('basic2', 'basic2'), doc('alpha', 'alpha'), doc('', 'Nobody')]);
    expect(list.map((d) => d.metadata.id)).toEqual(['basic2', 'alpha', 'zeta']);
    expect(HOUSE_THEMES[0]!.metadata.id).toBe('basic2');
  });
});

describe('applying the default theme', () => {
  it('leaves the configuration alone when basic2 is missing', () => {
    const config = freshDefaultConfig();
    expect(applyDefaultTheme(config, [])).toBe(config);
  });

  it('copies, so later edits never reach the house theme', () => {
    const config = applyDefaultTheme(freshDefaultConfig());
    config.theme.terminal.ansiColors.red = '#000000';
    config.effects.shaderLabEnabled = true;
    expect(basic2.theme.terminal.ansiColors.red).not.toBe('#000000');
    expect(basic2.effects.shaderLabEnabled).toBe(false);
  });
});

describe('seeding house themes into a profile', () => {
  const userBasic2: CustomThemeFile = {
    ...basic2,
    theme: { ...basic2.theme, terminal: { ...basic2.theme.terminal, background: '#ff00ff' } },
  };

  it('writes the house theme a profile lacks, as two-space JSON named after its id', async () => {
    const saveCustomTheme = vi.fn().mockResolvedValue('/p/themes/basic2.json');
    const others = HOUSE_THEMES.filter((doc) => doc.metadata.id !== 'basic2').map(serializeThemeDocument);
    const written = await seedHouseThemes({
      listCustomThemes: async () => ['not json', JSON.stringify({ version: 1, metadata: { id: 'basic2' } }), ...others],
      saveCustomTheme,
    });
    expect(written).toEqual(['basic2']);
    expect(saveCustomTheme).toHaveBeenCalledWith('basic2', serializeThemeDocument(basic2));
    expect(readThemeDocument(saveCustomTheme.mock.calls[0]![1])).toEqual(basic2);
  });

  it('never writes over a theme the user has under the same id', async () => {
    const saveCustomTheme = vi.fn();
    const written = await seedHouseThemes({
      listCustomThemes: async () => [serializeThemeDocument(userBasic2)],
      saveCustomTheme,
    });
    // The other 93 are written; basic2 stays as the user saved it.
    expect(written).toHaveLength(93);
    expect(written).not.toContain('basic2');
    expect(saveCustomTheme.mock.calls.map(([id]) => id)).not.toContain('basic2');
  });

  it.each([
    ['listing', { listCustomThemes: () => Promise.reject('Permission denied (os error 13)'), saveCustomTheme: vi.fn() }],
    ['saving', { listCustomThemes: async () => [], saveCustomTheme: () => Promise.reject('No space left on device') }],
  ])('logs a failure while %s and carries on', async (_label, access) => {
    const warn = vi.fn();
    await expect(seedHouseThemes({ ...access, warn })).resolves.toEqual([]);
    expect(warn).toHaveBeenCalledWith('Failed to seed bundled custom themes:', expect.anything());
  });
});

describe('terminal view options', () => {
  it('give the terminal a transparent background and the theme’s colours and font', () => {
    const options = terminalViewOptions(basic2.theme.terminal);
    expect(options.theme.background).toBe('rgba(0, 0, 0, 0)');
    expect(options.theme.red).toBe(basic2.theme.terminal.ansiColors.red);
    expect(options).toMatchObject({ fontFamily: basic2.theme.terminal.fontFamily, fontWeight: 300, cursorBlink: true });
  });
});

describe('applying a theme with a scope', () => {
  function recorder() {
    const calls: Array<[string, unknown]> = [];
    const record = (name: string) => (patch: unknown) => void calls.push([name, patch]);
    return {
      calls,
      actions: {
        updateTheme: record('updateTheme'),
        updateTerminalTheme: record('updateTerminalTheme'),
        updateTerminalFontSettings: record('updateTerminalFontSettings'),
        updateEffects: record('updateEffects'),
        updatePresetState: record('updatePresetState'),
      },
    };
  }
  const input = {
    mode: basic2.theme.mode,
    app: basic2.theme.app,
    terminal: basic2.theme.terminal,
    typography: basic2.theme.typography,
    effects: basic2.effects,
    activeBundlePresetId: null,
    activeCustomThemeId: 'basic2',
  };
  const scope = (...on: string[]) =>
    Object.fromEntries(['app', 'terminal', 'fonts', 'gradient', 'effects'].map((s) => [s, on.includes(s)])) as Record<
      'app' | 'terminal' | 'fonts' | 'gradient' | 'effects',
      boolean
    >;

  it('changes only the twelve gradient keys with only Gradients on', () => {
    const { calls, actions } = recorder();
    expect(applyThemeWithScope(input, scope('gradient'), actions, false)).toBe(true);
    expect(calls.map(([name]) => name)).toEqual(['updateTerminalTheme', 'updatePresetState']);
    expect(Object.keys(calls[0]![1] as object)).toHaveLength(12);
    expect(calls[1]![1]).toEqual({
      activeBundlePresetId: null,
      activeCustomThemeId: 'basic2',
      lastAppliedSections: ['gradient'],
      lastAppliedTarget: 'custom',
    });
  });

  it.each([
    [['app', 'terminal', 'fonts', 'gradient'], 'both'],
    [['fonts'], 'fonts'],
    [['app'], 'app'],
    [['terminal', 'effects'], 'custom'],
    [['app', 'terminal', 'fonts', 'gradient', 'effects'], 'custom'],
  ])('records %j as %s', (sections, target) => {
    const { calls, actions } = recorder();
    applyThemeWithScope(input, scope(...sections), actions, true);
    expect(calls.at(-1)).toEqual(['updatePresetState', expect.objectContaining({ lastAppliedTarget: target })]);
  });

  it('does nothing with every switch off', () => {
    const { calls, actions } = recorder();
    expect(applyThemeWithScope(input, scope(), actions, false)).toBe(false);
    expect(calls).toEqual([]);
  });

  it('maps fonts to built-in ones while web fonts are off', () => {
    const { calls, actions } = recorder();
    applyThemeWithScope(
      { ...input, terminal: { fontFamily: "'Fira Code', monospace", googleFont: 'Fira Code', fontWeight: 450 }, typography: { tabs: { ...basic2.theme.typography.tabs, googleFont: 'Inter' } } },
      scope('fonts'),
      actions,
      false,
    );
    const theme = calls.find(([name]) => name === 'updateTheme')![1] as { typography: Record<string, { googleFont: string }> };
    expect(Object.keys(theme.typography)).toEqual(['tabs']);
    expect(theme.typography.tabs!.googleFont).toBe('');
    expect(calls.find(([name]) => name === 'updateTerminalFontSettings')![1]).toMatchObject({
      googleFont: '',
      fontFamily: expect.stringMatching(/^'Daddy Time Mono Bundled'/),
      fontWeight: 450,
    });
  });

  it('starts the switches from the last apply', () => {
    expect(scopeFromLastApplied([])).toEqual(scope('app', 'terminal', 'fonts', 'gradient', 'effects'));
    expect(scopeFromLastApplied(['fonts', 'effects'])).toEqual(scope('fonts', 'effects'));
  });
});

describe('building a theme document', () => {
  it('names a new document after its name and keeps an existing one’s id and creation time', () => {
    const config = applyDefaultTheme(freshDefaultConfig());
    const first = buildThemeDocument(' My Theme! ', ' note ', config, null, new Date('2026-01-01T00:00:00Z'));
    expect(first.metadata).toEqual({
      id: 'my-theme',
      name: 'My Theme!',
      description: 'note',
      createdAt: '2026-01-01T00:00:00.000Z',
      updatedAt: '2026-01-01T00:00:00.000Z',
    });
    expect(readThemeDocument(serializeThemeDocument(first))?.theme).toEqual(first.theme);
    const second = buildThemeDocument('My Theme!', '', config, first, new Date('2026-02-01T00:00:00Z'));
    expect([second.metadata.id, second.metadata.createdAt, second.metadata.updatedAt]).toEqual([
      'my-theme',
      '2026-01-01T00:00:00.000Z',
      '2026-02-01T00:00:00.000Z',
    ]);
  });
});
