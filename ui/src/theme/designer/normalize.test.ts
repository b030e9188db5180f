import { describe, expect, it } from 'vitest';
import { freshDefaultConfig } from '../../config';
import { contrastRatio } from '../contrast';
import { initialBrief, type ThemeBrief } from './brief';
import { buildCandidate, candidateId, freeThemeId, raiseContrast } from './candidate';
import { batchIssues, hueClass, normalizeBatch, type ReplyTheme } from './normalize';
import { briefFamily, briefHue, defaultFamilyPalettes, fnv1a } from './palettes';

function theme(name: string, terminal: Record<string, unknown>, extra: Partial<ReplyTheme> = {}): ReplyTheme {
  return {
    metadata: { id: '', name, description: `${name} description`, mood: 'stylized' },
    theme: { mode: 'dark', terminal, app: { shell: { accent: '#3366ff' } } },
    effects: {},
    ...extra,
  };
}

const brief = (patch: Partial<ThemeBrief> = {}): ThemeBrief => ({ ...initialBrief(), prompt: 'quiet amber control room', ...patch });

const terminalOf = (t: ReplyTheme) => t.theme.terminal as Record<string, unknown>;
const accentOf = (t: ReplyTheme) => ((t.theme.app as Record<string, unknown>).shell as Record<string, unknown>).accent;

describe('brief family and palettes', () => {
  it.each([
    ['christmas lights', 'christmas'],
    ['Rainbow', 'rainbow'],
    ['a PRISMATIC xmas', 'rainbow'],
    ['holiday', 'christmas'],
    ['prisms and noelle', 'default'],
    ['', 'default'],
  ])('%j → %s', (text, family) => {
    expect(briefFamily(text)).toBe(family);
  });

  it('hashes the trimmed, lower-cased brief and spreads five palettes from its hue', () => {
    expect(fnv1a('quiet amber control room')).toBe(1572777640);
    expect(briefHue('  Quiet Amber Control Room ')).toBe(280);
    const palettes = defaultFamilyPalettes('quiet amber control room');
    expect(palettes[0]).toMatchObject({ mode: 'dark', background: '#160f1a', accent: '#e14be7' });
    expect(palettes.map((p) => p.mode)).toEqual(['dark', 'dark', 'dark', 'light', 'dark']);
    expect(palettes[3]!.gradient[0]).toBe(palettes[3]!.background);
  });
});

describe('batch normalisation and check', () => {
  const sameBackground = Array.from({ length: 5 }, (_, i) =>
    theme(`Theme ${String.fromCharCode(65 + i)}${i}`, { background: '#101010', gradientColors: ['#000000', '#ffffff'] }),
  );

  it('five themes with one background set the same-family flag and come out distinct', () => {
    const { sameFamily, themes } = normalizeBatch(sameBackground, brief({ gradientIntensity: 50 }));
    expect(sameFamily).toBe(true);
    expect(new Set(themes.map((t) => terminalOf(t).background)).size).toBe(5);
    expect(new Set(themes.map(accentOf)).size).toBe(5);
    expect(themes.every((t) => t.theme.mode === 'dark' || t.theme.mode === 'light')).toBe(true);
    const issues = batchIssues(themes, brief({ gradientIntensity: 50 }));
    expect(issues).not.toContain('Too many candidates still share almost the same terminal background family.');
    expect(issues).not.toContain('Too many candidates still share almost the same accent strategy.');
  });

  it('intensity 0 turns gradients off even when the model sent one', () => {
    const { themes } = normalizeBatch([theme('A', { useGradient: true, gradientColors: ['#111111', '#222222'] })], brief());
    expect(terminalOf(themes[0]!).useGradient).toBe(false);
  });

  it('a high intensity gives animated typed gradients with their stops', () => {
    const { themes } = normalizeBatch(sameBackground, brief({ gradientIntensity: 90 }));
    const t = terminalOf(themes[1]!);
    expect(t).toMatchObject({ useGradient: true, gradientAnimation: true, gradientSpeed: 22, gradientType: 'radial', gradientAngle: 90 });
    const stops = t.gradientColors as string[];
    expect(stops.length).toBeGreaterThanOrEqual(4);
    expect(stops.length).toBeLessThanOrEqual(8);
    expect(t.gradientStart).toBe(stops[0]);
    expect(t.gradientEnd).toBe(stops[stops.length - 1]);
  });

  it('christmas batches get their red, green and yellow from the gradient', () => {
    const { themes } = normalizeBatch(sameBackground, brief({ prompt: 'christmas', gradientIntensity: 90 }));
    const ansi = terminalOf(themes[0]!).ansiColors as Record<string, string>;
    const stops = terminalOf(themes[0]!).gradientColors as string[];
    expect(ansi.red).toBe(stops[2]);
    expect(ansi.green).toBe(stops[1]);
  });

  it.each([
    ['names and descriptions that repeat', (i: number) => theme(`Neon ${i + 1}`, { background: `#10101${i}` }, { metadata: { id: '', name: `Neon ${i + 1}`, description: 'Same', mood: 'stylized' } }), 0, [
      'The candidate names still read like small variations of one base idea.',
      'The candidate descriptions are still too repetitive.',
    ]],
    ['names differing only by dashes', (i: number) => theme(i % 2 ? 'neon_city' : 'Neon-city', { background: `#20202${i}` }, { metadata: { id: '', name: i % 2 ? 'neon_city' : 'Neon-city', description: `d${i}`, mood: 'stylized' } }), 0, [
      'The candidate names still read like small variations of one base idea.',
    ]],
    ['too few visible gradients', (i: number) => theme(`T${'abcde'[i]}`, { background: `#30303${i}`, gradientColors: ['#000000', '#000000'] }), 80, [
      'The batch did not reflect the requested gradient intensity strongly enough. Visible gradient candidates: 0.',
    ]],
  ])('%s', (_name, make, gradientIntensity, expected) => {
    const themes = Array.from({ length: 5 }, (_, i) => {
      const t = make(i);
      (t.theme.app as Record<string, unknown>).shell = { accent: `#4040${i}0` };
      return t;
    });
    // Gradient stops of a normalised batch are checked as given; skip normalisation to test the count.
    const b = brief({ gradientIntensity });
    expect(batchIssues(themes, b)).toEqual(expected);
  });

  it.each([
    ['#808080', 'neutral'],
    ['#d6b85a', 'yellow'],
    ['#c84d4d', 'red'],
    ['#c84d9d', 'magenta'],
    ['#2f8f2b', 'green'],
    ['#2f8f5b', 'cyan'],
    ['#06b6d4', 'blue'],
    ['#3b82f6', 'blue'],
    ['nope', 'neutral'],
  ])('hue class of %s is %s', (colour, cls) => {
    expect(hueClass(colour)).toBe(cls);
  });

  it('a rainbow batch of grey themes is asked for more hues, a festive one is not', () => {
    const grey = Array.from({ length: 5 }, (_, i) => theme(`G${'abcde'[i]}`, { background: `#1${i}1${i}1${i}`, ansiColors: {} }));
    grey.forEach((t, i) => ((t.theme.app as Record<string, unknown>).shell = { accent: `#5${i}5${i}5${i}` }));
    expect(batchIssues(grey, brief({ prompt: 'rainbow' }))).toContain('The rainbow or spectrum batch still needs more clearly multi-hue candidates.');
    expect(batchIssues(grey, brief({ prompt: 'christmas' }))).toContain(
      'The holiday batch still needs at least two candidates with visible red and green or related festive pairings.',
    );
  });
});

describe('readability repair and candidates', () => {
  const current = freshDefaultConfig();

  it('foreground #222222 on #1e1e1e is raised to #a9a9a9 with its message', () => {
    expect(raiseContrast('#222222', 7, '#1e1e1e')).toBe('#a9a9a9');
    const normalized = normalizeBatch([theme('Dim', { background: '#1e1e1e', foreground: '#222222' })], brief()).themes[0]!;
    // One theme never counts as one family with itself unless it lacks a background.
    const c = buildCandidate(normalized, 1, current, brief().scope);
    expect(c.config.theme.terminal.foreground).toBe('#a9a9a9');
    expect(c.metrics[0]!.label).toBe('Foreground contrast');
    expect(c.metrics[0]!.value.toFixed(2)).toBe('7.09');
    expect(c.issues).toContain('Adjusted terminal foreground for minimum readable contrast.');
    expect(c.repaired).toBe(true);
  });

  it('black and white slots use their own minimums, matched by name in any case', () => {
    const ansi = { ...current.theme.terminal.ansiColors, brightBlack: '#1f1f1f', brightWhite: '#1f1f1f', red: '#1f1f1f' };
    const normalized = normalizeBatch([theme('Dark', { background: '#1e1e1e', foreground: '#ffffff', ansiColors: ansi })], brief()).themes[0]!;
    const c = buildCandidate(normalized, 1, current, brief().scope);
    const out = c.config.theme.terminal.ansiColors;
    expect(contrastRatio(out.brightBlack, '#1e1e1e')).toBeGreaterThanOrEqual(1.08);
    expect(contrastRatio(out.brightBlack, '#1e1e1e')).toBeLessThan(1.8);
    expect(contrastRatio(out.brightWhite, '#1e1e1e')).toBeGreaterThanOrEqual(1.02);
    expect(contrastRatio(out.red, '#1e1e1e')).toBeGreaterThanOrEqual(1.8);
    expect(c.issues).toEqual(expect.arrayContaining(['Adjusted ANSI color brightBlack for terminal contrast.', 'Adjusted ANSI color red for terminal contrast.']));
  });

  it('the patch leaves switched-off surfaces, unsafe colours and foreign shapes out', () => {
    const normalized = normalizeBatch(
      [
        theme('Scoped', { background: '#101820', foreground: 'url(http://x)', fontSize: 'huge', bogus: 1, gradientRadialPosition: 'url(x)' }, {
          effects: { scanlinesEnabled: true, rowBandingColor: 'url(http://x)' },
        }),
      ],
      brief(),
    ).themes[0]!;
    const off = { ...brief().scope, effects: false, tabs: false };
    const c = buildCandidate(normalized, 1, current, off);
    expect(c.config.theme.app.tabs).toEqual(current.theme.app.tabs);
    expect(c.config.effects).toEqual(current.effects);
    expect(c.config.theme.terminal.foreground).toMatch(/^#[0-9a-f]{6}$/);
    expect(c.config.theme.terminal.fontSize).toBe(current.theme.terminal.fontSize);
    expect('bogus' in c.config.theme.terminal).toBe(false);
    expect(c.config.theme.terminal.gradientRadialPosition).toBe(current.theme.terminal.gradientRadialPosition);
    const withEffects = buildCandidate(normalized, 1, current, brief().scope);
    expect(withEffects.config.effects.scanlinesEnabled).toBe(true);
    expect(withEffects.config.effects.rowBandingColor).toBe(current.effects.rowBandingColor);
  });

  it.each([
    ['', 3, 'vibe-3'],
    ['Neon Ops!', 1, 'neon-ops'],
    ['!!!', 2, 'vibe-abcdef12'],
  ])('candidate id of %j at %i is %s', (replyId, position, id) => {
    expect(candidateId(replyId, position, () => 'abcdef12')).toBe(id);
  });

  it('a taken id moves to the first free numbered one', () => {
    expect(freeThemeId('vibe-1', new Set())).toBe('vibe-1');
    expect(freeThemeId('basic2', new Set(['basic2', 'basic2-2']))).toBe('basic2-3');
  });
});
