import { readdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { defaultConfig } from '../defaults';
import { BUNDLED_FONT_REGISTRY, fontFileWeights, mapTerminalToBuiltInFont, mapTypographyToBuiltInFonts, resolveCatalogueName } from '../fonts';
import { DEFAULT_SHADER_LAB_PRESET } from '../shaders/presets';
import { contrastRatio as contrast } from '../../theme/contrast';
import { HOUSE_THEMES, readThemeDocument, type CustomThemeFile } from './index';

// The house themes by id, with their display names.
const HOUSE_NAMES: ReadonlyArray<[string, string]> = [
  ["80s-v3", "80s v3"],
  ["80s_atari_crt-v2", "80s_Atari_CRT-v2"],
  ["80s_atari_crt", "80s_Atari_CRT"],
  ["april-arctic-orchid", "April Arctic Orchid"],
  ["april-aurora-forge", "April Aurora Forge"],
  ["april-brass-cosmos", "April Brass Cosmos"],
  ["april-cherry-terminal", "April Cherry Terminal"],
  ["april-cobalt-sunrise", "April Cobalt Sunrise"],
  ["april-cyber-glitch", "April Cyber Glitch"],
  ["april-deep-ocean", "April Deep Ocean"],
  ["april-ember-dusk", "April Ember Dusk"],
  ["april-jade-nocturne", "April Jade Nocturne"],
  ["april-lagoon-signal", "April Lagoon Signal"],
  ["april-moon-violet", "April Moon Violet"],
  ["april-moss-radio", "April Moss Radio"],
  ["april-neon-abyss", "April Neon Abyss"],
  ["april-sepia-circuit", "April Sepia Circuit"],
  ["april-solar-flare", "April Solar Flare"],
  ["april-synth-wave", "April Synth Wave"],
  ["basic1", "basic1"],
  ["basic2", "basic2"],
  ["bbblue", "bbblue"],
  ["blue_shades", "blue_shades"],
  ["brown-default-5", "brown-default-5"],
  ["brown-grains", "brown-grains"],
  ["bubble-gum", "Bubble Gum"],
  ["candy-shock", "Candy Shock"],
  ["ch3-static", "Channel 3 Static"],
  ["christmas-candlelit-noel", "Candlelit Noel"],
  ["christmas-gilded-cathedral", "Christmas Gilded Cathedral"],
  ["chromatic-scanlines", "Chromatic Scanlines"],
  ["clear-text-z", "clear-text-z"],
  ["corner-fire-icy-opposite", "corner-fire-icy-opposite"],
  ["crazy-red-2", "crazy-red-2"],
  ["default2", "default2"],
  ["default3", "default3"],
  ["default4", "default4"],
  ["diabetescandy", "DiabetesCandy"],
  ["electric-bloom", "Electric Bloom"],
  ["fall-autumn-rain", "Fall Autumn Rain"],
  ["fall_weather_hoodies", "Fall_Weather_Hoodies"],
  ["feelin-cool-asf", "Feelin' Cool asf"],
  ["giallo-neon-lite-background-blues", "Giallo Neon, lite background blues"],
  ["giallo-neon-nightmare-2", "Giallo Neon Nightmare 2"],
  ["giallo_neon_nightmare", "Giallo Neon Nightmare"],
  ["glacier-void", "Glacier Void"],
  ["glowrave", "Glow Rave"],
  ["grindhouse_vhs", "Grindhouse VHS"],
  ["half-rainbow-channel-03", "half-rainbow-channel-03"],
  ["halloween-candy-cemetery", "Candy Cemetery Pop"],
  ["halloween-cursed-candy", "Cursed Candy"],
  ["halloween-jack-o-lantern", "Jack-o'-Lantern"],
  ["halloween-neon-ritual", "Neon Ritual"],
  ["halloween-void-candles", "Void Candles"],
  ["icanhazcoolterminalz", "ICanHazCoolTerminalz"],
  ["ice_cream_truck_1", "ice_cream_truck_1"],
  ["idk", "idk"],
  ["idle_tv_static_1", "idle_tv_static_1"],
  ["lots_of_green", "lots_of_green"],
  ["many_greens", "many_greens"],
  ["milder-background", "milder-background"],
  ["neon-inverse", "Neon Inverse"],
  ["neon-resonance", "Neon Resonance"],
  ["neon_monster_mash", "Neon Monster Mash"],
  ["neonhaze", "Neon Haze"],
  ["noto_100_thin_text", "Noto_100_thin_text"],
  ["oil-slick-spectrum", "Oil Slick Spectrum"],
  ["pihkal-mal", "Pihkal: MAL"],
  ["pink-green-pastels-magenta-presets", "pink-green-pastels-magenta-presets"],
  ["prismatic-stage", "Prismatic Stage"],
  ["psychological_tension", "Cognitive Dissonance"],
  ["pumpkin-inferno", "Pumpkin Inferno"],
  ["pur", "pur"],
  ["purple-halloween-thriller", "Purple Halloween Thriller"],
  ["purplefade1", "purplefade1"],
  ["purples-white-text", "purples-white-text"],
  ["purps-nostatic", "purps-nostatic"],
  ["rainbow-gradients-prism-night", "Prism Night"],
  ["rainbow-pool-summer", "rainbow-pool-summer"],
  ["rainy-autumn-day-needs-adjusting-light-mode-meh", "Rainy Autumn Day-needs adjusting (light mode meh)"],
  ["rainy-autumn-day", "Rainy Autumn Day"],
  ["relaxed-darkgreenblue", "relaxed darkgreenblue"],
  ["slicks_mc_slickersons_49", "Slicks_Mc_Slickersons_49"],
  ["slightly-adjusted-from-the-bored-color-scheme", "slightly-adjusted-from-the-bored-color-scheme"],
  ["swap-meet", "Swap Meet"],
  ["techpulse", "Tech Pulse"],
  ["test1", "test1"],
  ["test_aihelp_1", "test_aihelp_1"],
  ["tool-undertow-ribcage", "Undertow Visceral"],
  ["toxic_slime_lab", "Toxic Slime Lab"],
  ["vampires_court", "Vampire's Court"],
  ["void-prism", "Void Prism"],
  ["witchbrew-ember", "Witchbrew Ember"],
  ["witching-hour", "Witching Hour"],
];

// Vitest runs from ui/.
const houseDir = resolve('src/config/themes/house');
const files = readdirSync(houseDir).filter((name) => name.endsWith('.json')).sort();
const stored = new Map(files.map((file) => [file, JSON.parse(readFileSync(join(houseDir, file), 'utf8')) as CustomThemeFile]));

function shapeOf(value: unknown): unknown {
  if (Array.isArray(value)) return 'list';
  if (value && typeof value === 'object') {
    return Object.fromEntries(Object.entries(value).map(([key, item]) => [key, shapeOf(item)]));
  }
  return typeof value;
}


const HEX = /^#[0-9a-f]{6}$/i;
const RGBA = /^rgba\(\s*\d{1,3},\s*\d{1,3},\s*\d{1,3},\s*(0|1|0?\.\d+)\s*\)$/;

/** Every colour text of a document, with where it sits. */
function coloursOf(doc: CustomThemeFile): Array<[string, string]> {
  const found: Array<[string, string]> = [];
  for (const [section, record] of Object.entries(doc.theme.app)) {
    for (const [key, value] of Object.entries(record as Record<string, unknown>)) {
      if (typeof value === 'string' && key !== 'panelDensity') found.push([`app.${section}.${key}`, value]);
    }
  }
  const t = doc.theme.terminal;
  for (const key of ['background', 'foreground', 'cursor', 'cursorAccent', 'selectionBackground', 'gradientStart', 'gradientEnd', 'gradientColorC', 'gradientColorD'] as const) {
    found.push([`terminal.${key}`, t[key]]);
  }
  t.gradientColors.forEach((colour, i) => found.push([`terminal.gradientColors[${i}]`, colour]));
  for (const [key, value] of Object.entries(t.ansiColors)) found.push([`terminal.ansiColors.${key}`, value]);
  found.push(['effects.rowBandingColor', doc.effects.rowBandingColor]);
  return found;
}

/** The gradient stops the workspace shows behind the terminal, when it shows a gradient. */
function stopsInUse(doc: CustomThemeFile): string[] {
  const t = doc.theme.terminal;
  if (!t.useGradient) return [];
  return t.gradientColors.length >= 2 ? t.gradientColors : [t.gradientStart, t.gradientEnd, t.gradientColorC ?? '#8a2be2', t.gradientColorD ?? '#ff1493'];
}

// The ranges the Effects page offers.
const EFFECT_RANGES: Record<string, [number, number]> = {
  hsyncShiftRange: [0, 80], hsyncWavePeriod: [12, 240], hsyncSpeed: [0, 100],
  simpleNoiseAmount: [0, 100], simpleNoiseResolution: [20, 100], simpleNoiseFps: [0, 120],
  simpleNoiseMinBrightness: [0, 100], simpleNoiseMaxBrightness: [0, 100], simpleNoiseIdleAmount: [0, 100],
  simpleNoiseIdleDelaySeconds: [1, 300], simpleNoiseIdleRampSeconds: [1, 120], shaderLabStrength: [0, 100],
};
const CHROMATIC = ['red', 'green', 'yellow', 'blue', 'magenta', 'cyan'].flatMap((c) => [c, `bright${c[0]!.toUpperCase()}${c.slice(1)}`]);

describe('house theme files', () => {
  const { presetState: _p, ...themeDefaults } = defaultConfig.theme;

  it('ship one file per house theme, named after its id, with its id and name', () => {
    expect(files).toHaveLength(94);
    expect(files).toEqual(HOUSE_NAMES.map(([id]) => `${id}.json`).sort());
    for (const [id, name] of HOUSE_NAMES) {
      expect(stored.get(`${id}.json`)!.metadata).toMatchObject({ id, name });
    }
    expect(HOUSE_THEMES).toHaveLength(94);
    expect(HOUSE_THEMES[0]!.metadata.id).toBe('basic2');
  });

  it.each(HOUSE_NAMES)('%s is a complete, readable version-1 document on built-in fonts', (id) => {
    const doc = stored.get(`${id}.json`)!;
    expect(readThemeDocument(JSON.stringify(doc))).not.toBeNull();
    expect(doc.version).toBe(1);
    expect(doc.metadata.description.trim()).not.toBe('');
    expect(shapeOf(doc.theme)).toEqual(shapeOf(themeDefaults));
    expect(shapeOf(doc.effects)).toEqual(shapeOf(defaultConfig.effects));
    const bad = coloursOf(doc).filter(([, colour]) => !HEX.test(colour) && !RGBA.test(colour));
    expect(bad).toEqual([]);

    // Fonts: the mapping to built-in fonts changes nothing, and every named family ships.
    const { typography, terminal } = doc.theme;
    expect(mapTypographyToBuiltInFonts(typography)).toEqual(typography);
    expect(mapTerminalToBuiltInFont(terminal)).toEqual(terminal);
    expect(terminal.fontFamily).toBe(typography.terminal.fontFamily);
    expect(terminal.fontWeight).toBe(typography.terminal.fontWeight);
    for (const zone of Object.values(typography)) {
      const name = resolveCatalogueName(zone.googleFont, zone.fontFamily);
      expect(BUNDLED_FONT_REGISTRY.some((family) => family.family === name)).toBe(true);
    }
    expect(fontFileWeights(resolveCatalogueName('', terminal.fontFamily))).toContain(terminal.fontWeight);

    // Effects within the offered ranges, with the thin-text shader.
    for (const [key, [lo, hi]] of Object.entries(EFFECT_RANGES)) {
      const value = (doc.effects as unknown as Record<string, number>)[key]!;
      expect([key, value >= lo && value <= hi]).toEqual([key, true]);
    }
    expect(doc.effects.simpleNoiseMinBrightness).toBeLessThanOrEqual(doc.effects.simpleNoiseMaxBrightness);
    expect(doc.effects.shaderLabPreset).toBe('thin-text');
    expect(doc.effects.shaderLabFragmentShader).toBe(DEFAULT_SHADER_LAB_PRESET.fragmentShaderSource);
  });

  it.each(HOUSE_NAMES)('%s keeps its text above the contrast floors', (id) => {
    const { terminal, app } = stored.get(`${id}.json`)!.theme;
    const floors: Array<[string, string, string, number]> = [
      ['foreground on background', terminal.foreground, terminal.background, 4.5],
      ...stopsInUse(stored.get(`${id}.json`)!).map((stop, i): [string, string, string, number] => [`foreground on stop ${i}`, terminal.foreground, stop, 3]),
      ...CHROMATIC.map((c): [string, string, string, number] => [c, terminal.ansiColors[c as keyof typeof terminal.ansiColors], terminal.background, 3]),
      ['shell text', app.shell.textMain, app.shell.background, 4.5],
      ['active tab text', app.tabs.textActive, app.tabs.activeBackground, 4.5],
      ['status bar text', app.statusBar.text, app.statusBar.background, 4.5],
    ];
    const failing = floors.filter(([, a, b, floor]) => contrast(a, b) < floor).map(([what, a, b]) => `${what}: ${a} on ${b} ${contrast(a, b).toFixed(2)}`);
    expect(failing).toEqual([]);
  });

  it('gives no two house themes the same terminal palette', () => {
    const seen = new Map<string, string>();
    for (const [file, doc] of stored) {
      const t = doc.theme.terminal;
      const key = JSON.stringify([t.background, t.foreground, t.cursor, t.selectionBackground, t.ansiColors]);
      expect([file, seen.get(key)]).toEqual([file, undefined]);
      seen.set(key, file);
    }
  });
});
