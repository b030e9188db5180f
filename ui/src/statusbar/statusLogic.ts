// The status bar's texts, built from the configuration, the workspace and the active
// pane's runtime information. `t` is the window's translation function.

import type { TerminalRuntimeInfo } from '../stores/terminalRegistry';

export type Translate = (key: string, values?: Record<string, unknown>) => string;

export interface StatusInput {
  gpuAcceleration: boolean;
  useGradient: boolean;
  defaultCols: number;
  defaultRows: number;
  tabIds: readonly string[];
  activeTabId: string | null;
  split: boolean;
  visibleTabCount: number;
  /** The active tab's runtime information; null without a mounted pane. */
  runtime: TerminalRuntimeInfo | null;
}

export function rendererButtonText(input: Pick<StatusInput, 'runtime'>, t: Translate): string {
  return t('statusBar.renderer.button', { renderer: input.runtime ? input.runtime.renderer : t('statusBar.renderer.inactive') });
}

export function gpuIndicatorText(input: Pick<StatusInput, 'gpuAcceleration' | 'useGradient' | 'runtime'>, t: Translate): string {
  let text = input.gpuAcceleration ? t('statusBar.renderer.webglPreferred') : t('statusBar.renderer.canvasOnly');
  const runtime = input.runtime;
  if (runtime) {
    if (runtime.renderer === 'webgl') text += ` | ${t('statusBar.gpu.on')}`;
    else if (runtime.webglRequested) text += ` | ${t('statusBar.gpu.fallback')}`;
    else text += ` | ${t('statusBar.gpu.off')}`;
    if (runtime.webLinks) text += ` | ${t('statusBar.links')}`;
  }
  if (input.useGradient) text += ` [${t('statusBar.gradient')}]`;
  return text;
}

export function configuredSizeText(input: Pick<StatusInput, 'defaultCols' | 'defaultRows'>): string {
  return `${input.defaultCols}x${input.defaultRows}`;
}

const oneDecimal = (value: number) => (Number.isFinite(value) ? value : 0).toFixed(1);

export function tabPositionText(input: Omit<StatusInput, 'gpuAcceleration' | 'useGradient' | 'defaultCols' | 'defaultRows'>, t: Translate): string {
  const index = input.activeTabId === null ? -1 : input.tabIds.indexOf(input.activeTabId);
  let text = t('statusBar.tabPosition', { current: index + 1, total: input.tabIds.length });
  if (!input.split) return text;
  text += ` | ${t('statusBar.layout', { count: input.visibleTabCount })}`;
  const metrics = input.runtime?.metrics;
  if (metrics) {
    text += ` | ${t('statusBar.perf', {
      fitCount: metrics.fitCount,
      averageFitMs: oneDecimal(metrics.averageFitMs),
      snapshotCount: metrics.snapshotCount,
      averageSnapshotMs: oneDecimal(metrics.averageSnapshotMs),
      outputKb: Math.round(metrics.outputBytes / 1024),
      layoutSyncCount: metrics.layoutSyncCount,
    })}`;
  }
  return text;
}
