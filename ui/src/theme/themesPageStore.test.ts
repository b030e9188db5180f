import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { freshDefaultConfig } from '../config/defaults';
import { resetConfigStore, setConfigStoreIO, useConfigStore } from '../stores/configStore';
import { GRADIENT_KEYS } from './applyScope';
import { buildThemeDocument, readThemeDocument, serializeThemeDocument, type CustomThemeFile } from '../config/themes/documents';
import { HOUSE_THEMES } from '../config/themes/houseThemes';
import { customCards, houseCards, resetThemesPageStore, setThemesPageIO, useThemesPageStore } from './themesPageStore';

/** A themes folder in memory, keyed by file name. */
function folder() {
  const files = new Map<string, string>();
  const downloads: Array<[string, string, string]> = [];
  const events: Array<[string, unknown]> = [];
  setThemesPageIO({
    listCustomThemes: async () => [...files.values()],
    saveCustomTheme: async (name, content) => {
      files.set(`${name}.json`, content);
      return `/home/u/.harrowmint/profiles/default/themes/${name}.json`;
    },
    getCustomThemesPathDisplay: async () => '/home/u/.harrowmint/profiles/default/themes',
    download: (name, type, text) => void downloads.push([name, type, text]),
    track: (event, props) => void events.push([event, props]),
  });
  return { files, downloads, events };
}

const page = () => useThemesPageStore.getState();

beforeEach(() => {
  resetConfigStore();
  setConfigStoreIO({ saveConfig: async () => undefined, listWindows: async () => [], emitTo: async () => undefined, windowLabel: () => null } as never);
  useConfigStore.setState({ config: freshDefaultConfig() });
});

afterEach(() => {
  resetThemesPageStore();
  resetConfigStore();
  vi.useRealTimers();
});

describe('saving and exporting the current theme', () => {
  it('saves "My Theme!" as my-theme.json and says so', async () => {
    const { files, events } = folder();
    page().setName('  My Theme!  ');
    page().setDescription(' neon ');
    await page().saveCurrentTheme();
    const doc = readThemeDocument(files.get('my-theme.json')!)!;
    expect(doc.metadata).toMatchObject({ id: 'my-theme', name: 'My Theme!', description: 'neon' });
    expect(page().status).toBe('Saved "My Theme!" to your profile theme folder.');
    expect(customCards(page().library).map((d) => d.metadata.id)).toEqual(['my-theme']);
    expect(events).toEqual([['theme_preset_saved', { surface: 'settings-window', themeId: 'my-theme' }]]);
  });

  it('refuses a name of blanks only', async () => {
    const { files } = folder();
    page().setName('   ');
    await page().saveCurrentTheme();
    expect(files.size).toBe(0);
    expect(page().status).toBe('Give the theme a name before saving it.');
  });

  it('keeps id and creation time when saving twice under one name; a name differing in case starts afresh', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    const { files } = folder();
    vi.setSystemTime(new Date('2026-05-01T10:00:00.000Z'));
    page().setName('Neon Ops');
    await page().saveCurrentTheme();
    vi.setSystemTime(new Date('2026-05-02T10:00:00.000Z'));
    await page().saveCurrentTheme();
    let doc = readThemeDocument(files.get('neon-ops.json')!)!;
    expect([doc.metadata.createdAt, doc.metadata.updatedAt]).toEqual(['2026-05-01T10:00:00.000Z', '2026-05-02T10:00:00.000Z']);
    vi.setSystemTime(new Date('2026-05-03T10:00:00.000Z'));
    page().setName('neon ops');
    await page().saveCurrentTheme();
    doc = readThemeDocument(files.get('neon-ops.json')!)!;
    expect([doc.metadata.name, doc.metadata.createdAt]).toEqual(['neon ops', '2026-05-03T10:00:00.000Z']);
  });

  it('offers the current theme and a card as a download of the 2-space JSON', () => {
    const { downloads } = folder();
    page().exportCurrentTheme();
    const [name, type, text] = downloads[0]!;
    expect([name, type]).toEqual(['current-theme.json', 'application/json']);
    expect(text).toBe(JSON.stringify(JSON.parse(text), null, 2));
    expect(page().status).toBe('Exported "current-theme" through the system download flow.');
    page().exportDocument(HOUSE_THEMES[0]!);
    expect(downloads[1]).toEqual(['basic2.json', 'application/json', serializeThemeDocument(HOUSE_THEMES[0]!)]);
  });

  it('shows the error text when a save fails and keeps the library', async () => {
    folder();
    setThemesPageIO({ saveCustomTheme: () => Promise.reject('No space left on device (os error 28)') });
    page().setName('x');
    await page().saveCurrentTheme();
    expect(page().status).toBe('No space left on device (os error 28)');
  });
});

describe('importing', () => {
  const doc = (patch: Record<string, unknown>) =>
    JSON.stringify({ version: 1, metadata: { id: 'imp', name: 'Imported One' }, theme: { mode: 'light' }, effects: {}, ...patch });

  it.each([
    ['version 2', doc({ version: 2 })],
    ['no effects', doc({ effects: undefined })],
    ['not JSON', '{nope'],
  ])('rejects %s, writes nothing and changes nothing', async (_label, text) => {
    const { files } = folder();
    const before = useConfigStore.getState().config;
    await page().importThemeText(text);
    expect(files.size).toBe(0);
    expect(page().status).toBe('That file is not a valid Harrowmint theme export.');
    expect(useConfigStore.getState().config).toBe(before);
  });

  it('saves a partial document filled from the defaults and applies it', async () => {
    const { files } = folder();
    await page().importThemeText(doc({}));
    expect(readThemeDocument(files.get('imp.json')!)!.theme.terminal.background).toBe('#1e1e1e');
    expect(useConfigStore.getState().config.theme.mode).toBe('light');
    expect(useConfigStore.getState().config.theme.presetState.activeCustomThemeId).toBe('imp');
    expect(page().status).toBe('Imported "Imported One".');
    expect([page().name, page().selectedPresetId]).toEqual(['Imported One', null]);
  });
});

describe('applying with a scope', () => {
  const vivid = (): CustomThemeFile => {
    const config = freshDefaultConfig();
    config.theme.mode = 'light';
    config.theme.app.shell.background = '#abcdef';
    Object.assign(config.theme.terminal, {
      background: '#010203', useGradient: true, gradientType: 'conic', gradientColors: ['#111111', '#222222'],
      gradientAngle: 10, gradientSpeed: 3, fontSize: 20,
    });
    config.effects.hsyncEnabled = true;
    return buildThemeDocument('Vivid', '', config);
  };

  it('with only Gradients on changes only the gradient keys and records "custom"', () => {
    folder();
    const before = structuredClone(useConfigStore.getState().config);
    for (const section of ['app', 'terminal', 'fonts', 'effects'] as const) page().setScopeSection(section, false);
    expect(page().applyDocument(vivid())).toBe(true);
    const after = useConfigStore.getState().config;
    const changed = Object.keys(after.theme.terminal).filter(
      (key) => JSON.stringify(after.theme.terminal[key as never]) !== JSON.stringify(before.theme.terminal[key as never]),
    );
    expect(changed.every((key) => (GRADIENT_KEYS as readonly string[]).includes(key))).toBe(true);
    expect(changed).toContain('useGradient');
    expect([after.theme.mode, after.theme.app, after.effects]).toEqual([before.theme.mode, before.theme.app, before.effects]);
    expect(after.theme.presetState).toMatchObject({ lastAppliedTarget: 'custom', lastAppliedSections: ['gradient'] });
  });

  it.each([
    [['app', 'terminal', 'fonts', 'gradient'], 'both'],
    [['fonts'], 'fonts'],
  ] as const)('with %j on records %s', (on, target) => {
    folder();
    for (const section of ['app', 'terminal', 'fonts', 'gradient', 'effects'] as const) {
      page().setScopeSection(section, (on as readonly string[]).includes(section));
    }
    page().applyDocument(vivid());
    expect(useConfigStore.getState().config.theme.presetState.lastAppliedTarget).toBe(target);
  });

  it('with every switch off changes nothing and shows nothing', () => {
    folder();
    for (const section of ['app', 'terminal', 'fonts', 'gradient', 'effects'] as const) page().setScopeSection(section, false);
    const before = useConfigStore.getState().config;
    expect(page().applyDocument(vivid())).toBe(false);
    expect(useConfigStore.getState().config).toBe(before);
    expect(page().status).toBe('');
  });

  it('sets the switches from the last apply when the page opens', async () => {
    folder();
    useConfigStore.getState().updatePresetState({ lastAppliedSections: ['fonts', 'effects'] });
    await page().open();
    expect(page().scope).toEqual({ app: false, terminal: false, fonts: true, gradient: false, effects: true });
  });
});

describe('the library', () => {
  it('lets a profile document replace its house card and lists it only there; drops invalid files', async () => {
    const { files } = folder();
    const mine = { ...HOUSE_THEMES[1]!, metadata: { ...HOUSE_THEMES[1]!.metadata, description: 'mine now', updatedAt: '2027-01-01T00:00:00.000Z' } };
    files.set('a.json', serializeThemeDocument(mine));
    files.set('b.json', 'not a theme');
    files.set('c.json', serializeThemeDocument(buildThemeDocument('Zed', '', freshDefaultConfig())));
    await page().loadLibrary();
    expect(page().library).toHaveLength(2);
    const cards = houseCards(page().library);
    expect(cards).toHaveLength(94);
    expect(cards[1]!.metadata.description).toBe('mine now');
    expect(customCards(page().library).map((d) => d.metadata.name)).toEqual(['Zed']);
  });

  it('shows the listing error, or its fallback', async () => {
    folder();
    setThemesPageIO({ listCustomThemes: () => Promise.reject(new Error('Permission denied (os error 13)')) });
    await page().loadLibrary();
    expect(page().status).toBe('Permission denied (os error 13)');
    setThemesPageIO({ listCustomThemes: () => Promise.reject({}) });
    await page().loadLibrary();
    expect(page().status).toBe('Could not load saved custom themes.');
  });

  it('randomises the bundled fonts into the typography and the terminal', () => {
    folder();
    setThemesPageIO({ random: () => 0.99 });
    page().randomizeBundledFonts();
    const { typography, terminal } = useConfigStore.getState().config.theme;
    expect(terminal.fontFamily).toBe(typography.terminal.fontFamily);
    expect(terminal.fontFamily.startsWith("'Symbols Nerd Font Mono Bundled'")).toBe(true);
    expect(typography.shell.fontFamily.startsWith("'Serious Shanns Bundled'")).toBe(true);
    expect(typography.shell.googleFont).toBe('');
  });
});
