import { describe, expect, it } from 'vitest';
import { defaultConfig } from '../config/defaults';
import { HOUSE_THEMES, findHouseTheme } from '../config/themes/houseThemes';
import type { AppChromeTheme } from '../config/types';
import { contrastRatio } from './contrast';
import { atLeast, controlColourVariables, dimmed, inactiveColourVariables } from './readableColours';

const looks: Array<[string, AppChromeTheme]> = [
  ['the default look', defaultConfig.theme.app],
  ['basic2', findHouseTheme('basic2')!.theme.app],
  ['neon-inverse', findHouseTheme('neon-inverse')!.theme.app],
];

describe('atLeast and dimmed', () => {
  it.each([
    ['a colour already far enough stays', '#cccccc', 4.5, ['#1e1e1e'], '#cccccc'],
    ['"#rgb" counts as hex', '#ccc', 4.5, ['#1e1e1e'], '#cccccc'],
  ])('%s', (_what, colour, minimum, backgrounds, expected) => {
    expect(atLeast(colour, minimum, backgrounds)).toBe(expected);
  });

  it.each([
    ['a dim grey on dark grey', '#3c3c3c', 3, ['#252526']],
    ['a light border on a light page', '#a5dde9', 3, ['#d2eef4']],
    ['a dim text against two backgrounds', '#858585', 4.5, ['#3c3c3c', '#252526']],
  ])('%s is moved just far enough', (_what, colour, minimum, backgrounds) => {
    const raised = atLeast(colour, minimum, backgrounds)!;
    const worst = Math.min(...backgrounds.map((background) => contrastRatio(raised, background)));
    expect(worst).toBeGreaterThanOrEqual(minimum);
    expect(worst).toBeLessThan(minimum + 0.2);
  });

  it('dims halfway where the ratio allows, and stops at it where it does not', () => {
    expect(dimmed('#ffffff', '#000000', 0.5, 4.5, ['#000000'])).toBe('#808080');
    const light = dimmed('#000000', '#ffffff', 0.5, 4.5, ['#ffffff'])!;
    expect(contrastRatio(light, '#ffffff')).toBeGreaterThanOrEqual(4.5);
    expect(contrastRatio(light, '#ffffff')).toBeLessThan(4.7);
  });

  it.each([['rgba(0, 0, 0, 0.3)'], ['red'], [undefined]])('gives nothing for %s', (colour) => {
    expect(atLeast(colour, 3, ['#000000'])).toBeNull();
    expect(atLeast('#ffffff', 3, [colour])).toBeNull();
    expect(dimmed('#ffffff', colour, 0.5, 3, ['#000000'])).toBeNull();
  });
});

describe('the controls\' colours of a theme', () => {
  it.each(looks)('in %s, check box outlines reach 3:1 on the pages and placeholders 5:1 on the fields', (_look, app) => {
    const vars = controlColourVariables(app);
    for (const page of [app.settings.background, app.shell.background, app.tabs.idleBackground]) {
      expect(contrastRatio(vars['--hm-check-border']!, page)).toBeGreaterThanOrEqual(3);
    }
    expect(contrastRatio(vars['--hm-placeholder']!, app.controls.inputBackground)).toBeGreaterThanOrEqual(5);
  });

  it.each(looks)('in %s, an inactive group is dimmed but its texts and outlines stay readable', (_look, app) => {
    for (const opacity of [0.5, 0.4]) {
      const vars = inactiveColourVariables(app, opacity)!;
      const page = app.settings.background;
      expect(contrastRatio(vars['--hm-inactive-text']!, page)).toBeGreaterThanOrEqual(5);
      expect(contrastRatio(vars['--hm-inactive-text']!, page)).toBeLessThan(contrastRatio(app.shell.textMain, page));
      expect(contrastRatio(vars['--hm-inactive-field-text']!, app.controls.inputBackground)).toBeGreaterThanOrEqual(5);
      expect(contrastRatio(vars['--hm-inactive-check-border']!, page)).toBeGreaterThanOrEqual(3);
      expect(contrastRatio(vars['--hm-inactive-accent']!, page)).toBeGreaterThanOrEqual(3);
      expect(vars['--hm-inactive-opacity']).toBe(String(opacity));
    }
  });

  it.each([
    ...looks,
    // A theme that gives AI Help a red window under the shell's light text: the texts turn dark.
    ['a red AI Help window', { ...defaultConfig.theme.app, assistant: { ...defaultConfig.theme.app.assistant, background: '#ff0000', headerBackground: '#ff3030' } }],
  ] as Array<[string, AppChromeTheme]>)('in %s, the AI Help window\'s texts and outlines are readable on its own colours', (_look, app) => {
    const vars = controlColourVariables(app);
    const { background, headerBackground, buttonBackground, buttonHover, widthAccent } = app.assistant;
    for (const ground of [background, headerBackground]) {
      for (const name of ['--assistant-text', '--assistant-text-dim', '--assistant-error', '--assistant-status']) {
        expect(contrastRatio(vars[name]!, ground), name).toBeGreaterThanOrEqual(4.5);
      }
      expect(contrastRatio(vars['--assistant-check-border']!, ground)).toBeGreaterThanOrEqual(3);
    }
    for (const ground of [buttonBackground, buttonHover]) expect(contrastRatio(vars['--assistant-button-text']!, ground)).toBeGreaterThanOrEqual(4.5);
    expect(contrastRatio(vars['--assistant-accent-text']!, widthAccent)).toBeGreaterThanOrEqual(4.5);
  });

  it('every house theme gets them', () => {
    for (const doc of HOUSE_THEMES) {
      expect(Object.keys(controlColourVariables(doc.theme.app)), doc.metadata.id).toEqual([
        '--hm-check-border', '--hm-placeholder', '--assistant-text', '--assistant-text-dim', '--assistant-button-text',
        '--assistant-accent-text', '--assistant-check-border', '--assistant-error', '--assistant-status',
      ]);
      expect(inactiveColourVariables(doc.theme.app, 0.5), doc.metadata.id).not.toBeNull();
    }
  });
});
