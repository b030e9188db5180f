import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { resetConfigStore, useConfigStore } from '../stores/configStore';
import { errorMessage } from './errors';
import { FEATURES, isFeatureAvailable, useFeatureAccess } from './features';
import { logDebug, logError, setDebugLogging, setLogForwarder } from '../reporting/logger';
import { installMainWindowErrorLogging, installMainWindowLogging } from './mainWindow';
import { STALL_THRESHOLD_MS, watchMainThreadStalls, type StallSnapshot } from './stallDetector';

beforeEach(() => {
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(console, 'debug').mockImplementation(() => {});
});

afterEach(() => {
  setLogForwarder(null);
  setDebugLogging(false);
  resetConfigStore();
  vi.useRealTimers();
});

describe('stall detector', () => {
  const snapshot = { activeTabId: 't1', visibleTabIds: [] } as unknown as StallSnapshot;

  it('logs a tick 1500 ms late or more with the rounded lag, not one 1499 ms late', () => {
    vi.useFakeTimers();
    let clock = 0;
    const stop = watchMainThreadStalls({ now: () => clock, snapshot: () => snapshot });
    const tick = (lateBy: number) => {
      clock += 1000 + lateBy;
      vi.advanceTimersByTime(1000);
    };
    tick(0);
    tick(1499);
    expect(console.warn).not.toHaveBeenCalled();
    tick(1500);
    tick(2500.6);
    expect(console.warn).toHaveBeenNthCalledWith(1, '[harrowmint:responsiveness] Main thread stall detected', {
      lagMs: 1500,
      activeTabId: 't1',
      visibleTabIds: [],
    });
    expect(vi.mocked(console.warn).mock.calls[1][1]).toMatchObject({ lagMs: 2501 });
    stop();
    tick(5000);
    expect(console.warn).toHaveBeenCalledTimes(2);
    expect(STALL_THRESHOLD_MS).toBe(1500);
  });

  it('reads the workspace and the configuration at the moment of the stall', () => {
    vi.useFakeTimers();
    let clock = 0;
    useConfigStore.getState().updateConfig(
      { features: { gpuAcceleration: false }, assistant: { idleDetection: { enabled: true, idleSeconds: 45 } } },
      { persist: false, broadcast: false },
    );
    watchMainThreadStalls({ now: () => clock })();
    const stop = watchMainThreadStalls({ now: () => clock });
    clock += 4000;
    vi.advanceTimersByTime(1000);
    stop();
    expect(vi.mocked(console.warn).mock.calls[0][1]).toMatchObject({
      lagMs: 3000,
      gpuAcceleration: false,
      stallRecoveryEnabled: true,
      stallRecoveryIdleSeconds: 45,
      activeTabId: null,
      documentHidden: false,
    });
  });
});

describe('features', () => {
  it('are available exactly when enabled by default; Quick Secrets and sharing are not', () => {
    expect(FEATURES.map((f) => f.key)).toHaveLength(9);
    const offered = FEATURES.filter((f) => isFeatureAvailable(f.key)).map((f) => f.key);
    expect(offered).toEqual([
      'aiHelp',
      'assistantIdleAutomation',
      'agenticMode',
      'vibeCodeThemes',
      'vibeCodeShaders',
      'shaderLab',
      'automationRemoteControl',
    ]);
    // A setting never turns a feature on.
    useConfigStore.getState().updateConfig({ features: { secretVaultEnabled: true } }, { persist: false, broadcast: false });
    expect(useFeatureAccess('quickSecrets')).toEqual({ available: false });
    expect(useFeatureAccess('socialShare').available).toBe(false);
    expect(useFeatureAccess('noSuchFeature').available).toBe(false);
  });
});

describe('errorMessage', () => {
  it.each([
    [new Error('boom'), 'boom'],
    [new Error(''), 'fallback'],
    ['  plain text  ', '  plain text  '],
    ['   ', 'fallback'],
    [{ message: 'from object' }, 'from object'],
    [{ message: ' ' }, 'fallback'],
    [{ message: 5 }, 'fallback'],
    [null, 'fallback'],
    [undefined, 'fallback'],
  ])('%j', (value, expected) => {
    expect(errorMessage(value, 'fallback')).toBe(expected);
  });
});

describe('main window logging', () => {
  it('forwards every entry to the native debug log with the payload as text or null', async () => {
    const sink = vi.fn(async () => null);
    const uninstall = installMainWindowLogging(sink);
    logDebug('app', 'Started');
    logError('app', 'Broke', { code: 3 });
    expect(sink.mock.calls).toEqual([
      ['debug', 'app', 'Started', null],
      ['error', 'app', 'Broke', '{"code":3}'],
    ]);
    // A changed setting keeps debug output on and says so.
    setDebugLogging(false);
    useConfigStore.getState().updateConfig({ features: { debugLogging: true } }, { persist: false, broadcast: false });
    expect(sink).toHaveBeenLastCalledWith('debug', 'app', 'Debug logging forced on', '{"configuredValue":true}');
    uninstall();
    logError('app', 'After');
    expect(sink).toHaveBeenCalledTimes(3);
  });

  it('a rejecting sink never breaks the logging call', async () => {
    installMainWindowLogging(async () => {
      throw 'debug log unavailable';
    });
    expect(() => logError('app', 'Still fine')).not.toThrow();
    await Promise.resolve();
  });

  it('logs uncaught errors and unhandled rejections at error level', () => {
    const sink = vi.fn(async (..._entry: unknown[]) => null);
    installMainWindowLogging(sink);
    const target = new EventTarget() as unknown as Window;
    const uninstall = installMainWindowErrorLogging(target);
    target.dispatchEvent(new ErrorEvent('error', { message: 'x is undefined', filename: 'app.js', lineno: 3, colno: 9 }));
    const rejection = new Event('unhandledrejection') as Event & { reason: unknown };
    rejection.reason = new Error('lost');
    target.dispatchEvent(rejection);
    uninstall();
    expect(sink.mock.calls.filter((c) => c[0] === 'error')).toEqual([
      ['error', 'app', 'Unhandled window error', '{"message":"x is undefined","source":"app.js","line":3,"column":9}'],
      ['error', 'app', 'Unhandled promise rejection', '{"reason":"lost"}'],
    ]);
  });
});
