import { afterEach, describe, expect, it, vi } from 'vitest';
import { ModelAutoLoader, NEED_PROVIDER_STATUS, type LoaderClock, connectionStatusText, filterModelChoices, modelChoices, modelsStatusText, readIntegerField } from './settingsPanel';

afterEach(() => vi.useRealTimers());

describe('model list loading', () => {
  function loader(load = vi.fn().mockResolvedValue({ endpoint: 'http://e/v1/models', models: ['a', 'b'] })) {
    const out = { status: null as string | null, models: [] as string[], setStatus: (s: string | null) => (out.status = s), setModels: (m: string[]) => (out.models = m), setLoading: vi.fn() };
    return { out, load, auto: new ModelAutoLoader(out, load) };
  }

  it('loads once, 350 ms after the last change', async () => {
    vi.useFakeTimers();
    const { out, load, auto } = loader();
    let endpoint = '';
    for (const ch of 'http://e') {
      endpoint += ch;
      auto.schedule({ endpoint, apiKey: 'k', provider: 'custom' });
      await vi.advanceTimersByTimeAsync(100);
    }
    expect(load).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(250);
    expect(load).toHaveBeenCalledTimes(1);
    expect(load.mock.calls[0]![0]).toMatchObject({ endpoint: 'http://e' });
    expect(out.status).toBe('Loaded 2 model ids from http://e/v1/models');
  });

  // A page whose thread is held: time passes and no timer runs; then the timers that came due run
  // before the keys typed meanwhile are taken, as they did on a busy machine.
  function heldPage() {
    let now = 0;
    let timers: { at: number; fn: () => void }[] = [];
    const clock: LoaderClock = {
      now: () => now,
      setTimer: (fn, ms) => {
        const timer = { at: now + ms, fn };
        timers.push(timer);
        return timer;
      },
      clearTimer: (handle) => {
        timers = timers.filter((t) => t !== handle);
      },
    };
    const runDue = () => {
      for (let due = timers.filter((t) => t.at <= now); due.length; due = timers.filter((t) => t.at <= now)) {
        timers = timers.filter((t) => !due.includes(t));
        due.forEach((t) => t.fn());
      }
    };
    return {
      clock,
      /** The page runs freely for `ms`. */
      run: (ms: number) => {
        for (let i = 0; i < ms; i += 1) {
          now += 1;
          runDue();
        }
      },
      /** The page is held for `ms`, then runs what came due. */
      hold: (ms: number) => {
        now += ms;
        runDue();
      },
    };
  }

  it('a page held between two keys loads nothing for the first key', async () => {
    const page = heldPage();
    const load = vi.fn().mockResolvedValue({ endpoint: 'http://e/v1/models', models: ['a'] });
    const out = { setStatus: vi.fn(), setModels: vi.fn(), setLoading: vi.fn() };
    const auto = new ModelAutoLoader(out, load, page.clock);
    // Each key is typed while the page is held, and taken when it runs again.
    let key = '';
    for (const ch of 'sk-typed-key') {
      if (key) page.hold(500);
      key += ch;
      auto.schedule({ endpoint: 'http://e', apiKey: key, provider: 'custom' });
      page.run(100);
    }
    page.run(249);
    expect(load).not.toHaveBeenCalled();
    page.run(1);
    expect(load.mock.calls).toEqual([[{ endpoint: 'http://e', apiKey: 'sk-typed-key', provider: 'custom' }]]);
  });

  it('asks for an endpoint and key without loading, and drops an abandoned result', async () => {
    vi.useFakeTimers();
    let finish: (v: unknown) => void = () => {};
    const { out, load, auto } = loader(vi.fn().mockImplementation(() => new Promise((r) => (finish = r))));
    auto.schedule({ endpoint: 'http://e', apiKey: ' ', provider: 'custom' });
    expect(out.status).toBe(NEED_PROVIDER_STATUS);
    auto.schedule({ endpoint: 'http://e', apiKey: 'k', provider: 'custom' });
    await vi.advanceTimersByTimeAsync(350);
    auto.cancel();
    finish({ endpoint: 'x', models: ['late'] });
    await vi.advanceTimersByTimeAsync(0);
    expect(load).toHaveBeenCalledTimes(1);
    expect(out.models).toEqual([]);
  });
});

describe('panel texts', () => {
  it('model choices and their search', () => {
    const choices = modelChoices(' m1 ', ['m1', '', 'GPT-4o', 'llama']);
    expect(choices).toEqual(['m1', 'GPT-4o', 'llama']);
    expect(filterModelChoices(choices, ' gpt ')).toEqual(['GPT-4o']);
    expect(filterModelChoices(['gpt-4o'], 'GPT')).toEqual(['gpt-4o']);
    expect(modelsStatusText({ endpoint: 'E', models: [] }).startsWith('Checked E, but')).toBe(true);
  });

  it.each([
    ['x'.repeat(500), 'm', `Live provider response from m: ${'x'.repeat(120)}`],
    ['  hello \n  there ', '', 'Live provider response received: hello there'],
    ['', 'm', 'Live provider response from m'],
    ['', '', 'Live provider response received'],
  ])('connection status for %j / %j', (content, model, text) => {
    expect(connectionStatusText(content, model)).toBe(text);
  });

  it.each([
    ['', 20, 400, 120, 120],
    ['abc', 20, 400, 120, 120],
    ['5', 20, 400, 120, 20],
    ['999', 20, 400, 120, 400],
    ['', 1, 12, 6, 6],
    ['3', 1, 12, 6, 3],
  ])('the field %j reads as', (text, min, max, fallback, value) => {
    expect(readIntegerField(text, min, max, fallback)).toBe(value);
  });
});
