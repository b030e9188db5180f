import { describe, expect, it } from 'vitest';
import { freshDefaultConfig } from '../../config';
import type { TerminalTheme } from '../../config/types';
import { gradientLabelKey, gradientSliderLabel, swatchesOf } from './cards';

const flatStops = { gradientColors: [], gradientStart: '#000000', gradientEnd: '#000000', gradientColorC: '#000000', gradientColorD: '#000000' };

describe('candidate cards', () => {
  it.each([
    ['gradient off', 'flat', { ...flatStops, useGradient: false, gradientColors: ['#111111', '#222222'] }],
    ['one distinct stop', 'flat', { ...flatStops, useGradient: true }],
    ['two stops, slow', 'subtle', { ...flatStops, useGradient: true, gradientEnd: '#222222', gradientSpeed: 4 }],
    ['two stops, speed 8', 'noticeable', { ...flatStops, useGradient: true, gradientEnd: '#222222', gradientSpeed: 8 }],
    ['three stops', 'noticeable', { ...flatStops, useGradient: true, gradientColors: ['#000000', '#222222', '#333333'], gradientSpeed: 0 }],
    ['animated', 'wild', { ...flatStops, useGradient: true, gradientEnd: '#222222', gradientAnimation: true }],
    ['four stops', 'wild', { ...flatStops, useGradient: true, gradientColors: ['#111111', '#222222', '#333333', '#444444'] }],
  ])('%s → %s', (_name, label, terminal) => {
    expect(gradientLabelKey(terminal as Partial<TerminalTheme>)).toBe(label);
  });

  it('swatches show the gradient, then foreground, red, green, blue and the accent', () => {
    const config = freshDefaultConfig();
    Object.assign(config.theme.terminal, { ...flatStops, useGradient: true, gradientAngle: 45, gradientEnd: '#222222' });
    const [background, ...rest] = swatchesOf(config);
    expect(background).toBe('linear-gradient(45deg, #000000, #222222)');
    expect(rest).toHaveLength(5);
  });

  it.each([
    [0, '0 (off)'],
    [25, '25 (subtle)'],
    [26, '26 (noticeable)'],
    [65, '65 (noticeable)'],
    [66, '66 (wild)'],
  ])('gradient intensity %i reads %s', (n, label) => {
    const t = (key: string, values?: Record<string, unknown>) =>
      ({ gradientOff: '0 (off)', gradientSubtle: `${values?.n} (subtle)`, gradientNoticeable: `${values?.n} (noticeable)`, gradientWild: `${values?.n} (wild)` })[
        key.split('.').pop()!
      ]!;
    expect(gradientSliderLabel(n, t)).toBe(label);
  });
});
