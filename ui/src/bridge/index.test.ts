import { afterEach, describe, expect, it, vi } from 'vitest';
import { currentWindowLabel, emit, emitTo, invoke, isNativeHost, listen, listenerCount, type NativeBridge } from './index';

function fakeBridge(label = 'settings') {
  const listeners = new Map<number, { event: string; fn: (p: unknown) => void }>();
  let next = 1;
  const bridge = {
    label,
    invoke: vi.fn((command: string, args: unknown) =>
      command === 'fails' ? Promise.reject('it failed') : Promise.resolve({ command, args })),
    listen: vi.fn((event: string, fn: (p: unknown) => void) => {
      if (event.includes(' ')) throw new Error('Event name must include only alphanumeric characters');
      listeners.set(next, { event, fn });
      return next++;
    }),
    unlisten: vi.fn((_event: string, id: number) => { listeners.delete(id); }),
    fire(event: string, payload: unknown) {
      for (const l of listeners.values()) if (l.event === event) l.fn(payload);
    },
  };
  window.__HARROWMINT__ = bridge as unknown as NativeBridge;
  return bridge;
}

afterEach(() => {
  delete window.__HARROWMINT__;
});

describe('outside the native host', () => {
  it('says so and rejects calls with a text', async () => {
    expect(isNativeHost()).toBe(false);
    expect(currentWindowLabel()).toBe('main');
    await expect(invoke('x')).rejects.toBe('Not running inside the Harrowmint native host');
    await expect(listen('x', () => {})).rejects.toBe('Not running inside the Harrowmint native host');
  });
});

describe('inside the native host', () => {
  it('invokes with an object of arguments and passes error texts through', async () => {
    const b = fakeBridge();
    expect(isNativeHost()).toBe(true);
    expect(currentWindowLabel()).toBe('settings');
    await expect(invoke('spawn_pty', { id: 1 })).resolves.toEqual({ command: 'spawn_pty', args: { id: 1 } });
    await expect(invoke('get_shell_info')).resolves.toEqual({ command: 'get_shell_info', args: {} });
    await expect(invoke('fails')).rejects.toBe('it failed');
    expect(b.invoke).toHaveBeenCalledTimes(3);
  });

  it('listens until unlistened, once only', async () => {
    const b = fakeBridge();
    const got: unknown[] = [];
    const unlisten = await listen<number>('pty-output-1', (p) => got.push(p));
    const other = await listen<number>('pty-output-1', () => undefined);
    expect(listenerCount('pty-output-1')).toBe(2);
    b.fire('pty-output-1', 1);
    unlisten();
    unlisten();
    expect(listenerCount('pty-output-1')).toBe(1);
    b.fire('pty-output-1', 2);
    expect(got).toEqual([1]);
    expect(b.unlisten).toHaveBeenCalledTimes(1);
    other();
    expect(listenerCount('pty-output-1')).toBe(0);
    // A refused name adds no listener.
    await expect(listen('bad name', () => {})).rejects.toMatch(/Event name must include only/);
    expect(listenerCount('bad name')).toBe(0);
  });

  it('emits through the event commands', async () => {
    const b = fakeBridge();
    await emit('harrowmint:config-sync', { a: 1 });
    await emitTo('main', 'x', undefined);
    expect(b.invoke).toHaveBeenNthCalledWith(1, 'plugin:event|emit', { event: 'harrowmint:config-sync', payload: { a: 1 } });
    expect(b.invoke).toHaveBeenNthCalledWith(2, 'plugin:event|emit_to', { label: 'main', event: 'x', payload: null });
  });
});
