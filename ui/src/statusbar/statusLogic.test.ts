import { describe, expect, it } from 'vitest';
import { createAppI18n } from '../i18n/instance';
import { emptyMetrics, type TerminalRuntimeInfo } from '../stores/terminalRegistry';
import { configuredSizeText, gpuIndicatorText, rendererButtonText, tabPositionText, type StatusInput } from './statusLogic';

const i18n = createAppI18n();
const t = (key: string, values?: Record<string, unknown>) => i18n.t(key, values ?? {});

function runtime(patch: Partial<TerminalRuntimeInfo> = {}): TerminalRuntimeInfo {
  return { renderer: 'webgl', webglRequested: true, webLinks: false, metrics: emptyMetrics(), ...patch };
}

const base: StatusInput = {
  gpuAcceleration: true,
  useGradient: false,
  defaultCols: 120,
  defaultRows: 30,
  tabIds: ['a', 'b', 'c'],
  activeTabId: 'b',
  split: false,
  visibleTabCount: 1,
  runtime: null,
};

describe('renderer and indicators', () => {
  it.each([
    ['no mounted pane', { runtime: null }, 'Renderer: inactive', 'WebGL preferred'],
    ['WebGL running', { runtime: runtime() }, 'Renderer: webgl', 'WebGL preferred | GPU on'],
    ['WebGL failed', { runtime: runtime({ renderer: 'canvas' }) }, 'Renderer: canvas', 'WebGL preferred | GPU fallback'],
    [
      'canvas only, links, gradient',
      { gpuAcceleration: false, useGradient: true, runtime: runtime({ renderer: 'canvas', webglRequested: false, webLinks: true }) },
      'Renderer: canvas',
      'Canvas only | GPU off | Links on [Gradient]',
    ],
    ['gradient without a pane', { useGradient: true, gpuAcceleration: false }, 'Renderer: inactive', 'Canvas only [Gradient]'],
  ] as const)('%s', (_name, patch, button, indicator) => {
    const input = { ...base, ...patch };
    expect(rendererButtonText(input, t)).toBe(button);
    expect(gpuIndicatorText(input, t)).toBe(indicator);
  });

  it('shows the configured size, not a pane size', () => {
    expect(configuredSizeText({ defaultCols: 120, defaultRows: 30 })).toBe('120x30');
  });
});

describe('tab position, layout and perf counters', () => {
  const metrics = {
    ...emptyMetrics(),
    fitCount: 7,
    averageFitMs: 3.456,
    snapshotCount: 2,
    averageSnapshotMs: 10,
    outputBytes: 5 * 1024 + 600,
    layoutSyncCount: 4,
  };

  it.each([
    ['single view, no figures', { runtime: runtime({ metrics }) }, 'Tab 2 of 3'],
    ['no active tab', { activeTabId: null }, 'Tab 0 of 3'],
    ['split, one pane, no pane info', { split: true, visibleTabCount: 1 }, 'Tab 2 of 3 | Layout 1 pane'],
    [
      'split with metrics',
      { split: true, visibleTabCount: 2, runtime: runtime({ metrics }) },
      'Tab 2 of 3 | Layout 2 panes | Perf F7/3.5ms S2/10.0ms O6KB L4',
    ],
  ] as const)('%s', (_name, patch, text) => {
    expect(tabPositionText({ ...base, ...patch }, t)).toBe(text);
  });
});
