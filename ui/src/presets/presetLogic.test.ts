import { describe, expect, it } from 'vitest';
import {
  autoHideDelay,
  bottomPanelSize,
  draftFromPreset,
  draggedDockWidth,
  draggedSecretDockHeight,
  logoScale,
  logoZoomSteps,
  presetFromDraft,
  presetRunEvent,
  presetTooltip,
  restingOpacity,
  typedText,
  withPresetSaved,
  withoutPreset,
} from './presetLogic';

describe('the Enter rule', () => {
  it.each([
    // command, sendEnter, typed, tooltip
    ['make\n', undefined, 'make\r', 'make [Enter]'],
    ['make', undefined, 'make', 'make'],
    ['make\r\n\n', undefined, 'make\r', 'make [Enter]'],
    ['ls\n', false, 'ls', 'ls'],
    ['ls', true, 'ls\r', 'ls [Enter]'],
    ['echo a\nb', undefined, 'echo a\nb', 'echo a\nb'],
  ] as const)('%j with sendEnter %s types %j', (command, sendEnter, typed, tooltip) => {
    const preset = { label: 'x', command, ...(sendEnter === undefined ? {} : { sendEnter }) };
    expect(typedText(preset)).toBe(typed);
    expect(presetTooltip(preset)).toBe(tooltip);
  });

  it('editing shows the effective command and choice; a new preset starts with Enter on', () => {
    expect(draftFromPreset({ label: 'Build', command: 'make\n' })).toEqual({ label: 'Build', command: 'make', sendEnter: true });
    expect(draftFromPreset({ label: 'L', command: 'ls\n', sendEnter: false })).toEqual({ label: 'L', command: 'ls', sendEnter: false });
  });
});

describe('saving from the dialog', () => {
  it.each([
    [{ label: ' Prod ', command: ' ssh prod \r\n', sendEnter: true }, { label: 'Prod', command: 'ssh prod', sendEnter: true }],
    [{ label: 'A', command: '  \r\n', sendEnter: true }, null],
    [{ label: '   ', command: 'ls', sendEnter: false }, null],
  ])('%j saves %j', (draft, saved) => {
    expect(presetFromDraft(draft)).toEqual(saved);
  });

  it('appends, replaces at the index, and deletes at the index', () => {
    const a = { label: 'a', command: 'a' };
    const b = { label: 'b', command: 'b' };
    const c = { label: 'c', command: 'c', sendEnter: false };
    expect(withPresetSaved([a, b], null, c)).toEqual([a, b, c]);
    expect(withPresetSaved([a, b], 0, c)).toEqual([c, b]);
    expect(withPresetSaved([a], 5, c)).toEqual([a, c]);
    expect(withoutPreset([a, b, c], 1)).toEqual([a, c]);
  });

  it('names the usage event after the bar', () => {
    expect(presetRunEvent('top')).toEqual({ name: 'preset_run', props: { surface: 'top', presetKind: 'shell' } });
    expect(presetRunEvent('bottom')).toEqual({ name: 'preset_run', props: { surface: 'bottom', presetKind: 'shell' } });
    expect(presetRunEvent('left')).toEqual({ name: 'ssh_preset_run', props: { surface: 'left', presetKind: 'ssh' } });
  });
});

describe('dock and panel limits', () => {
  it('drags the width within 124..360 and the vault height within 160..420 (upwards is taller)', () => {
    expect([draggedDockWidth(176, 50), draggedDockWidth(176, 500), draggedDockWidth(176, -500)]).toEqual([226, 360, 124]);
    expect([draggedDockWidth(500, 0), draggedDockWidth('abc', 10)]).toEqual([360, 134]);
    expect([draggedSecretDockHeight(240, -40), draggedSecretDockHeight(240, 200), draggedSecretDockHeight(240, -999)]).toEqual([280, 160, 420]);
  });

  it('steps the logo between -3 and 12 steps of 0.18', () => {
    let steps = 0;
    for (let i = 0; i < 20; i++) steps = logoZoomSteps(steps, 1);
    expect(steps).toBe(12);
    expect(logoScale(steps)).toBeCloseTo(3.16);
    for (let i = 0; i < 20; i++) steps = logoZoomSteps(steps, -1);
    expect(steps).toBe(-3);
    expect(logoScale(steps)).toBeCloseTo(0.46);
  });

  it('waits at least 250 ms and rests at an opacity within 0.2..1; panels take 12..45 percent', () => {
    expect([autoHideDelay(4000), autoHideDelay(10), autoHideDelay('x')]).toEqual([4000, 250, 250]);
    expect([restingOpacity(0.35), restingOpacity(0), restingOpacity(3), restingOpacity(null)]).toEqual([0.35, 0.2, 1, 0.35]);
    expect([bottomPanelSize(30), bottomPanelSize(5), bottomPanelSize(80), bottomPanelSize('x')]).toEqual([30, 12, 45, 12]);
  });
});
