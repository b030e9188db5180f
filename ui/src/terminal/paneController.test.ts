import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const backend = vi.hoisted(() => ({
  spawnPty: vi.fn(async () => {}),
  spawnPtyWithShell: vi.fn(async () => {}),
  writeToPty: vi.fn(async () => {}),
  resizePty: vi.fn(async () => {}),
  openExternalLink: vi.fn(async () => {}),
  showPtyOutput: vi.fn(async (_id: number, _shown: boolean) => {}),
}));
const bridge = vi.hoisted(() => ({
  handlers: new Map<string, (payload: unknown) => void>(),
  listen: vi.fn(),
  softwareGl: false,
}));
const views = vi.hoisted(() => [] as unknown[]);
// Font faces load when a test lets them (`loads` holds the waits); by default at once.
const faces = vi.hoisted(() => ({ hold: false, loads: [] as Array<{ family: string; weight: number; done: () => void }> }));

vi.mock('../backend', async (original) => ({ ...(await original<object>()), ...backend }));
vi.mock('../bridge', async (original) => ({ ...(await original<object>()), listen: bridge.listen, softwareGlOnly: () => bridge.softwareGl }));
vi.mock('../fonts/loading', () => ({
  waitForFontStack: (family: string, weight: number) =>
    faces.hold ? new Promise<void>((done) => faces.loads.push({ family, weight, done })) : Promise.resolve(),
}));
vi.mock('./terminalView', () => {
  class FakeTerminal {
    dataHandlers: Array<(data: string) => void> = [];
    keyHandler: ((event: KeyboardEvent) => boolean) | null = null;
    selectionHandlers: Array<() => void> = [];
    selection = '';
    modes = { bracketedPasteMode: false, mouseTrackingMode: 'none' };
    attachCustomKeyEventHandler(handler: (event: KeyboardEvent) => boolean) {
      this.keyHandler = handler;
    }
    onData(handler: (data: string) => void) {
      this.dataHandlers.push(handler);
      return { dispose: () => {} };
    }
    onResize() {
      return { dispose: () => {} };
    }
    onRender() {
      return { dispose: () => {} };
    }
    onSelectionChange(handler: () => void) {
      this.selectionHandlers.push(handler);
      return { dispose: () => this.selectionHandlers.splice(this.selectionHandlers.indexOf(handler), 1) };
    }
    select(text: string) {
      this.selection = text;
      for (const handler of this.selectionHandlers) handler();
    }
    focus() {}
    reset() {}
    hasSelection() {
      return this.selection !== '';
    }
    getSelection() {
      return this.selection;
    }
  }
  class FakeTerminalView {
    terminal = new FakeTerminal();
    calls: string[] = [];
    written: string[] = [];
    cols = 120;
    rows = 30;
    renderer = 'canvas';
    constructor() {
      views.push(this);
    }
    get bracketedPasteMode() {
      return this.terminal.modes.bracketedPasteMode;
    }
    open(host: HTMLElement) {
      const textarea = document.createElement('textarea');
      host.appendChild(textarea);
    }
    fit() {
      return true;
    }
    redraw() {}
    /** While set, writes wait to be parsed (their callbacks do not run). */
    holdWrites = false;
    write(text: string, done?: () => void) {
      if (this.holdWrites) return;
      this.written.push(text);
      done?.();
    }
    enableWebgl() {
      this.calls.push('webgl');
      this.renderer = 'webgl';
      return 'webgl';
    }
    disableWebgl() {
      this.calls.push('no webgl');
      this.renderer = 'canvas';
    }
    enableCanvas() {
      this.calls.push('canvas');
    }
    releaseWebgl() {
      return false;
    }
    applySettings() {
      this.calls.push('settings');
    }
    fonts: string[] = [];
    applyFont(font: { fontFamily: string; fontSize: number; fontWeight: number; fontWeightBold: number }) {
      this.fonts.push(`${font.fontFamily} ${font.fontSize}px ${font.fontWeight}/${font.fontWeightBold}`);
    }
    serialize() {
      return `snapshot of ${this.written.join('')}`;
    }
    screenCanvases() {
      return [];
    }
    dispose() {
      this.calls.push('dispose');
    }
  }
  return { TerminalView: FakeTerminalView, paceRendering: () => {}, loadWebglRenderer: async () => null };
});

import { resetConfigStore, useConfigStore } from '../stores/configStore';
import { spawnedPtys } from '../backend/spawnedPtySet';
import { useTerminalSessionStore } from '../stores/terminalSessionStore';
import { useWorkspaceStore } from '../stores/workspaceStore';
import type { FrameClock } from './fitScheduler';
import { clipboard, primarySelection } from './clipboard';
import { BRACKETED_PASTE_END, BRACKETED_PASTE_START } from './input';
import { PaneController } from './paneController';
import { terminalRegistry } from '../stores/terminalRegistry';

type FakeView = {
  terminal: {
    dataHandlers: Array<(d: string) => void>;
    keyHandler: ((event: KeyboardEvent) => boolean) | null;
    modes: { bracketedPasteMode: boolean; mouseTrackingMode: string };
    select(text: string): void;
  };
  calls: string[];
  written: string[];
  fonts: string[];
};

const clock: FrameClock = {
  requestFrame: () => 0,
  cancelFrame: () => {},
  setTimeout: (cb, ms) => setTimeout(cb, ms),
  clearTimeout: (h) => clearTimeout(h),
};

let host: HTMLElement;
const controllers: PaneController[] = [];

async function mount(tab: { shell?: string; cwd?: string } = {}, options: { split?: boolean } = {}) {
  useWorkspaceStore.setState({
    tabs: [{ id: 'tab', kind: 'terminal', ptyId: 4, title: 'Terminal 1', shell: tab.shell ?? 'default', cwd: tab.cwd, displayContent: null }],
    activeTabId: 'tab',
    workspaceLayout: options.split ? ({ type: 'leaf', id: 'leaf', tabId: 'tab' } as never) : null,
  });
  const controller = new PaneController({ tabId: 'tab', ptyId: 4, host, visible: true, focused: true, clock, platform: 'linux' });
  controllers.push(controller);
  await controller.start();
  return { controller, view: views.at(-1) as FakeView };
}

beforeEach(() => {
  vi.useFakeTimers();
  resetConfigStore();
  spawnedPtys.clear();
  useTerminalSessionStore.getState().resetSessions();
  views.length = 0;
  bridge.handlers.clear();
  bridge.listen.mockImplementation(async (event: string, handler: (payload: unknown) => void) => {
    bridge.handlers.set(event, handler);
    return () => bridge.handlers.delete(event);
  });
  for (const fn of Object.values(backend)) fn.mockClear();
  faces.hold = false;
  faces.loads.length = 0;
  host = document.createElement('div');
  document.body.appendChild(host);
});

afterEach(() => {
  for (const c of controllers.splice(0)) c.dispose();
  host.remove();
  terminalRegistry.reset();
  useWorkspaceStore.setState({ tabs: [], activeTabId: null, workspaceLayout: null });
  vi.useRealTimers();
});

describe('pane controller', () => {
  it.each([
    [{ shell: 'default', cwd: '/work' }, 'spawnPty', [4, 120, 30, '/work']],
    [{ shell: '/bin/zsh' }, 'spawnPtyWithShell', [4, 120, 30, '/bin/zsh', null]],
  ] as const)('spawns %o with %s', async (tab, fn, args) => {
    await mount(tab);
    expect(backend[fn]).toHaveBeenCalledWith(...args);
    expect(spawnedPtys.has(4)).toBe(true);
    expect(bridge.handlers.has('pty-output-4') && bridge.handlers.has('pty-exit-4')).toBe(true);
  });

  it('keystrokes are written as they come and become the last input; the snapshot is taken as the pane goes', async () => {
    const { controller, view } = await mount();
    bridge.handlers.get('pty-output-4')!('$ ');
    view.terminal.dataHandlers[0]!('l');
    expect(backend.writeToPty).toHaveBeenCalledWith(4, 'l', { recordInput: true });
    const session = () => useTerminalSessionStore.getState().sessions.tab!;
    expect(session().lastInput).toBe('l');
    // The output's record is the tab's output consumer's (one writer), not the pane's.
    expect(session().plainTextTail).toBe('');
    // Nothing is serialised while the pane lives, however long it stays quiet.
    vi.advanceTimersByTime(10_000);
    expect(session().serializedSnapshot).toBe('');
    // Output the terminal has not parsed yet follows the serialised screen.
    (view as unknown as { holdWrites: boolean }).holdWrites = true;
    bridge.handlers.get('pty-output-4')!('ls');
    controller.dispose();
    expect(session().serializedSnapshot).toBe('snapshot of $ ls');
    expect(terminalRegistry.getRuntime('tab')).toBeNull();
  });

  it('tells the native side whether it shows the output: shown while visible in a shown page, else parked', async () => {
    const shown = () => backend.showPtyOutput.mock.calls.map(([id, on]) => `${id}:${on}`);
    const { controller } = await mount();
    expect(shown()).toEqual(['4:true']);
    controller.setVisibility(false, false); // another tab became active
    controller.setVisibility(true, true);
    const visibility = Object.getOwnPropertyDescriptor(Document.prototype, 'visibilityState')!;
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
    Object.defineProperty(document, 'visibilityState', visibility);
    document.dispatchEvent(new Event('visibilitychange'));
    controller.dispose();
    expect(shown()).toEqual(['4:true', '4:false', '4:true', '4:false', '4:true', '4:false']);
  });

  it.each([
    ['runs already', () => spawnedPtys.add(4)],
    ['is starting', () => void spawnedPtys.track(4, Promise.resolve())],
  ])('a shell that %s: what it wrote is on the screen before the start yields, and only once', async (_state, shell) => {
    shell();
    useTerminalSessionStore.getState().appendOutput('tab', '$ ');
    useWorkspaceStore.setState({
      tabs: [{ id: 'tab', kind: 'terminal', ptyId: 4, title: 'Terminal 1', shell: 'default', displayContent: null }],
      activeTabId: 'tab',
    });
    const controller = new PaneController({ tabId: 'tab', ptyId: 4, host, visible: true, focused: true, clock, platform: 'linux' });
    controllers.push(controller);
    const started = controller.start();
    const view = views.at(-1) as FakeView;
    // Still in the task that opened the terminal: its first frame is drawn after this.
    expect(view.written).toEqual(['$ ']);
    await started;
    await Promise.resolve();
    expect(view.written).toEqual(['$ ']);
    expect(bridge.handlers.has('pty-output-4') && bridge.handlers.has('pty-exit-4')).toBe(true);
    expect(backend.spawnPty).not.toHaveBeenCalled();
    bridge.handlers.get('pty-output-4')!('ls');
    expect(view.written).toEqual(['$ ', 'ls']);
  });

  it('a pane that goes unchanged, or with its tab closed, serialises nothing', async () => {
    const first = await mount();
    bridge.handlers.get('pty-output-4')!('out');
    first.controller.dispose();
    expect(useTerminalSessionStore.getState().sessions.tab!.serializedSnapshot).toBe('snapshot of out');
    const again = await mount();
    const serialize = vi.spyOn(again.view as unknown as { serialize(): string }, 'serialize');
    again.controller.dispose();
    expect(serialize).not.toHaveBeenCalled();
    const closing = await mount();
    const closingSerialize = vi.spyOn(closing.view as unknown as { serialize(): string }, 'serialize');
    bridge.handlers.get('pty-output-4')!('more');
    useWorkspaceStore.setState({ tabs: [], activeTabId: null });
    closing.controller.dispose();
    expect(closingSerialize).not.toHaveBeenCalled();
  });

  it('pastes follow the program: bracketed only when it asked, always outside the control record', async () => {
    const { view } = await mount();
    await terminalRegistry.pasteText('tab', 'pw\r\n');
    view.terminal.modes.bracketedPasteMode = true;
    await terminalRegistry.pasteText('tab', 'ls');
    expect(backend.writeToPty.mock.calls).toEqual([
      [4, 'pw\n', { recordInput: false }],
      [4, `${BRACKETED_PASTE_START}ls${BRACKETED_PASTE_END}`, { recordInput: false }],
    ]);
    expect(useTerminalSessionStore.getState().sessions.tab!.lastInput).toBe(`${BRACKETED_PASTE_START}ls${BRACKETED_PASTE_END}`);

    useConfigStore.getState().updateConfig({ keyboard: { ignoreBracketedPasteMode: true } }, { persist: false, broadcast: false });
    await terminalRegistry.pasteText('tab', 'x');
    expect(backend.writeToPty.mock.calls.at(-1)).toEqual([4, 'x', { recordInput: false }]);
  });

  it('takes a system paste event with text over entirely; one without text is left alone', async () => {
    await mount();
    const textarea = host.querySelector('textarea')!;
    const seenByTerminal = vi.fn();
    textarea.addEventListener('paste', seenByTerminal);
    const paste = (text: string) => {
      const event = new Event('paste', { bubbles: true, cancelable: true });
      Object.defineProperty(event, 'clipboardData', { value: { getData: () => text } });
      textarea.dispatchEvent(event);
      return event;
    };
    const taken = paste('echo hi');
    await vi.runAllTimersAsync();
    expect(taken.defaultPrevented).toBe(true);
    expect(backend.writeToPty).toHaveBeenCalledWith(4, 'echo hi', { recordInput: false });
    const empty = paste('');
    expect(empty.defaultPrevented).toBe(false);
    expect(seenByTerminal).toHaveBeenCalledTimes(1);
  });

  it('on Linux the selection becomes PRIMARY, which a middle click and Shift+Insert paste; Ctrl+Shift+V pastes CLIPBOARD', async () => {
    const { view } = await mount();
    await clipboard.writeText('from clipboard');
    view.terminal.select('selected text');
    expect(primarySelection.lastText()).toBe('selected text');
    view.terminal.select('');
    expect(primarySelection.lastText()).toBe('selected text');

    const textarea = host.querySelector('textarea')!;
    const release = (button: number, shiftKey = false) => {
      const event = new MouseEvent('mouseup', { bubbles: true, cancelable: true, button, shiftKey });
      textarea.dispatchEvent(event);
      return event;
    };
    const writes = async () => {
      await vi.runAllTimersAsync();
      const sent = backend.writeToPty.mock.calls.map((call) => (call as unknown[])[1]);
      backend.writeToPty.mockClear();
      return sent;
    };
    expect(release(1).defaultPrevented).toBe(true);
    expect(await writes()).toEqual(['selected text']);
    expect(release(0).defaultPrevented).toBe(false);
    expect(await writes()).toEqual([]);

    // A program that tracks the mouse gets the middle button; Shift takes it back. The web view never pastes.
    view.terminal.modes.mouseTrackingMode = 'vt200';
    expect(release(1).defaultPrevented).toBe(true);
    expect(await writes()).toEqual([]);
    release(1, true);
    expect(await writes()).toEqual(['selected text']);

    const key = (k: string, mods: KeyboardEventInit) => view.terminal.keyHandler!(new KeyboardEvent('keydown', { key: k, ...mods }));
    expect(key('Insert', { shiftKey: true })).toBe(false);
    expect(key('V', { ctrlKey: true, shiftKey: true })).toBe(false);
    expect(await writes()).toEqual(['selected text', 'from clipboard']);
  });

  it('follows features.gpuAcceleration and records the renderer', async () => {
    const { view } = await mount();
    expect(view.calls).toEqual(['webgl']);
    useConfigStore.getState().updateConfig({ features: { gpuAcceleration: false } }, { persist: false, broadcast: false });
    expect(view.calls.slice(1)).toEqual(['settings', 'no webgl']);
    expect(terminalRegistry.getRuntime('tab')!.webglRequested).toBe(false);
    useConfigStore.getState().updateConfig({ features: { gpuAcceleration: true } }, { persist: false, broadcast: false });
    expect(view.calls.at(-1)).toBe('webgl');
  });

  it('where GL is software only, draws through the canvas add-on while WebGL stays requested', async () => {
    bridge.softwareGl = true;
    try {
      const { view } = await mount();
      expect(view.calls).toEqual(['canvas']);
      expect(terminalRegistry.getRuntime('tab')).toMatchObject({ renderer: 'canvas', webglRequested: true });
      useConfigStore.getState().updateConfig({ features: { gpuAcceleration: false } }, { persist: false, broadcast: false });
      useConfigStore.getState().updateConfig({ features: { gpuAcceleration: true } }, { persist: false, broadcast: false });
      window.dispatchEvent(new Event('focus'));
      expect(view.calls.filter((c) => c === 'webgl')).toEqual([]);
      expect(terminalRegistry.getRuntime('tab')!.webglRequested).toBe(true);
    } finally {
      bridge.softwareGl = false;
    }
  });

  it('a new font reaches the view once its faces at both weights have loaded, the newest asked for winning', async () => {
    const { view } = await mount();
    await vi.advanceTimersByTimeAsync(0);
    const first = view.fonts.slice();
    expect(first).toHaveLength(1);
    faces.hold = true;
    const terminalFont = (patch: object) =>
      useConfigStore.getState().updateTerminalFontSettings(patch, { persist: false, broadcast: false });
    terminalFont({ fontFamily: "'Fira Code Bundled', monospace", fontWeight: 400 });
    useConfigStore.getState().updateConfig({ theme: { terminal: { fontWeightBold: 600 } } }, { persist: false, broadcast: false });
    expect(faces.loads.map((l) => `${l.family} ${l.weight}`)).toEqual([
      "'Fira Code Bundled', monospace 400", "'Fira Code Bundled', monospace 700",
      "'Fira Code Bundled', monospace 400", "'Fira Code Bundled', monospace 600",
    ]);
    // Until the faces are there the pane keeps its font; the older request, once done, changes nothing.
    for (const load of faces.loads.slice(0, 2)) load.done();
    await vi.advanceTimersByTimeAsync(0);
    expect(view.fonts).toEqual(first);
    for (const load of faces.loads.slice(2)) load.done();
    await vi.advanceTimersByTimeAsync(0);
    expect(view.fonts).toEqual([...first, "'Fira Code Bundled', monospace 14px 400/600"]);
    // A change beside the font (a colour) leaves the font as it is.
    useConfigStore.getState().updateConfig({ theme: { terminal: { foreground: '#ffffff' } } }, { persist: false, broadcast: false });
    await vi.advanceTimersByTimeAsync(0);
    expect(faces.loads).toHaveLength(4);
    expect(view.fonts).toHaveLength(2);
  });

  it('a pane opened in a font the page has loaded already leaves its glyphs as they are', async () => {
    Object.defineProperty(document, 'fonts', { configurable: true, value: { check: () => true } });
    try {
      const { view } = await mount();
      await vi.advanceTimersByTimeAsync(0);
      expect(view.fonts).toEqual([]);
    } finally {
      delete (document as { fonts?: unknown }).fonts;
    }
  });

  it('a fit that wanted the focus takes it from no one or another terminal, never from a menu opened since', async () => {
    const { view } = await mount();
    const focus = vi.spyOn(view.terminal as unknown as { focus(): void }, 'focus');
    const elsewhere = document.body.appendChild(document.createElement('div'));
    elsewhere.innerHTML = '<div class="xterm"><textarea id="other"></textarea></div><button id="item" role="menuitem">Rename</button>';
    const cases = [
      ['no one', () => (document.activeElement as HTMLElement | null)?.blur(), 1],
      ['another terminal', () => document.getElementById('other')!.focus(), 1],
      ['a menu item', () => document.getElementById('item')!.focus(), 0],
    ] as const;
    try {
      for (const [what, place, times] of cases) {
        place();
        focus.mockClear();
        window.dispatchEvent(new Event('focus'));
        await vi.runAllTimersAsync();
        expect(focus.mock.calls.length > 0 ? 1 : 0, what).toBe(times);
      }
    } finally {
      elsewhere.remove();
    }
  });

  it('keys typed before the shell runs are written once it does, in order', async () => {
    let started!: () => void;
    backend.spawnPty.mockImplementationOnce(() => new Promise<void>((resolve) => (started = resolve)));
    useWorkspaceStore.setState({
      tabs: [{ id: 'tab', kind: 'terminal', ptyId: 4, title: 'Terminal 1', shell: 'default', displayContent: null }],
      activeTabId: 'tab',
      workspaceLayout: null,
    });
    const controller = new PaneController({ tabId: 'tab', ptyId: 4, host, visible: true, focused: true, clock, platform: 'linux' });
    controllers.push(controller);
    const running = controller.start();
    await vi.advanceTimersByTimeAsync(0);
    const view = views.at(-1) as FakeView;
    for (const key of ['e', 'c', 'h', 'o']) view.terminal.dataHandlers[0]!(key);
    expect(backend.writeToPty).not.toHaveBeenCalled();
    started();
    await running;
    view.terminal.dataHandlers[0]!('\r');
    await vi.advanceTimersByTimeAsync(0);
    expect(backend.writeToPty.mock.calls.map((call) => (call as unknown[])[1])).toEqual(['e', 'c', 'h', 'o', '\r']);
  });

  it('unmounting removes the listeners and the registry entry, and stops a slow paste', async () => {
    const { controller, view } = await mount();
    const slow = controller.pasteSlowly('s'.repeat(3_000));
    await vi.advanceTimersByTimeAsync(0);
    controller.dispose();
    await vi.runAllTimersAsync();
    expect(await slow).toBe(false);
    expect(backend.writeToPty).toHaveBeenCalledTimes(1);
    expect(bridge.handlers.size).toBe(0);
    expect(terminalRegistry.get('tab')).toBeNull();
    expect(view.calls.at(-1)).toBe('dispose');
    expect(spawnedPtys.has(4)).toBe(true);
  });
});
