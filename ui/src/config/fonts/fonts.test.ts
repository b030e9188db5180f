import { describe, expect, it } from 'vitest';
import {
  BUNDLED_FONT_REGISTRY,
  SHIPPED_FONT_FILES,
  DEFAULT_FONT_STACKS,
  FONT_CATALOGUE,
  buildFontRegistry,
  fallbackBuiltInFont,
  fontDisplayName,
  mapConfigToBuiltInFonts,
  mapTerminalToBuiltInFont,
  mapZoneToBuiltInFont,
  nearestFontWeight,
  resolveCatalogueName,
} from './index';

const MONO = DEFAULT_FONT_STACKS.mono;
const UI = DEFAULT_FONT_STACKS.ui;

// The 26 font files of the full set: the naming rule's fixture.
const FULL_FONT_SET = [
  'cnr.otf', 'CommitMono-200-Regular.otf', 'DaddyTimeMono.otf', 'FiraCode-Regular.ttf', 'GoNotoCurrent-Regular.ttf',
  'iAWriterMonoS-Regular.ttf', 'JetBrainsMono-Thin.ttf', 'JetBrainsMono-ExtraLight.ttf', 'JetBrainsMono-Light.ttf',
  'JetBrainsMono-Regular.ttf', 'monof55.ttf', 'monof56.ttf', 'Monoisome-Regular.ttf', 'NotoColorEmoji.ttf',
  'RecursiveMonoCslSt-Light.ttf', 'RecursiveMonoLnrSt-Light.ttf', 'RecursiveSansCslSt-Light.ttf',
  'RecursiveSansLnrSt-Light.ttf', 'Roboto-Thin.ttf', 'Roboto-Light.ttf', 'Roboto-LightItalic.ttf', 'Roboto-Regular.ttf',
  'Roboto-Medium.ttf', 'saxmono.ttf', 'SeriousShanns-Light.otf', 'SymbolsNerdFontMono-Regular.ttf',
];
// No open copy of these three exists, so they do not ship.
const NOT_SHIPPED = ['cnr Bundled', 'Go Noto Current Bundled', 'saxmono Bundled'];

const summaryOf = (registry: ReturnType<typeof buildFontRegistry>) =>
  registry.map((f) => [
    f.family,
    f.kind,
    f.faces.map((face) => `${face.weight}${face.style === 'italic' ? 'i' : ''}:${face.fileName}`).join(' '),
  ]);

// What the naming rule makes of the full set.
const FULL_SET_FAMILIES: string[][] = [
  ['cnr Bundled', 'ui', '400:cnr.otf'],
  ['Commit Mono Bundled', 'mono', '400:CommitMono-200-Regular.otf'],
  ['Daddy Time Mono Bundled', 'mono', '400:DaddyTimeMono.otf'],
  ['Fira Code Bundled', 'mono', '400:FiraCode-Regular.ttf'],
  ['Go Noto Current Bundled', 'ui', '400:GoNotoCurrent-Regular.ttf'],
  ['i A Writer Mono S Bundled', 'mono', '400:iAWriterMonoS-Regular.ttf'],
  [
    'Jet Brains Mono Bundled',
    'mono',
    '100:JetBrainsMono-Thin.ttf 200:JetBrainsMono-ExtraLight.ttf 300:JetBrainsMono-Light.ttf 400:JetBrainsMono-Regular.ttf',
  ],
  ['monof55 Bundled', 'mono', '400:monof55.ttf'],
  ['monof56 Bundled', 'mono', '400:monof56.ttf'],
  ['Monoisome Bundled', 'mono', '400:Monoisome-Regular.ttf'],
  ['Noto Color Emoji Bundled', 'novelty', '400:NotoColorEmoji.ttf'],
  ['Recursive Mono Csl St Bundled', 'mono', '300:RecursiveMonoCslSt-Light.ttf'],
  ['Recursive Mono Lnr St Bundled', 'mono', '300:RecursiveMonoLnrSt-Light.ttf'],
  ['Recursive Sans Csl St Bundled', 'ui', '300:RecursiveSansCslSt-Light.ttf'],
  ['Recursive Sans Lnr St Bundled', 'ui', '300:RecursiveSansLnrSt-Light.ttf'],
  [
    'Roboto Bundled',
    'ui',
    '100:Roboto-Thin.ttf 300:Roboto-Light.ttf 300i:Roboto-LightItalic.ttf 400:Roboto-Regular.ttf 500:Roboto-Medium.ttf',
  ],
  ['saxmono Bundled', 'mono', '400:saxmono.ttf'],
  ['Serious Shanns Bundled', 'ui', '300:SeriousShanns-Light.otf'],
  ['Symbols Nerd Font Mono Bundled', 'mono', '400:SymbolsNerdFontMono-Regular.ttf'],
];

describe('font registry', () => {
  it('groups the full set of files into the nineteen families, in collation order', () => {
    const summary = summaryOf(buildFontRegistry(FULL_FONT_SET));
    expect(summary).toEqual(FULL_SET_FAMILIES);
  });

  it('is built from the gathered files: the full set less the three with no open copy, with their licences beside them', () => {
    expect(summaryOf([...BUNDLED_FONT_REGISTRY])).toEqual(FULL_SET_FAMILIES.filter(([family]) => !NOT_SHIPPED.includes(family!)));
    expect(BUNDLED_FONT_REGISTRY[0]!.faces[0]!.url).toBe('/fonts/CommitMono-200-Regular.otf');
    const licences = SHIPPED_FONT_FILES.filter((name) => name.startsWith('license_'));
    expect(licences.length).toBeGreaterThanOrEqual(12);
  });
});


describe('font naming rule', () => {

  it('names, weighs and filters files by the naming rule', () => {
    expect(fontDisplayName('ABCFont')).toBe('ABC Font');
    const registry = buildFontRegistry(
      ['LICENSE_Foo.txt', 'Demo-BlackItalic.TTF', 'Demo-SemiBold.woff2', 'Demo-ExtraLight.otf', 'Demo-Oblique.woff', 'Demo-Regular.woff'],
      '/x/',
    );
    expect(registry).toHaveLength(1);
    expect(registry[0]!.faces.map((f) => [f.weight, f.style, f.url])).toEqual([
      [200, 'normal', '/x/Demo-ExtraLight.otf'],
      [400, 'normal', '/x/Demo-Regular.woff'],
      [400, 'italic', '/x/Demo-Oblique.woff'],
      [600, 'normal', '/x/Demo-SemiBold.woff2'],
      [900, 'italic', '/x/Demo-BlackItalic.TTF'],
    ]);
  });

  it('lists the named fonts before the built-in ones', () => {
    expect(FONT_CATALOGUE).toHaveLength(62 + 16);
    expect(FONT_CATALOGUE[0]).toMatchObject({ name: 'Noto Sans', source: 'google', kind: 'ui' });
    expect(FONT_CATALOGUE.find((o) => o.name === 'Wix Madefor')?.family.startsWith("'Wix Madefor Display', ")).toBe(true);
    expect(FONT_CATALOGUE.find((o) => o.name === 'Roboto Bundled')).toMatchObject({
      family: `'Roboto Bundled', ${UI}`,
      weights: [100, 300, 400, 500],
      bundled: true,
    });
    // Go Noto Current does not ship: the ui fallback is the next preferred one.
    expect(fallbackBuiltInFont('ui')?.name).toBe('Roboto Bundled');
    expect(fallbackBuiltInFont('mono')?.name).toBe('Daddy Time Mono Bundled');
    expect(fallbackBuiltInFont('display')?.name).toBe('Recursive Sans Csl St Bundled');
  });
});

describe('mapping to built-in fonts', () => {
  it.each([
    ['a built-in catalogue name keeps its font', { fontFamily: "'Roboto Bundled', sans-serif", googleFont: '' }, `'Roboto Bundled', ${UI}`],
    ['a web font falls back to the ui font', { fontFamily: "'Noto Sans', 'Segoe UI', sans-serif", googleFont: '' }, `'Roboto Bundled', ${UI}`],
    ['a web-font name is dropped', { fontFamily: "'Roboto Bundled', sans-serif", googleFont: 'Inter' }, `'Roboto Bundled', ${UI}`],
    ['an unknown family falls back', { fontFamily: 'Wingdings', googleFont: '' }, `'Roboto Bundled', ${UI}`],
    ['a quoted built-in name later in the stack is found', { fontFamily: "Foo, 'Serious Shanns Bundled'" }, `'Serious Shanns Bundled', ${UI}`],
  ])('%s', (_label, zone, family) => {
    const mapped = mapZoneToBuiltInFont({ ...zone, fontSize: 12, letterSpacing: 1 }, 'ui');
    expect(mapped).toEqual({ fontFamily: family, googleFont: '', fontSize: 12, letterSpacing: 1 });
  });

  it.each([
    ['weight the font has stays', "'Jet Brains Mono Bundled', monospace", 200, `'Jet Brains Mono Bundled', ${MONO}`, 200],
    ['weight the font lacks becomes its first file weight', "'Jet Brains Mono Bundled', monospace", 500, `'Jet Brains Mono Bundled', ${MONO}`, 100],
    ['unknown font keeps its weight on the mono fallback', 'Menlo, monospace', 350, `'Daddy Time Mono Bundled', ${MONO}`, 350],
    ['absent weight counts as 400', "'Fira Code Bundled'", undefined, `'Fira Code Bundled', ${MONO}`, 400],
  ])('terminal: %s', (_label, fontFamily, fontWeight, family, weight) => {
    expect(mapTerminalToBuiltInFont({ fontFamily, fontWeight, googleFont: '', fontSize: 15 })).toEqual({
      fontFamily: family,
      fontWeight: weight,
      googleFont: '',
      fontSize: 15,
    });
  });

  it('resolves names from the web-font field, the first stack entry, quotes and substrings', () => {
    expect(resolveCatalogueName('Inter', 'whatever')).toBe('Inter');
    expect(resolveCatalogueName('', "'Lora', serif")).toBe('Lora');
    expect(resolveCatalogueName('', "foo, 'Noto Sans Mono', monospace")).toBe('Noto Sans Mono');
    expect(resolveCatalogueName('', 'Segoe UI, sans-serif')).toBe('');
    expect(resolveCatalogueName(undefined, 42)).toBe('');
  });

  it('leaves a configuration alone while web fonts are on', () => {
    const config = {
      features: { googleFontsEnabled: true },
      theme: { typography: { shell: { fontFamily: 'Inter', googleFont: 'Inter' } }, terminal: { fontFamily: 'x' } },
    };
    expect(mapConfigToBuiltInFonts(config)).toBe(config);
    const off = mapConfigToBuiltInFonts({ ...config, features: { googleFontsEnabled: false } });
    expect((off.theme.typography as Record<string, { googleFont: string }>).shell!.googleFont).toBe('');
    expect((off.theme.terminal as { fontFamily: string }).fontFamily).toBe(`'Daddy Time Mono Bundled', ${MONO}`);
  });

  it('snaps to the nearest weight, earlier on a tie', () => {
    expect(nearestFontWeight(500, [100, 200, 300, 400])).toBe(400);
    expect(nearestFontWeight(150, [100, 200, 300, 400])).toBe(100);
    expect(nearestFontWeight(150, [])).toBe(150);
  });
});
