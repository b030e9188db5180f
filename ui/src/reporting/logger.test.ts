import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { logDebug, logError, logWarn, setDebugLogging, setLogForwarder } from './logger';

let forwarded: unknown[][];

beforeEach(() => {
  forwarded = [];
  vi.spyOn(console, 'debug').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

afterEach(() => {
  setLogForwarder(null);
  setDebugLogging(false);
});

describe('logger', () => {
  it('prints "[harrowmint:<scope>] message" and forwards only errors while debug logging is off', () => {
    setLogForwarder((...entry) => {
      forwarded.push(entry);
    });
    logDebug('tabs', 'Removed tab', { tabId: 't' });
    logWarn('tabs', 'Careful');
    logError('tabs', 'Failed', { ptyId: 3 });
    expect(console.debug).not.toHaveBeenCalled();
    expect(console.warn).toHaveBeenCalledWith('[harrowmint:tabs] Careful', '');
    expect(console.error).toHaveBeenCalledWith('[harrowmint:tabs] Failed', { ptyId: 3 });
    expect(forwarded).toEqual([['error', 'tabs', 'Failed', '{"ptyId":3}']]);
  });

  it('forwards every level while debug logging is on, and a failing forwarder is ignored', () => {
    setDebugLogging(true);
    setLogForwarder((...entry) => {
      forwarded.push(entry);
      throw new Error('forwarder down');
    });
    const cyclic: Record<string, unknown> = {};
    cyclic.self = cyclic;
    expect(() => logDebug('app', 'Started')).not.toThrow();
    logWarn('app', 'Odd', cyclic);
    expect(console.debug).toHaveBeenCalledWith('[harrowmint:app] Started', '');
    expect(forwarded).toEqual([
      ['debug', 'app', 'Started', undefined],
      ['warn', 'app', 'Odd', '[object Object]'],
    ]);
  });

  it('reads the page-global debug flag at every call', () => {
    globalThis.__HARROWMINT_DEBUG__ = true;
    logDebug('app', 'On');
    globalThis.__HARROWMINT_DEBUG__ = 'yes';
    logDebug('app', 'Off');
    expect(console.debug).toHaveBeenCalledTimes(1);
  });
});
