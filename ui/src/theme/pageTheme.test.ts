import { afterEach, describe, expect, it, vi } from 'vitest';
import { freshDefaultConfig } from '../config/defaults';
import { webFontStylesheetUrl } from '../config/serviceHosts';
import type { AppConfig, TerminalTheme } from '../config/types';
import { setFontPageForTests, loadBundledFamily, type FontPage } from '../fonts/loading';
import { applyThemeWithScope, fullThemeApplyScope, type ThemeApplyActions } from './applyScope';
import {
  applyThemeVariables,
  nativeControlScheme,
  applyWorkspaceGradient,
  isSafeColour,
  loadConfiguredFonts,
  resetConfiguredFontsForTests,
  themeVariables,
  workspaceGradientCss,
} from './pageTheme';

function config(mutate: (c: AppConfig) => void = () => undefined): AppConfig {
  const c = freshDefaultConfig();
  mutate(c);
  return c;
}

afterEach(() => {
  resetConfiguredFontsForTests();
  setFontPageForTests(undefined);
  document.head.innerHTML = '';
});

describe('theme custom properties', () => {
  it('maps the chrome, sizes and zone fonts onto the properties', () => {
    const vars = themeVariables(
      config((c) => {
        c.theme.app.layout.gapScale = 1.5;
        c.theme.app.tabs.height = 30;
        c.theme.typography.statusBar.fontWeight = 600;
        c.theme.typography.statusBar.letterSpacing = 0.5;
      }),
    );
    expect(vars).toMatchObject({
      '--app-bg': '#1e1e1e',
      '--panel-gap': '12px',
      '--tab-height': '30px',
      '--font-status-weight': '600',
      '--font-status-spacing': '0.5px',
      '--font-status-transform': 'none',
      '--shadow-color': 'rgba(0, 0, 0, 0.3)',
    });
    const root = document.createElement('div');
    applyThemeVariables(config(), root);
    expect(root.style.getPropertyValue('--font-terminal')).toContain('Recursive Mono Csl St Bundled');
  });

  it.each([
    ['#1e1e1e', 'dark'],
    ['#fff', 'light'],
    ['#f4f4f4cc', 'light'],
    ['rgb(12, 20, 30)', 'dark'],
    ['rgba(250, 250, 250, 0.9)', 'light'],
    ['hsl(0 0% 10%)', ''],
    [undefined, ''],
  ])('the native parts of controls under a %j window are %j', (background, scheme) => {
    expect(nativeControlScheme(background)).toBe(scheme);
    const root = document.createElement('div');
    applyThemeVariables(config((c) => void (c.theme.app.shell.background = background as string)), root);
    expect(root.style.colorScheme).toBe(scheme);
  });

  it.each([
    ['url(http://127.0.0.1:9/b)', false],
    ['#0f131b', true],
    ['rgba(69, 183, 209, 0.45)', true],
    ['red; background: url(x)', false],
    ['', false],
  ])('colour %j is safe: %s', (value, safe) => {
    expect(isSafeColour(value)).toBe(safe);
  });

  it('never writes a colour that is not a plain CSS colour', () => {
    const vars = themeVariables(config((c) => void (c.theme.app.shell.background = 'url(http://127.0.0.1:9/b)')));
    expect(vars['--app-bg']).toBeUndefined();
    expect(Object.values(vars).some((v) => v.includes('url('))).toBe(false);
  });

  it('leaves unsafe colours out of a theme apply and applies the rest', () => {
    const calls: Record<string, unknown[]> = {};
    const record = (name: string) => (patch: unknown) => void (calls[name] = [...(calls[name] ?? []), patch]);
    const actions = Object.fromEntries(
      ['updateTheme', 'updateTerminalTheme', 'updateTerminalFontSettings', 'updateEffects', 'updatePresetState'].map((n) => [n, record(n)]),
    ) as unknown as ThemeApplyActions;
    const base = freshDefaultConfig();
    applyThemeWithScope(
      {
        app: { ...base.theme.app, shell: { ...base.theme.app.shell, background: 'url(http://127.0.0.1:9/b)' } },
        terminal: { ...base.theme.terminal, background: 'image-set("x.png" 1x)', gradientColors: ['#000000', 'url(y)', '#ffffff'] },
        effects: { ...base.effects, rowBandingColor: 'url(z)' },
        activeBundlePresetId: null,
        activeCustomThemeId: 'x',
      },
      fullThemeApplyScope(),
      actions,
      false,
    );
    const text = JSON.stringify(calls);
    expect(text).not.toContain('url(');
    expect(text).not.toContain('image-set');
    expect(text).toContain('"textMain":"#cccccc"');
    expect(text).toContain('"gradientColors":["#000000","#ffffff"]');
  });
});

describe('workspace gradient', () => {
  const terminal = (patch: Partial<TerminalTheme>): TerminalTheme => ({ ...freshDefaultConfig().theme.terminal, ...patch });

  it.each([
    ['linear', {}, 'linear-gradient(135deg, #1a1a2e, #16213e, #8a2be2, #ff1493)'],
    ['one listed colour falls back to the four named ones', { gradientColors: ['#123456'] }, 'linear-gradient(135deg, #1a1a2e, #16213e, #8a2be2, #ff1493)'],
    ['radial', { gradientType: 'radial', gradientColors: ['#000000', '#111111'], gradientRadialShape: 'ellipse', gradientRadialPosition: 'bottom' }, 'radial-gradient(ellipse at bottom, #000000, #111111)'],
    ['conic', { gradientType: 'conic', gradientColors: ['#000000', '#111111'], gradientAngle: 90 }, 'conic-gradient(from 90deg at center, #000000, #111111)'],
    ['repeating-linear', { gradientType: 'repeating-linear', gradientColors: ['#000000', '#111111', '#222222'] }, 'repeating-linear-gradient(135deg, #000000 0.0%, #111111 15.0%, #222222 30.0%)'],
    ['repeating-conic', { gradientType: 'repeating-conic', gradientColors: ['#000000', '#111111', '#222222'] }, 'repeating-conic-gradient(from 135deg at center, #000000 0deg, #111111 40deg, #222222 80deg, #000000 120deg)'],
  ] as const)('%s', (_label, patch, css) => {
    expect(workspaceGradientCss(terminal(patch as Partial<TerminalTheme>))).toBe(css);
  });

  it('animates, stops animating and falls back to the plain background', () => {
    const element = document.createElement('div');
    applyWorkspaceGradient(element, terminal({ useGradient: true, gradientAnimation: true, gradientSpeed: 7 }));
    expect([element.style.backgroundSize, element.style.animation, element.className]).toEqual(['400% 400%', 'psychedelicGradient 7s ease infinite', 'psychedelic-mode']);
    applyWorkspaceGradient(element, terminal({ useGradient: true, gradientAnimation: false }));
    expect([element.style.backgroundSize, element.className]).toEqual(['100% 100%', '']);
    applyWorkspaceGradient(element, terminal({ useGradient: false, background: '#101010' }));
    expect(element.style.backgroundColor).toBe('rgb(16, 16, 16)');
  });
});

describe('configured fonts', () => {
  const withWebFonts = (enabled: boolean) =>
    config((c) => {
      c.features.googleFontsEnabled = enabled;
      c.theme.typography.shell.googleFont = 'Noto Sans';
      c.theme.typography.tabs.googleFont = 'Noto Sans';
      c.theme.typography.settings.googleFont = 'Playfair Display';
      c.theme.typography.assistant.googleFont = 'Rock & Roll+1';
    });
  const links = () => [...document.head.querySelectorAll('link')].map((l) => [l.id, l.href]);
  const loadFamily = () => Promise.resolve(true);

  it('links no web font while they are off, even for zones that name one', () => {
    loadConfiguredFonts(withWebFonts(false), { loadFamily });
    expect(links()).toEqual([]);
  });

  it('links each web font once, its name encoded in the address', () => {
    loadConfiguredFonts(withWebFonts(true), { loadFamily });
    loadConfiguredFonts(withWebFonts(true), { loadFamily });
    expect(links()).toEqual([
      ['google-font-link-noto+sans', webFontStylesheetUrl('Noto Sans')],
      ['google-font-link-playfair+display', webFontStylesheetUrl('Playfair Display')],
      ['google-font-link-rock+&+roll+1', webFontStylesheetUrl('Rock & Roll+1')],
    ]);
    expect(webFontStylesheetUrl('Rock & Roll+1')).toBe(
      'https://fonts.googleapis.com/css2?family=Rock+%26+Roll%2B1:wght@100;200;300;400;500;600;700;800;900&display=swap',
    );
  });

  it('asks for each family and weight once, and again after a failure', async () => {
    const loads = vi.fn().mockResolvedValueOnce(false).mockResolvedValue(true);
    const c = config();
    loadConfiguredFonts(c, { loadFamily: loads });
    const first = loads.mock.calls.length;
    // Seven zones, two stacks and weights among them.
    expect(new Set(loads.mock.calls.map(([f, w]) => `${f}::${w}`)).size).toBe(first);
    await Promise.resolve();
    await Promise.resolve();
    loadConfiguredFonts(c, { loadFamily: loads });
    expect(loads.mock.calls.length).toBe(first + 1);
    loadConfiguredFonts(c, { loadFamily: loads });
    expect(loads.mock.calls.length).toBe(first + 1);
  });
});

describe('built-in font faces', () => {
  function fakePage(failing: (family: string) => boolean): FontPage & { created: string[]; inSet: Set<unknown> } {
    const created: string[] = [];
    const inSet = new Set<unknown>();
    return {
      created,
      inSet,
      fonts: {
        add: vi.fn((face: unknown) => inSet.add(face)),
        delete: vi.fn((face: unknown) => inSet.delete(face)),
        load: vi.fn().mockResolvedValue([]),
        ready: Promise.resolve(),
      } as unknown as FontPage['fonts'],
      createFace: (family, source, descriptors) => {
        created.push(`${family}|${source}|${descriptors.weight}|${descriptors.style}|${descriptors.display}`);
        const face = {
          // In the set before it loads: the page draws the stack's next font meanwhile.
          load: () => {
            expect(inSet.has(face)).toBe(true);
            return failing(family) ? Promise.reject(new Error('NetworkError')) : Promise.resolve({} as FontFace);
          },
        };
        return face;
      },
    };
  }

  it('loads each face of a family once, from its file and format', async () => {
    const page = fakePage(() => false);
    setFontPageForTests(page);
    await Promise.all([loadBundledFamily('Roboto Bundled'), loadBundledFamily('Roboto Bundled')]);
    await expect(loadBundledFamily('Roboto Bundled')).resolves.toBe(true);
    expect(page.created).toHaveLength(5);
    expect(page.created).toContain('Roboto Bundled|url(/fonts/Roboto-LightItalic.ttf) format("truetype")|300|italic|swap');
    expect(page.inSet.size).toBe(5);
    await loadBundledFamily('Commit Mono Bundled');
    expect(page.created.at(-1)).toBe('Commit Mono Bundled|url(/fonts/CommitMono-200-Regular.otf) format("opentype")|400|normal|swap');
  });

  it('never tries a family again once none of its faces loaded', async () => {
    const page = fakePage((family) => family === 'Fira Code Bundled');
    setFontPageForTests(page);
    await expect(loadBundledFamily('Fira Code Bundled')).resolves.toBe(false);
    await expect(loadBundledFamily('Fira Code Bundled')).resolves.toBe(false);
    expect(page.created.filter((c) => c.startsWith('Fira Code'))).toHaveLength(1);
    // A face that failed is out of the page's set again.
    expect(page.inSet.size).toBe(0);
    await expect(loadBundledFamily('No Such Bundled')).resolves.toBe(false);
  });

  it('does nothing outside a page with fonts', async () => {
    setFontPageForTests(null);
    await expect(loadBundledFamily('Roboto Bundled')).resolves.toBe(false);
  });
});
