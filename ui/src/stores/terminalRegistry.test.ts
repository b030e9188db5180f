import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { TerminalRegistry, type TerminalPaneActions } from './terminalRegistry';

function paneActions(overrides: Partial<TerminalPaneActions> = {}): TerminalPaneActions {
  return {
    focus: vi.fn(),
    write: vi.fn(),
    pasteText: vi.fn(),
    capturePreviewDataUrl: vi.fn(() => 'data:image/png;base64,AA=='),
    serialize: vi.fn(() => 'screen'),
    findNext: vi.fn(() => true),
    findPrevious: vi.fn(() => true),
    clear: vi.fn(),
    selectAll: vi.fn(),
    copySelection: vi.fn(() => 'selected'),
    hasSelection: vi.fn(() => true),
    ...overrides,
  };
}

let registry: TerminalRegistry;

beforeEach(() => {
  vi.useFakeTimers();
  registry = new TerminalRegistry();
});

afterEach(() => {
  registry.reset();
  vi.useRealTimers();
});

describe('registration and actions', () => {
  it('answers empty values without a pane and calls the pane once registered', async () => {
    expect(registry.get('t')).toBeNull();
    expect(registry.serialize('t')).toBe('');
    expect(registry.copySelection('t')).toBe('');
    expect(registry.hasSelection('t')).toBe(false);
    expect(registry.findNext('t', 'x')).toBe(false);
    expect(await registry.capturePreviewDataUrl('t')).toBeNull();
    expect(registry.getRuntime('')).toBeNull();

    const actions = paneActions();
    registry.register('t', actions);
    expect(registry.serialize('t')).toBe('screen');
    expect(registry.copySelection('t')).toBe('selected');
    expect(await registry.capturePreviewDataUrl('t')).toBe('data:image/png;base64,AA==');
    registry.write('t', 'hello');
    expect(actions.write).toHaveBeenCalledWith('hello');
    expect(registry.getRuntime('t')).toMatchObject({ renderer: 'canvas', webglRequested: false, webLinks: false });
    expect(registry.getAll().size).toBe(1);

    registry.unregister('t');
    expect(registry.get('t')).toBeNull();
    expect(registry.getRuntime('t')).toBeNull();
  });

  it('merges runtime fields and metrics field by field', () => {
    registry.setRuntime('t', { renderer: 'webgl', webglRequested: true, metrics: { fitCount: 3 } });
    registry.register('t', paneActions());
    registry.setRuntime('t', { metrics: { snapshotCount: 2 } });
    expect(registry.getRuntime('t')).toMatchObject({
      renderer: 'webgl',
      webglRequested: true,
      metrics: { fitCount: 3, snapshotCount: 2, outputBytes: 0 },
    });
  });
});

describe('counters', () => {
  it('keeps running averages and ignores negative lengths', () => {
    registry.register('t', paneActions());
    for (const ms of [10, 20, 60]) registry.recordFit('t', ms);
    registry.recordSnapshot('t', 4, 100);
    registry.recordSnapshot('t', 8, -5);
    registry.recordOutput('t', 7);
    registry.recordOutput('t', -3);
    registry.recordLayoutSync('t');
    expect(registry.getRuntime('t')!.metrics).toEqual({
      fitCount: 3,
      layoutSyncCount: 1,
      outputChunkCount: 2,
      outputBytes: 7,
      snapshotCount: 2,
      snapshotBytes: 100,
      lastFitMs: 60,
      averageFitMs: 30,
      lastSnapshotMs: 8,
      averageSnapshotMs: 6,
    });
  });

  it('coalesces counter notifications into one per 250 ms', () => {
    registry.register('t', paneActions());
    const listener = vi.fn();
    registry.subscribe(listener);
    for (let i = 0; i < 100; i += 1) registry.recordOutput('t', 10);
    expect(listener).not.toHaveBeenCalled();
    vi.advanceTimersByTime(249);
    expect(listener).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(listener).toHaveBeenCalledTimes(1);
    registry.setRuntime('t', { webLinks: true });
    expect(listener).toHaveBeenCalledTimes(2);
  });

  it('unregister cancels the pending deferred notification and notifies at once', () => {
    registry.register('t', paneActions());
    const listener = vi.fn();
    const unsubscribe = registry.subscribe(listener);
    registry.recordFit('t', 5);
    registry.unregister('t');
    expect(listener).toHaveBeenCalledTimes(1);
    vi.advanceTimersByTime(1000);
    expect(listener).toHaveBeenCalledTimes(1);
    unsubscribe();
    registry.register('u', paneActions());
    expect(listener).toHaveBeenCalledTimes(1);
  });

  it('a failing listener does not stop the others', () => {
    const good = vi.fn();
    registry.subscribe(() => {
      throw new Error('boom');
    });
    registry.subscribe(good);
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    registry.register('t', paneActions());
    expect(good).toHaveBeenCalledTimes(1);
  });
});

describe('requestFocusWhenReady', () => {
  it('focuses a registered pane at once', () => {
    const actions = paneActions();
    registry.register('t', actions);
    registry.requestFocusWhenReady('t');
    expect(actions.focus).toHaveBeenCalledTimes(1);
  });

  it('waits for registration and checks the condition again then', () => {
    let active = true;
    registry.requestFocusWhenReady('t', () => active);
    const first = paneActions();
    active = false;
    registry.register('t', first);
    expect(first.focus).not.toHaveBeenCalled();

    // The request was used up by that registration.
    registry.unregister('t');
    active = true;
    const second = paneActions();
    registry.register('t', second);
    expect(second.focus).not.toHaveBeenCalled();
  });

  it('focuses at registration when the condition still holds', () => {
    registry.requestFocusWhenReady('t', () => true);
    const actions = paneActions();
    registry.register('t', actions);
    expect(actions.focus).toHaveBeenCalledTimes(1);
  });

  it('a request whose condition is false now drops the pending one', () => {
    registry.requestFocusWhenReady('t');
    registry.requestFocusWhenReady('t', () => false);
    const actions = paneActions();
    registry.register('t', actions);
    expect(actions.focus).not.toHaveBeenCalled();
  });

  it('unregister forgets a pending request', () => {
    registry.requestFocusWhenReady('t');
    registry.unregister('t');
    const actions = paneActions();
    registry.register('t', actions);
    expect(actions.focus).not.toHaveBeenCalled();
  });
});
