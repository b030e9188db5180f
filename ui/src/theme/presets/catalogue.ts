// The built-in theme preset catalogue (428 entries): the hand-tuned presets, the generated
// ones and the Gogh imports, in that order; the groups they fall into and the search.

import { COMPACT_THEME_SPECS, nameFromId } from './generated';
import { GOGH_ENTRIES, goghDescription } from './gogh';
import type { BuiltInThemePreset, PresetMood } from './types';

type Row = [id: string, mood: PresetMood, description: string, name?: string];

// The hand-tuned presets; "v2-", "v3-" and "v5-" names are the id with its last hyphen as a blank.
const HAND_TUNED: readonly Row[] = [
  ['pure-black', 'practical', 'True black background with plain, bright text; nothing else on screen.', 'Pure Black'],
  ['soft-black', 'practical', 'Near-black charcoal that is easier on the eyes than pure black.', 'Soft Black'],
  ['pure-white', 'practical', 'White paper and black ink, for bright rooms and screenshots.', 'Pure White'],
  ['soft-white', 'practical', 'Warm off-white with softened ink; a light theme for long sessions.', 'Soft White'],
  ['default-deck', 'practical', 'The classic dark editor look with Noto Sans; the terminal follows the shell colours.', 'Default Deck'],
  ['midnight-console', 'practical', 'Midnight navy console with periwinkle accents.', 'Midnight Console'],
  ['amber-relay', 'practical', 'Amber phosphor text on a dark relay-room brown.', 'Amber Relay'],
  ['ice-station', 'practical', 'Cold blue-white readouts at a polar research station.', 'Ice Station'],
  ['paper-console', 'practical', 'Typewriter ink on cream paper, a light console.', 'Paper Console'],
  ['graphite-grid', 'practical', 'Graphite greys with a muted steel-blue accent.', 'Graphite Grid'],
  ['neon-circuit', 'stylized', 'Cyan and magenta traces on a black circuit board, with faint scanlines.', 'Neon Circuit'],
  ['laser-alley', 'stylized', 'Laser pink bouncing down a dark alley, with a slight line wobble.', 'Laser Alley'],
  ['signal-ghost', 'stylized', 'Ghostly mint signal through a quiet haze of noise.', 'Signal Ghost'],
  ['street-market', 'stylized', 'A night-market CRT: warm orange stalls, scanlines and tube noise.', 'Street Market CRT'],
  ['brass-ledger', 'stylized', 'Brass fittings and an old ledger book, gold on dark walnut.', 'Brass Ledger'],
  ['mallsoft', 'stylized', 'Mallsoft daydream deck; listed for its name, it changes nothing.', 'Mallsoft Deck'],
  ['toxic-dos', 'stylized', 'Toxic green DOS prompt with scanlines and a banded glow.', 'Toxic DOS'],
  ['cherry-wire', 'stylized', 'Cherry-red wiring over black lacquer, humming gently.', 'Cherry Wire'],
  ['ocean-radar', 'stylized', 'Sonar-green sweep over a deep ocean screen.', 'Ocean Radar'],
  ['ivory-lab', 'stylized', 'Ivory laboratory bench with violet instruments; a light theme.', 'Ivory Lab'],
  ['noir-bureau', 'stylized', 'Black-and-white detective bureau, typewritten, with a brass lamp.', 'Noir Bureau'],
  ['gangster-terminal', 'novelty', 'Prohibition-era speakeasy: typewriter fonts, gold and film grain.', 'Gangster Terminal'],
  ['bootleg-broadcast', 'novelty', 'A pirate TV broadcast: pixel fonts, static, scanlines and sync drift.', 'Bootleg Broadcast'],
  ['chaos-operator', 'chaotic', 'Every effect at once, spinning colour and glitch fonts. You asked for it.', 'Chaos Operator'],
  ['v2-noto-signal', 'practical', 'Noto Sans and Noto Sans Mono throughout, a clean signal-blue workspace.'],
  ['v2-daddytime-amber', 'stylized', 'Daddy Time Mono in tabs and terminal, amber on brown.'],
  ['v2-recursive-grid', 'practical', 'The Recursive family in its linear and casual cuts, on a cool grid.'],
  ['v2-monoisome-noir', 'stylized', 'Monoisome everywhere, in a near-monochrome noir with one red accent.'],
  ['v2-monof-candy', 'novelty', 'monof55 and monof56 in candy colours, with a spinning sugar gradient.'],
  ['v2-sax-furnace', 'stylized', 'Commit Mono stencilled across a furnace-orange workspace.'],
  ['v2-cnr-paper', 'practical', 'Recursive Sans and iA Writer Mono on a light paper page.'],
  ['v2-serious-shanns-lab', 'novelty', 'Serious Shanns in a chartreuse lab, bubbling slowly.'],
  ['v3-aurora-grid', 'stylized', 'An aurora ANSI ramp of greens and violets over a drifting polar gradient.'],
  ['v3-copper-cinder', 'stylized', 'Copper, rust and cinder ANSI tones; the blues turn to warm metal.'],
  ['v3-vapor-orbit', 'novelty', 'Vaporwave pinks and cyans orbiting a conic gradient.'],
  ['v3-deep-reef', 'practical', 'Reef-water ANSI ramp of teals and corals on a deep blue.'],
  ['v3-paper-flare', 'practical', 'A light paper theme whose ANSI ramp runs to flare reds and inks.'],
  ['v5-obsidian-reactor', 'chaotic', 'Obsidian core, reactor green and every effect turned up.'],
  ['v5-golden-hour', 'stylized', 'Golden-hour light fading across the workspace.'],
  ['v5-void-blossom', 'stylized', 'Pink blossoms in a violet void; noise creeps in when idle.'],
];

export const BUILT_IN_THEME_PRESETS: readonly BuiltInThemePreset[] = [
  ...HAND_TUNED.map(([id, mood, description, name]) => ({ id, name: name ?? nameFromId(id), description, mood })),
  ...COMPACT_THEME_SPECS.map(({ id, name, description, mood }) => ({ id, name, description, mood })),
  ...GOGH_ENTRIES.map((entry) => {
    const preset: BuiltInThemePreset = { id: entry.id, name: `v4-${entry.data.name}`, description: goghDescription(entry), mood: entry.mood };
    if (entry.data.author.trim()) preset.author = entry.data.author;
    return preset;
  }),
];

const INDEX = new Map(BUILT_IN_THEME_PRESETS.map((preset, index) => [preset.id, index]));

export function findBuiltInPreset(id: string): BuiltInThemePreset | undefined {
  const index = INDEX.get(id);
  return index === undefined ? undefined : BUILT_IN_THEME_PRESETS[index];
}

/** The 0-based place of an id in the catalogue; -1 when it is not listed. */
export function presetPosition(id: string): number {
  return INDEX.get(id) ?? -1;
}

export type PresetGroupId = 'core' | 'v2' | 'v3' | 'v4';

export interface PresetGroup {
  id: PresetGroupId;
  label: string;
  description: string;
  expandedAtStart: boolean;
}

export const PRESET_GROUPS: readonly PresetGroup[] = [
  { id: 'core', label: 'Core presets', description: 'Original built-ins and hand-tuned house themes.', expandedAtStart: true },
  { id: 'v2', label: 'v2 bundled presets', description: 'Bundled-font themes with more deliberate typography mixes.', expandedAtStart: true },
  { id: 'v3', label: 'v3 ANSI presets', description: 'Themes that push unique ANSI ramps as part of the preset.', expandedAtStart: true },
  { id: 'v4', label: 'v4 Gogh imports', description: 'MIT-licensed Gogh terminal themes converted into Harrowmint presets.', expandedAtStart: false },
];

/** The group of an id, by its prefix; every other id (the "v5-" ones too) is core. */
export function presetGroupOf(id: string): PresetGroupId {
  if (id.startsWith('v4-')) return 'v4';
  if (id.startsWith('v3-')) return 'v3';
  if (id.startsWith('v2-')) return 'v2';
  return 'core';
}

export function initialExpandedGroups(): Record<PresetGroupId, boolean> {
  return Object.fromEntries(PRESET_GROUPS.map((group) => [group.id, group.expandedAtStart])) as Record<PresetGroupId, boolean>;
}

/** The query of a search text: trimmed and lower-cased. */
export function presetQuery(text: string): string {
  return text.trim().toLowerCase();
}

function searchText(preset: BuiltInThemePreset): string {
  return [preset.id, preset.name, preset.description, preset.mood, preset.author ?? ''].join(' ').toLowerCase();
}

const SEARCH_TEXTS = new Map(BUILT_IN_THEME_PRESETS.map((preset) => [preset.id, searchText(preset)]));

/** The entries whose id, name, description, mood and author contain the query (all for an empty one). */
export function filterPresets(text: string, presets: readonly BuiltInThemePreset[] = BUILT_IN_THEME_PRESETS): BuiltInThemePreset[] {
  const query = presetQuery(text);
  if (!query) return [...presets];
  return presets.filter((preset) => (SEARCH_TEXTS.get(preset.id) ?? searchText(preset)).includes(query));
}

export interface PresetGroupView {
  group: PresetGroup;
  presets: BuiltInThemePreset[];
  expanded: boolean;
}

/** The groups with matching entries, in order; all expanded while a query is set. */
export function groupedPresets(text: string, expanded: Readonly<Record<PresetGroupId, boolean>>): PresetGroupView[] {
  const matches = filterPresets(text);
  const searching = presetQuery(text) !== '';
  return PRESET_GROUPS.map((group) => ({
    group,
    presets: matches.filter((preset) => presetGroupOf(preset.id) === group.id),
    expanded: searching || expanded[group.id],
  })).filter((view) => view.presets.length > 0);
}
