import { mkdtempSync, rmSync, writeFileSync, copyFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { goghSlug, loadGoghSchemes } from '../../../scripts/goghSchemesPlugin';
import { freshDefaultConfig } from '../../config/defaults';
import { deepMerge } from '../../lib/merge';
import type { AppConfig, DeepPartial, TerminalTheme } from '../../config/types';
import { DEFAULT_FONT_STACKS, findFontOption } from '../../config/fonts/catalogue';
import { resetConfigStore, setConfigStoreIO, useConfigStore } from '../../stores/configStore';
import { fullThemeApplyScope, type ThemeApplyActions, type ThemeApplyScope } from '../applyScope';
import { contrastRatio } from '../contrast';
import { buildThemeDocument } from '../../config/themes/documents';
import { resetThemesPageStore, setThemesPageIO, useThemesPageStore } from '../themesPageStore';
import {
  ANSI_KEYS,
  applyBuiltInPreset,
  BUILT_IN_THEME_PRESETS,
  COMPACT_THEME_SPECS,
  filterPresets,
  findBuiltInPreset,
  GOGH_ENTRIES,
  groupedPresets,
  HAND_TUNED_PATCHES,
  initialExpandedGroups,
  mix,
  presetGroupOf,
  presetPatchOf,
  presetPosition,
  type ThemePatch,
} from './index';

/** A configuration in memory behind the same actions the store offers. */
function memoryActions(start: AppConfig = freshDefaultConfig()) {
  let config = start;
  const calls: string[] = [];
  const merge = (patch: DeepPartial<AppConfig>) => {
    config = deepMerge(config, patch);
  };
  const actions: ThemeApplyActions = {
    updateTheme: (patch) => (calls.push('theme'), merge({ theme: patch })),
    updateTerminalTheme: (patch) => (calls.push('terminal'), merge({ theme: { terminal: patch } })),
    updateTerminalFontSettings: (patch) => (calls.push('fonts'), merge({ theme: { terminal: patch, typography: { terminal: patch } } })),
    updateEffects: (patch) => (calls.push('effects'), merge({ effects: patch })),
    updatePresetState: (patch) => (calls.push('presetState'), merge({ theme: { presetState: patch } })),
  };
  return { actions, calls, config: () => config };
}

const only = (...on: Array<keyof ThemeApplyScope>): ThemeApplyScope =>
  Object.fromEntries(Object.keys(fullThemeApplyScope()).map((key) => [key, on.includes(key as keyof ThemeApplyScope)])) as ThemeApplyScope;

describe('the catalogue', () => {
  it('lists 428 distinct presets in four groups by id prefix', () => {
    expect(BUILT_IN_THEME_PRESETS).toHaveLength(428);
    expect(new Set(BUILT_IN_THEME_PRESETS.map((p) => p.id)).size).toBe(428);
    const counts: Record<string, number> = {};
    for (const preset of BUILT_IN_THEME_PRESETS) counts[presetGroupOf(preset.id)] = (counts[presetGroupOf(preset.id)] ?? 0) + 1;
    expect(counts).toEqual({ core: 51, v2: 8, v3: 5, v4: 364 });
    expect(presetGroupOf('v5-golden-hour')).toBe('core');
    expect(initialExpandedGroups()).toEqual({ core: true, v2: true, v3: true, v4: false });
  });

  it('keeps the order, moods and names of its three parts', () => {
    const at = (i: number) => BUILT_IN_THEME_PRESETS[i]!;
    expect([at(0).id, at(0).name, at(0).mood]).toEqual(['pure-black', 'Pure Black', 'practical']);
    expect([at(13).id, at(13).name]).toEqual(['street-market', 'Street Market CRT']);
    expect([at(23).id, at(23).mood]).toEqual(['chaos-operator', 'chaotic']);
    expect(findBuiltInPreset('v2-noto-signal')!.name).toBe('v2-noto signal');
    expect(findBuiltInPreset('v2-serious-shanns-lab')!.name).toBe('v2-serious-shanns lab');
    expect(findBuiltInPreset('v5-golden-hour')!.name).toBe('v5-golden hour');
    expect([at(40).id, at(40).name, at(63).id]).toEqual(['v5-carbon-ember', 'v5-carbon ember', 'v5-oxide-lantern']);
    expect(findBuiltInPreset('v5-acid-plum')!.mood).toBe('chaotic');
    expect(at(64).id).toBe('v4-3024-day');
    expect(BUILT_IN_THEME_PRESETS.slice(0, 64).every((p) => p.description.length > 0 && p.author === undefined)).toBe(true);
    const wombat = findBuiltInPreset('v4-wombat')!;
    expect(wombat).toEqual({ id: 'v4-wombat', name: 'v4-Wombat', description: 'Gogh dark import from Wombat', mood: 'practical' });
    const authored = GOGH_ENTRIES.find((e) => e.data.author)!;
    expect(findBuiltInPreset(authored.id)!.author).toBe(authored.data.author);
    expect(findBuiltInPreset(authored.id)!.description.endsWith(` by ${authored.data.author}`)).toBe(true);
  });

  it('takes the Gogh slugs from the names', () => {
    expect(['Rosé Pine', 'Wombat', '3024 Day', '  Ayu  Mirage! '].map(goghSlug)).toEqual(['rose-pine', 'wombat', '3024-day', 'ayu-mirage']);
    expect(findBuiltInPreset('v4-rose-pine')).toBeDefined();
  });

  it('searches id, name, description, mood and author, trimmed and without case', () => {
    const lightGogh = GOGH_ENTRIES.filter((e) => e.lightness !== 'dark').map((e) => e.id);
    expect(filterPresets('  Gogh LIGHT ').map((p) => p.id)).toEqual(lightGogh);
    expect(lightGogh).toHaveLength(57);
    expect(filterPresets('chaotic').map((p) => p.id)).toEqual(['chaos-operator', 'v5-obsidian-reactor', 'v5-acid-plum']);
    expect(filterPresets('wombat').map((p) => p.id)).toEqual(['v4-wombat']);
    expect(filterPresets('')).toHaveLength(428);
    expect(filterPresets('hesamrad.com').length).toBeGreaterThan(0);
    expect(groupedPresets('zzzz', initialExpandedGroups())).toEqual([]);
    // With a query every shown group is open, whatever was folded; without one the switches hold.
    const found = groupedPresets('wombat', initialExpandedGroups());
    expect(found.map((v) => [v.group.id, v.presets.length, v.expanded])).toEqual([['v4', 1, true]]);
    expect(groupedPresets('', initialExpandedGroups()).map((v) => v.expanded)).toEqual([true, true, true, false]);
  });
});

describe('mix', () => {
  it.each([
    ['#000000', '#ffffff', 0.5, '#808080'],
    ['#FFF', '#000', 0.25, '#bfbfbf'],
    ['#102030', '#405060', -3, '#102030'],
    ['#102030', '#405060', 7, '#405060'],
    ['#0A0B0C', '#0a0b0c', 0.3, '#0a0b0c'],
    ['#ff0000', '#0000ff', 0.68, '#5200ad'],
  ])('mix(%s, %s, %s) = %s', (a, b, t, expected) => {
    expect(mix(a, b, t)).toBe(expected);
  });
});

describe('the patch of an id', () => {
  it('has none for mallsoft and an unknown id, and applying them changes nothing', () => {
    for (const id of ['mallsoft', 'no-such-preset', 'v4-no-such-scheme']) {
      expect(presetPatchOf(id)).toBeNull();
      const memory = memoryActions();
      expect(applyBuiltInPreset(id, fullThemeApplyScope(), memory.actions, false)).toBe(false);
      expect(memory.calls).toEqual([]);
    }
  });

  it('gives the derived records their angle by catalogue place', () => {
    expect(presetPatchOf('pure-black')!.terminal!.gradientAngle).toBe(127);
    expect(BUILT_IN_THEME_PRESETS[10]!.id).toBe('neon-circuit');
    expect(presetPatchOf('neon-circuit')!.terminal!.gradientAngle).toBe(117);
  });

  it('derives the terminal of default-deck from its shell; Gradients alone turn its gradient on', () => {
    const patch = presetPatchOf('default-deck')!;
    const shell = patch.app!.shell!;
    const position = presetPosition('default-deck');
    expect(patch.terminal).toEqual({
      background: shell.background,
      foreground: shell.textMain,
      cursor: shell.textMain,
      selectionBackground: mix(shell.accent!, shell.background!, 0.68),
      useGradient: true,
      gradientAnimation: false,
      gradientStart: shell.background,
      gradientEnd: mix(shell.backgroundSecondary!, shell.background!, 0.28),
      gradientColorC: mix(shell.accent!, shell.background!, 0.82),
      gradientColorD: mix(shell.accentHover!, shell.backgroundSecondary!, 0.92),
      gradientAngle: 110 + (((position + 1) * 17) % 180),
    });
    const memory = memoryActions();
    const before = memory.config();
    expect(applyBuiltInPreset('default-deck', only('gradient'), memory.actions, false)).toBe(true);
    const after = memory.config();
    expect(after.theme.terminal).toMatchObject({ useGradient: true, gradientStart: shell.background, gradientColorD: patch.terminal!.gradientColorD });
    expect([after.theme.app, after.theme.terminal.background, after.theme.typography]).toEqual([before.theme.app, before.theme.terminal.background, before.theme.typography]);
    expect(after.theme.presetState).toMatchObject({ activeBundlePresetId: 'default-deck', activeCustomThemeId: null, lastAppliedTarget: 'custom' });

    // A stop list already in place stays and keeps its priority over the derived stops.
    const listed = freshDefaultConfig();
    listed.theme.terminal.gradientColors = ['#111111', '#222222', '#333333'];
    const kept = memoryActions(listed);
    applyBuiltInPreset('default-deck', only('gradient'), kept.actions, false);
    expect(kept.config().theme.terminal.gradientColors).toEqual(['#111111', '#222222', '#333333']);
  });

  it('maps default-deck\'s Noto Sans to the built-in fallback when web fonts are off', () => {
    expect(presetPatchOf('default-deck')!.typography!.shell).toMatchObject({ googleFont: 'Noto Sans', fontFamily: findFontOption('Noto Sans')!.family });
    const off = memoryActions();
    applyBuiltInPreset('default-deck', fullThemeApplyScope(), off.actions, false);
    expect(off.config().theme.typography.shell).toMatchObject({ fontFamily: findFontOption('Roboto Bundled')!.family, googleFont: '' });
    const on = memoryActions();
    applyBuiltInPreset('default-deck', fullThemeApplyScope(), on.actions, true);
    expect(on.config().theme.typography.shell.googleFont).toBe('Noto Sans');
  });

  it('generates v5-carbon-ember from its compact theme form', () => {
    const p = presetPatchOf('v5-carbon-ember')!;
    const [B, S, A] = ['#0d0b0a', '#171311', '#ff7b47'];
    const N = mix(S, B, 0.46);
    expect(p.app!.shell).toEqual({
      background: B, backgroundSecondary: S, border: '#4e3528', textMain: '#f3e7db', textDim: '#b18c74',
      accent: A, accentHover: '#ffb089', shadowColor: 'rgba(0, 0, 0, 0.58)',
    });
    expect(p.app!.tabs).toMatchObject({ idleBackground: mix(S, B, 0.18), hoverBackground: mix(S, A, 0.18), height: 34, radius: 5 });
    expect(p.app!.presetDock).toEqual({ background: S, headerBackground: mix(S, B, 0.18), buttonBackground: N, buttonHover: mix(N, A, 0.24), widthAccent: A, padding: 10, itemGap: 8 });
    expect(p.app!.statusBar).toEqual({ background: mix(B, A, 0.16), text: '#f3e7db', accent: '#ffb089', border: '#4e3528', height: 24 });
    expect(p.app!.controls!.focusRing).toBe('rgba(255, 123, 71, 0.22)');
    expect(p.terminal).toMatchObject({
      background: B, foreground: '#f3e7db', cursorAccent: B, selectionBackground: mix(A, B, 0.58),
      useGradient: true, gradientAnimation: false, gradientType: 'linear', gradientAngle: 136, gradientSpeed: 14,
      gradientColors: [B, mix(S, A, 0.12), mix(mix('#5b88d9', '#b26fd9', 0.5), S, 0.4), mix(A, B, 0.34), S],
    });
    expect(p.terminal!.ansiColors).toMatchObject({ red: '#e95c43', brightBlack: mix('#221815', '#ffffff', 0.34), brightWhite: mix('#ece1d5', '#ffffff', 0.14) });
    // "JetBrains Mono Bundled" is no catalogue name: the mono default stack, no web font.
    expect(p.typography!.terminal).toEqual({ fontFamily: DEFAULT_FONT_STACKS.mono, googleFont: '', fontWeight: 400 });
    expect(p.terminal).toMatchObject({ fontFamily: DEFAULT_FONT_STACKS.mono, googleFont: '', fontWeight: 400 });
    expect(p.typography!.tabs).toMatchObject({ fontFamily: findFontOption('Commit Mono Bundled')!.family, googleFont: '', fontWeight: 400 });
    expect(p.typography!.statusBar!.textTransform).toBe('none');
    expect(p.effects).toBeUndefined();
  });

  it('derives light brights toward black', () => {
    const spec = COMPACT_THEME_SPECS.find((s) => s.lightTheme)!;
    const p = presetPatchOf(spec.id)!;
    expect(p.terminal!.ansiColors!.brightRed).toBe(mix(spec.ansi.red, '#000000', 0.32));
    expect(p.terminal!.selectionBackground).toBe(mix(spec.shell.accent, spec.shell.background, 0.76));
    expect(p.app!.shell!.shadowColor).toBe('rgba(20, 24, 30, 0.12)');
  });

  it('converts v4-wombat from its Gogh scheme', () => {
    const p = presetPatchOf('v4-wombat')!;
    const [B, F] = ['#171717', '#dedacf'];
    const A = '#5da9f6'; // its blue, readable on the background
    const H = mix(A, F, 0.3);
    const T2 = mix(B, '#000000', 0.08);
    expect(p.app!.shell).toEqual({
      background: B, backgroundSecondary: T2, border: mix(A, B, 0.72), textMain: F, textDim: mix(F, B, 0.42),
      accent: A, accentHover: H, shadowColor: 'rgba(0, 0, 0, 0.38)',
    });
    expect(p.app!.statusBar).toMatchObject({ background: mix(B, A, 0.2), accent: H });
    expect(p.app!.controls!.focusRing).toBe('rgba(255, 255, 255, 0.14)');
    const index = GOGH_ENTRIES.findIndex((e) => e.id === 'v4-wombat');
    expect(p.terminal).toMatchObject({
      background: B, foreground: F, cursor: '#dedacf', useGradient: false, gradientAnimation: false,
      gradientEnd: mix(T2, B, 0.18), gradientColorD: mix(H, '#000000', 0.76), gradientAngle: 110 + (((index + 1) * 17) % 180),
    });
    expect(p.terminal!.ansiColors).toMatchObject({ black: '#000000', red: '#ff615a', brightWhite: '#ffffff' });
    expect(p.typography).toBeUndefined();
  });

  it('applies v4-wombat with every section: scheme colours, derived chrome, typography untouched', () => {
    const memory = memoryActions();
    const before = memory.config();
    expect(applyBuiltInPreset('v4-wombat', fullThemeApplyScope(), memory.actions, false)).toBe(true);
    const after = memory.config();
    expect(after.theme.terminal).toMatchObject({ background: '#171717', foreground: '#dedacf', useGradient: false });
    expect(after.theme.terminal.ansiColors.green).toBe('#b1e969');
    expect(after.theme.app.tabs.idleBackground).toBe(presetPatchOf('v4-wombat')!.app!.tabs!.idleBackground);
    expect(after.theme.typography).toEqual(before.theme.typography);
    expect(after.theme.terminal.fontFamily).toBe(before.theme.terminal.fontFamily);
    expect(after.theme.presetState).toMatchObject({ activeBundlePresetId: 'v4-wombat', activeCustomThemeId: null, lastAppliedTarget: 'custom' });
  });
});

describe('the Gogh derivation', () => {
  it('finds 54 light and 3 light-ish schemes and ranks the moods 302 / 54 / 8', () => {
    const count = (f: (e: (typeof GOGH_ENTRIES)[number]) => boolean) => GOGH_ENTRIES.filter(f).length;
    expect(GOGH_ENTRIES).toHaveLength(364);
    expect(count((e) => e.lightness === 'light')).toBe(54);
    expect(GOGH_ENTRIES.filter((e) => e.lightness === 'light-ish').map((e) => e.data.name)).toEqual(['Jup', 'Nep', 'Sat']);
    expect(count((e) => e.scheme.lightTheme)).toBe(57);
    expect([count((e) => e.mood === 'practical'), count((e) => e.mood === 'stylized'), count((e) => e.mood === 'novelty')]).toEqual([302, 54, 8]);
    expect(GOGH_ENTRIES.every((e) => e.scheme.useGradient === (e.mood !== 'practical'))).toBe(true);
    expect(findBuiltInPreset('v4-jup')!.description).toBe('Gogh light-ish import from Jup');
  });

  it('takes the first readable accent, else the most readable one', () => {
    for (const entry of GOGH_ENTRIES) {
      const slots = [4, 12, 6, 14, 5, 13].map((slot) => entry.data.ansi[slot]!);
      const bg = entry.data.background;
      const first = slots.find((c) => contrastRatio(c, bg) >= 3);
      const best = Math.max(...slots.map((c) => contrastRatio(c, bg)));
      if (first) expect(entry.scheme.accent).toBe(first);
      else expect(contrastRatio(entry.scheme.accent, bg)).toBe(best);
      expect(entry.scheme.accentHover).toBe(mix(entry.scheme.accent, entry.data.foreground, 0.3));
    }
  });
});

// The 62 authored sources: the written patches and every compact theme form but v5-carbon-ember's (given as designed).
const AUTHORED: Array<[string, ThemePatch]> = [
  ...Object.keys(HAND_TUNED_PATCHES).map((id): [string, ThemePatch] => [id, presetPatchOf(id)!]),
  ...COMPACT_THEME_SPECS.filter((s) => s.id !== 'v5-carbon-ember').map((s): [string, ThemePatch] => [s.id, presetPatchOf(s.id)!]),
];
const HEX = /^#[0-9a-f]{6}$/;
const CHROMATIC = ANSI_KEYS.filter((key) => !/black|white/i.test(key));

function colourValues(value: unknown, path: string, out: Array<[string, string]>): void {
  if (Array.isArray(value)) value.forEach((item, i) => colourValues(item, `${path}[${i}]`, out));
  else if (value && typeof value === 'object') for (const [key, item] of Object.entries(value)) colourValues(item, `${path}.${key}`, out);
  else if (typeof value === 'string' && /(background|border|text|accent|colou?r|cursor|foreground|hover|gradient(Start|End)|ansi)/i.test(path) && !/shadowColor|focusRing|textTransform|fontFamily|googleFont|gradientType|gradientRadial/.test(path)) {
    out.push([path, value]);
  }
}

describe('the authored presets', () => {
  it('number 39 written patches and 24 compact theme forms, each a catalogue entry', () => {
    expect(Object.keys(HAND_TUNED_PATCHES)).toHaveLength(39);
    expect(COMPACT_THEME_SPECS).toHaveLength(24);
    expect(AUTHORED).toHaveLength(62);
    for (const [id] of AUTHORED) expect(findBuiltInPreset(id), id).toBeDefined();
  });

  it.each(AUTHORED)('%s: catalogue fonts, hex colours, readable text and ANSI colours', (id, patch) => {
    const raw = HAND_TUNED_PATCHES[id];
    const spec = COMPACT_THEME_SPECS.find((s) => s.id === id);
    const fontNames = raw
      ? Object.values(raw.typography ?? {}).map((zone) => zone.googleFont!)
      : [spec!.uiFont, spec!.displayFont, spec!.terminalFont];
    for (const name of fontNames) expect(findFontOption(name), `${id}: font ${name}`).toBeDefined();

    const colours: Array<[string, string]> = [];
    colourValues(raw ?? spec, id, colours);
    colourValues(patch, id, colours);
    for (const [path, value] of colours) expect(value, path).toMatch(HEX);

    const shell = patch.app!.shell!;
    expect(contrastRatio(shell.textMain!, shell.background!), `${id}: text on background`).toBeGreaterThanOrEqual(4.5);
    expect(contrastRatio(shell.textMain!, shell.backgroundSecondary!), `${id}: text on panels`).toBeGreaterThanOrEqual(4.5);
    const terminal = patch.terminal as Partial<TerminalTheme>;
    expect(contrastRatio(terminal.foreground!, terminal.background!), `${id}: terminal text`).toBeGreaterThanOrEqual(4.5);
    if (terminal.ansiColors) {
      for (const key of CHROMATIC) {
        expect(contrastRatio(terminal.ansiColors[key], terminal.background!), `${id}: ${key} ${terminal.ansiColors[key]}`).toBeGreaterThanOrEqual(3);
      }
    } else {
      expect(id).toBe('default-deck');
    }
  });
});

describe('the Themes page store', () => {
  const events: Array<[string, unknown]> = [];
  beforeEach(() => {
    events.length = 0;
    resetConfigStore();
    setConfigStoreIO({ saveConfig: async () => undefined, listWindows: async () => [], emitTo: async () => undefined, windowLabel: () => null } as never);
    useConfigStore.setState({ config: freshDefaultConfig() });
    setThemesPageIO({
      listCustomThemes: async () => [],
      getCustomThemesPathDisplay: async () => '/t',
      track: (event, props) => void events.push([event, props]),
    });
  });
  afterEach(() => {
    resetThemesPageStore();
    resetConfigStore();
  });
  const page = () => useThemesPageStore.getState();

  it('applies a preset: the configuration, the selection, its group opened, one usage event', () => {
    expect(page().expandedPresetGroups.v4).toBe(false);
    expect(page().applyPreset('v4-wombat')).toBe(true);
    const { theme } = useConfigStore.getState().config;
    expect(theme.terminal.background).toBe('#171717');
    expect(theme.presetState).toMatchObject({ activeBundlePresetId: 'v4-wombat', activeCustomThemeId: null });
    expect([page().selectedPresetId, page().expandedPresetGroups.v4]).toEqual(['v4-wombat', true]);
    expect(events).toEqual([['theme_preset_applied', { surface: 'settings-window', themeId: 'v4-wombat' }]]);
  });

  it('does nothing for mallsoft or with every switch off', () => {
    const before = useConfigStore.getState().config;
    expect(page().applyPreset('mallsoft')).toBe(false);
    for (const section of ['app', 'terminal', 'fonts', 'gradient', 'effects'] as const) page().setScopeSection(section, false);
    expect(page().applyPreset('v4-wombat')).toBe(false);
    expect(useConfigStore.getState().config).toBe(before);
    expect([page().selectedPresetId, events]).toEqual([null, []]);
  });

  it('starts the selection from the last preset applied; applying a document clears it', async () => {
    useConfigStore.getState().updatePresetState({ activeBundlePresetId: 'v3-deep-reef' });
    await page().open();
    expect(page().selectedPresetId).toBe('v3-deep-reef');
    page().applyDocument(buildThemeDocument('Mine', '', freshDefaultConfig()));
    expect(page().selectedPresetId).toBeNull();
  });

  it('folds and unfolds groups; selecting a card opens its group', () => {
    page().togglePresetGroup('core');
    expect(page().expandedPresetGroups.core).toBe(false);
    page().selectPreset('amber-relay');
    expect(page().expandedPresetGroups.core).toBe(true);
    page().setPresetSearch('  ice ');
    expect(page().presetSearch).toBe('  ice ');
  });
});

describe('the Gogh data module', () => {
  const dataDir = resolve('../../shared/data/gogh');
  let dir = '';
  beforeEach(() => {
    dir = mkdtempSync(join(tmpdir(), 'hm-gogh-'));
  });
  afterEach(() => rmSync(dir, { recursive: true, force: true }));

  it('reads the collection in its order with only the fields used', () => {
    const schemes = loadGoghSchemes(dataDir);
    expect(schemes).toHaveLength(364);
    expect(Object.keys(schemes[0]!).sort()).toEqual(['ansi', 'author', 'background', 'cursor', 'foreground', 'name', 'slug', 'variant']);
    expect(schemes.map((s) => s.slug)).toEqual(GOGH_ENTRIES.map((e) => e.data.slug));
  });

  it.each([
    ['a missing file', (files: unknown[][]) => files.splice(1, 1), /cannot read .*themes-with-variants-365\.json/],
    ['363 schemes', (files: unknown[][]) => files[0]!.pop(), /holds 363 schemes, expected 364/],
    ['two names with one slug', (files: unknown[][]) => ((files[0]![1] as { name: string }).name = '3024-Day'), /"3024 Day" and "3024-Day" have the same slug "3024-day"/],
    ['a scheme without a variant', (files: unknown[][]) => files[1]!.splice(0, 1), /no variant "dark" or "light" for "3024 Day"/],
  ])('stops the build on %s', async (_label, spoil, message) => {
    const { readFileSync } = await import('node:fs');
    const files = ['themes.json', 'themes-with-variants-365.json'].map((name) => JSON.parse(readFileSync(join(dataDir, name), 'utf8')) as unknown[]);
    const names = ['themes.json', 'themes-with-variants-365.json'];
    spoil(files as unknown[][]);
    files.forEach((content, i) => writeFileSync(join(dir, names[i]!), JSON.stringify(content)));
    copyFileSync(join(dataDir, 'LICENSE'), join(dir, 'LICENSE'));
    expect(() => loadGoghSchemes(dir)).toThrow(message);
  });
});
