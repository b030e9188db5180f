import { afterEach, describe, expect, it, onTestFinished, vi } from 'vitest';
import type { WebglAddon } from '@xterm/addon-webgl';
import { Terminal } from '@xterm/xterm';
import { FIRST_OUTPUT_AT_ONCE, TerminalView, clearEachWebglFrame, keepViewportFollowing, paceRendering, type TerminalViewSettings } from './terminalView';

// The renderers' add-ons need a drawn page; these stand in for them. The WebGL add-on's code
// arrives only when the test lets it (it is loaded on demand).
const addons = vi.hoisted(() => {
  let arrive = () => undefined as void;
  const arrived = new Promise<void>((resolve) => (arrive = resolve));
  class Fake {
    disposed = false;
    activate() {}
    dispose() {
      this.disposed = true;
    }
  }
  class FakeWebgl extends Fake {
    _renderer = { _gl: { COLOR_BUFFER_BIT: 1, clearColor() {}, clear() {} }, renderRows() {} };
    onContextLoss() {
      return { dispose() {} };
    }
  }
  return { arrive, arrived, Fake, FakeWebgl };
});
vi.mock('@xterm/addon-canvas', () => ({ CanvasAddon: addons.Fake }));
vi.mock('@xterm/addon-webgl', async () => {
  await addons.arrived;
  return { WebglAddon: addons.FakeWebgl };
});

function fakeAddon(renderer: unknown): WebglAddon {
  return { _renderer: renderer } as unknown as WebglAddon;
}

describe('clearEachWebglFrame', () => {
  it('clears the drawing buffer to transparent before every frame the renderer draws', () => {
    const calls: string[] = [];
    const gl = {
      COLOR_BUFFER_BIT: 0x4000,
      clearColor: (...rgba: number[]) => calls.push(`clearColor ${rgba.join(',')}`),
      clear: (mask: number) => calls.push(`clear ${mask}`),
    };
    const renderer = {
      _gl: gl,
      rows: 0,
      renderRows(start: number, end: number) {
        this.rows += end - start + 1;
        calls.push(`renderRows ${start}-${end}`);
      },
    };
    clearEachWebglFrame(fakeAddon(renderer));
    renderer.renderRows(0, 29);
    renderer.renderRows(3, 3);
    expect(calls).toEqual([
      'clearColor 0,0,0,0', 'clear 16384', 'renderRows 0-29',
      'clearColor 0,0,0,0', 'clear 16384', 'renderRows 3-3',
    ]);
    expect(renderer.rows).toBe(31);
  });

  it.each([
    ['no renderer', undefined],
    ['no renderRows', { _gl: { clear() {} } }],
    ['no context', { renderRows() {} }],
  ])('refuses an add-on with %s', (_what, renderer) => {
    expect(() => clearEachWebglFrame(fakeAddon(renderer))).toThrow('cannot clear its frames');
  });
});

describe('TerminalView.applyFont', () => {
  const settings = {
    view: {
      theme: { background: 'rgba(0, 0, 0, 0)', foreground: '#cccccc', cursor: '#ffffff', cursorAccent: '#000000', selectionBackground: '#264f78' },
      fontFamily: 'monospace', fontSize: 14, fontWeight: 300, fontWeightBold: 700, cursorBlink: false, drawBoldTextInBrightColors: true,
    },
    ignoreBracketedPasteMode: false, cols: 80, rows: 24, platform: 'linux',
  } as unknown as TerminalViewSettings;
  const hooks = { openLink() {}, rendererChanged() {} };

  it('sets the font and has every live view of the page draw its glyphs anew, the disposed ones left out', () => {
    const views = [new TerminalView(settings, hooks), new TerminalView(settings, hooks), new TerminalView(settings, hooks)];
    const cleared = views.map((view) => vi.spyOn(view.terminal, 'clearTextureAtlas'));
    views[2]!.dispose();
    views[0]!.applyFont({ fontFamily: "'Fira Code Bundled', monospace", fontSize: 16, fontWeight: 400, fontWeightBold: 600 });
    const { fontFamily, fontSize, fontWeight, fontWeightBold } = views[0]!.terminal.options;
    expect([fontFamily, fontSize, fontWeight, fontWeightBold]).toEqual(["'Fira Code Bundled', monospace", 16, 400, 600]);
    expect(views[1]!.terminal.options.fontFamily).toBe('monospace');
    expect(cleared.map((spy) => spy.mock.calls.length)).toEqual([1, 1, 0]);
    views.slice(0, 2).forEach((view) => view.dispose());
  });
});

describe('keepViewportFollowing', () => {
  // A viewport whose refresh moves the scroll position by itself (the browser's clamp) or not.
  function fakeTerminal(moves: boolean) {
    const element = { scrollTop: 4000 };
    const viewport = {
      _viewportElement: element,
      _ignoreNextScrollEvent: false,
      _innerRefresh() {
        if (moves) element.scrollTop = 0;
      },
    };
    return { terminal: { _core: { viewport } } as unknown as Terminal, viewport };
  }

  it.each([
    ['a refresh that moved the position', true, true],
    ['a refresh that left it', false, false],
  ])('%s: its scroll event is the viewport\'s own: %s', (_what, moves, ignored) => {
    const { terminal, viewport } = fakeTerminal(moves);
    keepViewportFollowing(terminal);
    viewport._innerRefresh();
    expect(viewport._ignoreNextScrollEvent).toBe(ignored);
  });

  it('refuses a terminal without that viewport', () => {
    expect(() => keepViewportFollowing({ _core: {} } as unknown as Terminal)).toThrow('cannot be kept following');
  });
});

describe('paceRendering', () => {
  afterEach(() => vi.useRealTimers());

  // The shape of xterm.js's render debouncer: rows marked, one animation frame asked for.
  function fakeDebouncer(drawn: number[]) {
    return {
      _animationFrame: undefined as number | undefined,
      refresh(this: { _animationFrame?: number; _innerRefresh: () => void }, _start?: number, _end?: number, _count?: number) {
        if (this._animationFrame) return;
        this._animationFrame = requestAnimationFrame(() => this._innerRefresh());
      },
      _innerRefresh(this: { _animationFrame?: number }) {
        this._animationFrame = undefined;
        drawn.push(performance.now());
      },
    };
  }
  const paced = (debouncer: object, busy: () => boolean) =>
    paceRendering({ _core: { _renderService: { _renderDebouncer: debouncer } } } as unknown as Terminal, busy, 50);

  it('draws at most once an interval while busy, and at once otherwise', () => {
    vi.useFakeTimers({ toFake: ['performance', 'requestAnimationFrame', 'setTimeout'] });
    const drawn: number[] = [];
    const debouncer = fakeDebouncer(drawn);
    let busy = true;
    paced(debouncer, () => busy);
    debouncer._innerRefresh(); // the first frame draws
    for (let i = 0; i < 10; i += 1) {
      vi.advanceTimersByTime(10);
      debouncer._innerRefresh();
    }
    vi.advanceTimersByTime(100);
    // A flood: every 50 ms, the frames between ask again.
    expect(drawn.length).toBeGreaterThanOrEqual(3);
    expect(drawn.length).toBeLessThanOrEqual(4);
    busy = false;
    const before = drawn.length;
    debouncer._innerRefresh();
    expect(drawn.length).toBe(before + 1); // not busy: at once
  });

  it('draws rows changed while idle right after the task that changed them, once, without waiting for a frame', async () => {
    vi.useFakeTimers({ toFake: ['performance', 'requestAnimationFrame', 'cancelAnimationFrame'] });
    const drawn: number[] = [];
    const debouncer = fakeDebouncer(drawn);
    let busy = false;
    paced(debouncer, () => busy);
    vi.advanceTimersByTime(100);
    // A key's echo: the parser asks twice in one task; one draw follows the task, before any frame.
    debouncer.refresh(0, 0, 24);
    debouncer.refresh(1, 1, 24);
    expect(drawn).toHaveLength(0);
    await Promise.resolve();
    expect(drawn).toHaveLength(1);
    expect(debouncer._animationFrame).toBeUndefined();
    vi.advanceTimersByTime(40);
    expect(drawn).toHaveLength(1); // the cancelled frame draws nothing more

    // Within a frame of the last draw: the change waits for the frame.
    debouncer._innerRefresh();
    const last = drawn.length;
    debouncer.refresh(0, 0, 24);
    await Promise.resolve();
    expect(drawn).toHaveLength(last);
    vi.advanceTimersByTime(20);
    expect(drawn).toHaveLength(last + 1);

    // A flood waits in xterm.js: changes wait for their frame too.
    busy = true;
    vi.advanceTimersByTime(100);
    debouncer.refresh(0, 0, 24);
    await Promise.resolve();
    expect(drawn).toHaveLength(last + 1);
  });
});

describe('TerminalView.enableWebgl', () => {
  const settings = {
    view: { theme: {}, fontFamily: 'monospace', fontSize: 14, fontWeight: 300, fontWeightBold: 700, cursorBlink: false, drawBoldTextInBrightColors: true },
    ignoreBracketedPasteMode: false, cols: 80, rows: 24, platform: 'linux',
  } as unknown as TerminalViewSettings;

  it('draws with the canvas while the WebGL code loads, then WebGL takes over, unless it was withdrawn meanwhile', async () => {
    const changes: string[] = [];
    const hooks = { openLink() {}, rendererChanged: (renderer: string, reason: string) => changes.push(`${renderer}: ${reason}`) };
    const kept = new TerminalView(settings, hooks);
    const withdrawn = new TerminalView(settings, hooks);
    const hidden = new TerminalView(settings, hooks);
    for (const view of [kept, withdrawn, hidden]) expect(view.enableWebgl()).toBe('canvas');
    withdrawn.disableWebgl();
    hidden.releaseWebgl();
    addons.arrive();
    await vi.waitFor(() => expect(kept.renderer).toBe('webgl'));
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(withdrawn.renderer).toBe('canvas');
    expect(hidden.renderer).toBe('canvas');
    expect(changes).toEqual(['webgl: webgl enabled']);
    // Once loaded, WebGL comes at once.
    expect(withdrawn.enableWebgl()).toBe('webgl');
    for (const view of [kept, withdrawn, hidden]) view.dispose();
  });
});

describe('TerminalView.write', () => {
  const settings = {
    view: { theme: {}, fontFamily: 'monospace', fontSize: 14, fontWeight: 300, fontWeightBold: 700, cursorBlink: false, drawBoldTextInBrightColors: true },
    ignoreBracketedPasteMode: false, cols: 80, rows: 24, platform: 'linux',
  } as unknown as TerminalViewSettings;
  const hooks = { openLink() {}, rendererChanged() {} };

  // The view's frames, drawn when a test says (no page draws here).
  function viewWithFrames() {
    const listeners: Array<() => void> = [];
    const onRender = (listener: () => void) => {
      listeners.push(listener);
      return { dispose: () => listeners.splice(listeners.indexOf(listener), 1) };
    };
    const original = Object.getOwnPropertyDescriptor(Terminal.prototype, 'onRender')!;
    Object.defineProperty(Terminal.prototype, 'onRender', { configurable: true, get: () => onRender });
    onTestFinished(() => {
      Object.defineProperty(Terminal.prototype, 'onRender', original);
    });
    const view = new TerminalView(settings, hooks);
    const line = (row: number) => view.terminal.buffer.active.getLine(row)?.translateToString(true) ?? '';
    const written = (text: string) => new Promise<void>((resolve) => view.write(text, resolve));
    return { view, line, written, frame: () => [...listeners].forEach((listener) => listener()) };
  }

  it('parses the output before the first frame that shows some at once, and later output in its own task', async () => {
    const { view, line, written, frame } = viewWithFrames();
    // A frame before any output (the empty screen at the opening) changes nothing.
    frame();
    let parsed = false;
    view.write('$ ', () => (parsed = true));
    expect([parsed, line(0)]).toEqual([true, '$ ']);
    view.write('ls\r\n');
    expect(line(0)).toBe('$ ls');
    frame();
    parsed = false;
    view.write('file\r\n', () => (parsed = true));
    expect([parsed, line(1)]).toEqual([false, '']);
    await written('');
    expect([parsed, line(1)]).toEqual([true, 'file']);
    view.dispose();
  });

  it('parses a first output past the limit in its own task, and what follows it after it', async () => {
    const { view, line, written } = viewWithFrames();
    const big = 'x'.repeat(FIRST_OUTPUT_AT_ONCE + 1);
    view.write(`${big}\r\n`);
    view.write('next');
    expect(line(0)).toBe('');
    await written('');
    const rows = Math.ceil((FIRST_OUTPUT_AT_ONCE + 1) / 80);
    expect([line(0), line(rows)]).toEqual(['x'.repeat(80), 'next']);
    view.dispose();
  });
});
