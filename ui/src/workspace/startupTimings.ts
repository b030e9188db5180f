// Where the main window's start-up time goes: wall-clock marks (milliseconds since the
// epoch, comparable with the process's own start) from the page's navigation to the
// first shell output drawn in the first pane, logged once as "Startup timings".

import { logDebug } from '../reporting/logger';
import { releaseStartupGate } from '../stores/startupGate';

export type StartupMark = 'app-module-loaded' | 'app-mounted' | 'handlers-installed' | 'config-loaded' | 'workspace-start' | 'first-tab' | 'first-output' | 'first-output-drawn';

const marks: Partial<Record<StartupMark, number>> = {};
let reported = false;

export function markStartup(name: StartupMark): void {
  if (marks[name] === undefined) marks[name] = Date.now();
}

function navigationMarks(): Record<string, number> {
  if (typeof performance === 'undefined') return {};
  const origin = performance.timeOrigin;
  const entry = performance.getEntriesByType?.('navigation')[0] as PerformanceNavigationTiming | undefined;
  const at = (value: number | undefined) => (value && value > 0 ? Math.round(origin + value) : undefined);
  const result: Record<string, number> = { 'navigation-start': Math.round(origin) };
  const pairs: Array<[string, number | undefined]> = [
    ['page-response-end', at(entry?.responseEnd)],
    ['page-dom-interactive', at(entry?.domInteractive)],
    ['page-dom-content-loaded', at(entry?.domContentLoadedEventEnd)],
  ];
  for (const [name, value] of pairs) if (value !== undefined) result[name] = value;
  return result;
}

/** The first output of the first tab reached its pane: marks it, and its drawing two frames later. */
export function markFirstOutput(): void {
  if (marks['first-output'] !== undefined) return;
  markStartup('first-output');
  const frame = typeof requestAnimationFrame === 'function' ? requestAnimationFrame : (fn: () => void) => setTimeout(fn, 16);
  frame(() =>
    frame(() => {
      markStartup('first-output-drawn');
      reportStartupTimings();
      releaseStartupGate();
    }),
  );
}

export function reportStartupTimings(): void {
  if (reported) return;
  reported = true;
  logDebug('startup', 'Startup timings', { ...navigationMarks(), ...marks });
}

export function startupMarks(): Readonly<Partial<Record<StartupMark, number>>> {
  return marks;
}
