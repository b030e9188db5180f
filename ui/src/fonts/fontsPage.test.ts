import { afterEach, describe, expect, it, vi } from 'vitest';
import { freshDefaultConfig } from '../config/defaults';
import { DEFAULT_FONT_STACKS } from '../config/fonts/catalogue';
import {
  copyZoneFontAcross,
  readFontSize,
  readFontWeight,
  snapTerminalWeight,
  terminalFontChoice,
  terminalFontOptions,
  terminalWeightChoices,
  zoneFontChoice,
  zoneFontOptions,
} from './fontsPage';
import { detectDistinctWeights, randomBundledFonts, setFontPageForTests, waitForFontStack, type FontPage } from './loading';

const t = (key: string, options?: Record<string, unknown>) =>
  ({
    'settings.fonts.systemDefault': '(System Default)',
    'settings.fonts.defaultMono': '(Default Mono)',
    'settings.fonts.bundledSuffix': ' (bundled)',
    'settings.fonts.systemSuffix': ' (system)',
    'settings.fonts.localSuffix': ' (local)',
    'settings.fonts.detectedSuffix': ' (detected)',
  })[key] ?? `${key}${options ? JSON.stringify(options) : ''}`;

afterEach(() => setFontPageForTests(undefined));

describe('font selectors', () => {
  it('offer the built-in fonts only while web fonts are off, labelled by where they come from', () => {
    const off = zoneFontOptions(false, t);
    expect(off[0]).toEqual({ value: '', label: '(System Default)' });
    expect(off.slice(1).every((o) => o.label.endsWith(' (bundled)'))).toBe(true);
    const on = zoneFontOptions(true, t);
    expect(on.find((o) => o.value === 'Comic Sans MS')?.label).toBe('Comic Sans MS (system)');
    expect(on.find((o) => o.value === 'Inter')?.label).toBe('Inter');
    expect(terminalFontOptions(false, t).map((o) => o.value)).not.toContain('Roboto Bundled');
    expect(terminalFontOptions(true, t).find((o) => o.value === 'VT323')?.label).toBe('VT323');
  });

  it('write the stack and web-font name of a choice; "(System Default)" writes the ui stack and keeps the size', () => {
    expect(zoneFontChoice('Inter')).toEqual({ fontFamily: "'Inter', 'Segoe UI', Tahoma, Geneva, Verdana, sans-serif", googleFont: 'Inter' });
    expect(zoneFontChoice('Roboto Bundled').googleFont).toBe('');
    const tabs = { ...freshDefaultConfig().theme.typography.tabs, fontSize: 17 };
    expect({ ...tabs, ...zoneFontChoice('') }).toMatchObject({ fontFamily: DEFAULT_FONT_STACKS.ui, googleFont: '', fontSize: 17 });
  });

  it.each([
    [500, 'Jet Brains Mono Bundled', 400],
    [150, 'Jet Brains Mono Bundled', 100],
    [350, 'Fira Code Bundled', 400],
    [350, '', 350],
  ])('terminal weight %i on %j becomes %i', (weight, name, expected) => {
    expect(terminalFontChoice(name, weight).fontWeight).toBe(expected);
  });

  it('offer the file weights, else the nine, marking the detected ones; typed weights snap', () => {
    expect(terminalWeightChoices('Jet Brains Mono Bundled', [100, 400], t).map((o) => o.label)).toEqual(['100 (detected)', '200', '300', '400 (detected)']);
    expect(terminalWeightChoices('Menlo', [], t)).toHaveLength(9);
    expect(snapTerminalWeight('Jet Brains Mono Bundled', '800', 400)).toBe(400);
    expect(snapTerminalWeight('Menlo', 'heavy', 700)).toBe(700);
  });

  it.each([
    ['12', 12], ['40', 32], ['2', 8], ['', 14], ['big', 14],
  ])('size %j reads as %i', (text, size) => {
    expect(readFontSize(text)).toBe(size);
  });

  it('read weights in steps of 100, unreadable as 400', () => {
    expect([readFontWeight('650'), readFontWeight('x'), readFontWeight('1200'), readFontWeight('')]).toEqual([700, 400, 900, 400]);
  });

  it('copy one zone across the six, each keeping its size', () => {
    const typography = freshDefaultConfig().theme.typography;
    typography.assistant = { ...typography.assistant, fontFamily: 'X', googleFont: 'Lora', fontWeight: 600, letterSpacing: 1, textTransform: 'uppercase' };
    const patch = copyZoneFontAcross(typography, 'assistant');
    expect(Object.keys(patch)).toEqual(['shell', 'tabs', 'presetDock', 'settings', 'assistant', 'statusBar']);
    expect(patch.tabs).toEqual({ fontFamily: 'X', googleFont: 'Lora', fontWeight: 600, letterSpacing: 1, textTransform: 'uppercase' });
    expect('fontSize' in patch.tabs!).toBe(false);
  });
});

describe('weights and readiness', () => {
  const page = (): FontPage => ({
    fonts: { add: vi.fn(), delete: vi.fn(), load: vi.fn().mockResolvedValue([]), ready: Promise.resolve() } as unknown as FontPage['fonts'],
    createFace: () => ({ load: () => Promise.resolve({} as FontFace) }),
  });

  it('finds the weights that draw differently, adding 400 when it was a candidate', async () => {
    setFontPageForTests(page());
    const prints: Record<number, string> = { 100: 'a', 200: 'a', 300: 'b', 400: 'b', 500: 'b', 600: 'c', 700: 'c', 800: 'c', 900: 'c' };
    const fingerprint = (font: string) => prints[Number(font.split(' ')[0])]!;
    await expect(detectDistinctWeights("'X'", undefined, fingerprint)).resolves.toEqual([100, 300, 400, 600]);
    await expect(detectDistinctWeights("'X'", [300, 500], () => null)).resolves.toEqual([300, 500]);
    setFontPageForTests(null);
    await expect(detectDistinctWeights("'X'")).resolves.toEqual([]);
  });

  it('waits for a built-in stack by loading its family and asking the page for the weight', async () => {
    const fake = page();
    setFontPageForTests(fake);
    await waitForFontStack("'Jet Brains Mono Bundled', monospace", 300);
    expect(fake.fonts.load).toHaveBeenCalledWith("300 16px 'Jet Brains Mono Bundled', monospace", 'WwMm@#%08IiLl{}[]<>/\\');
    expect(fake.fonts.add).toHaveBeenCalledTimes(4);
  });

  it('picks random built-in fonts of the right kinds with one of their file weights', () => {
    const typography = freshDefaultConfig().theme.typography;
    const picks = randomBundledFonts(typography, () => 0);
    expect(picks.typography.shell!.fontFamily!.startsWith("'Recursive Sans Csl St Bundled'")).toBe(true);
    expect(picks.typography.shell!.fontWeight).toBe(300);
    expect(picks.terminal.fontFamily.startsWith("'Commit Mono Bundled'")).toBe(true);
    expect(picks.terminal).toMatchObject({ googleFont: '', fontWeight: 400 });
    expect(picks.typography.terminal).toEqual(picks.terminal);
  });
});
