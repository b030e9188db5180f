// The one object that owns a pane's xterm.js terminal: its add-ons, its renderer (WebGL,
// else the canvas add-on), the write path and the size. It knows nothing about PTYs;
// the pane controller feeds it output and takes its input and size changes.

import { CanvasAddon } from '@xterm/addon-canvas';
import { FitAddon } from '@xterm/addon-fit';
import { SearchAddon } from '@xterm/addon-search';
import { SerializeAddon } from '@xterm/addon-serialize';
import { Unicode11Addon } from '@xterm/addon-unicode11';
import { WebLinksAddon } from '@xterm/addon-web-links';
import type { WebglAddon } from '@xterm/addon-webgl';
import { Terminal, type ITerminalInitOnlyOptions, type ITerminalOptions } from '@xterm/xterm';
import '@xterm/xterm/css/xterm.css';
import { fitCanvasGlyphs, fitWebglGlyphs } from './glyphFit';
import type { TerminalViewOptions } from './terminalOptions';
import type { InputPlatform } from './platform';
import type { TerminalRenderer } from '../stores/terminalRegistry';

export const SCROLLBACK_LINES = 10_000;

type WebglModule = typeof import('@xterm/addon-webgl');
let webglModule: WebglModule | null = null;
let webglLoad: Promise<WebglModule | null> | null = null;

/**
 * Loads the WebGL renderer's code, once a page (a failed load may be tried again). It is not
 * part of the window's first script: where GL is software only the panes never draw with it.
 */
export function loadWebglRenderer(): Promise<WebglModule | null> {
  webglLoad ??= import('@xterm/addon-webgl').then(
    (loaded) => (webglModule = loaded),
    () => {
      webglLoad = null;
      return null;
    },
  );
  return webglLoad;
}

export type TerminalFont = Pick<TerminalViewOptions, 'fontFamily' | 'fontSize' | 'fontWeight' | 'fontWeightBold'>;

export interface TerminalViewSettings {
  view: TerminalViewOptions;
  ignoreBracketedPasteMode: boolean;
  cols: number;
  rows: number;
  platform: InputPlatform;
}

export interface TerminalViewHooks {
  /** A link was activated. */
  openLink(uri: string): void;
  /** The renderer changed (WebGL loaded, or a fall back to the canvas add-on). */
  rendererChanged(renderer: TerminalRenderer, reason: string, error?: unknown): void;
  /** Something the view could not do and went on without. */
  warn?(message: string, error: unknown): void;
}

export function terminalOptions(settings: TerminalViewSettings): ITerminalOptions & ITerminalInitOnlyOptions {
  const { view } = settings;
  const mac = settings.platform === 'macos';
  return {
    theme: { ...view.theme },
    fontFamily: view.fontFamily,
    fontSize: view.fontSize,
    fontWeight: view.fontWeight as ITerminalOptions['fontWeight'],
    fontWeightBold: view.fontWeightBold as ITerminalOptions['fontWeightBold'],
    cursorBlink: view.cursorBlink,
    drawBoldTextInBrightColors: view.drawBoldTextInBrightColors,
    // Text glyphs wider than their one cell are narrowed to it; glyphFit.ts does the rest.
    rescaleOverlappingGlyphs: true,
    ignoreBracketedPasteMode: settings.ignoreBracketedPasteMode,
    scrollback: SCROLLBACK_LINES,
    allowProposedApi: true,
    allowTransparency: true,
    // A Unix PTY: xterm.js's Windows mode would break reflow, selection and copies.
    windowsMode: false,
    macOptionIsMeta: mac,
    macOptionClickForcesSelection: mac,
    cols: Math.max(1, Math.floor(settings.cols) || 1),
    rows: Math.max(1, Math.floor(settings.rows) || 1),
  };
}

/**
 * The WebGL add-on redraws the whole screen on every frame but never clears its drawing
 * buffer first: it paints the default background as a rectangle, which over a transparent
 * background blends into nothing, and the buffer is preserved between frames (the effects
 * capture and the preview image read it at any time). Old glyphs, backgrounds and cursor
 * blocks would stay on screen. This clears the buffer to transparent before each frame.
 * Throws when the add-on does not have the shape this relies on.
 */
export function clearEachWebglFrame(addon: WebglAddon): void {
  const renderer = (addon as unknown as { _renderer?: { renderRows?: unknown; _gl?: unknown } })._renderer;
  const renderRows = renderer?.renderRows;
  const gl = renderer?._gl as WebGL2RenderingContext | undefined;
  if (!renderer || typeof renderRows !== 'function' || typeof gl?.clear !== 'function') {
    throw new Error('the WebGL renderer cannot clear its frames');
  }
  renderer.renderRows = function clearedRenderRows(this: unknown, start: number, end: number) {
    gl.clearColor(0, 0, 0, 0);
    gl.clear(gl.COLOR_BUFFER_BIT);
    return (renderRows as (start: number, end: number) => void).call(this, start, end);
  };
}

interface ViewportInternals {
  _viewportElement?: HTMLElement;
  _innerRefresh?: () => void;
  _ignoreNextScrollEvent?: boolean;
}

/**
 * xterm.js's viewport sets the scroll area's height for the buffer and then the scroll
 * position of the line shown, and takes the scroll event that follows as its own. When the
 * area shrinks (the scrollback was cleared: `clear`, `reset`), the browser clamps the position
 * by itself; when that clamp already is the position xterm.js wants, xterm.js sets nothing and
 * expects no event, so the clamp's event reaches it as a user's scroll. By then a burst of output
 * has moved the buffer on: xterm.js scrolls back to the clamped line and stops following the
 * output, and the view stays there until a key brings it back. This marks every scroll event of
 * a refresh that moved the position as the viewport's own. Throws when the viewport does not
 * have the shape this relies on.
 */
export function keepViewportFollowing(terminal: Terminal): void {
  const viewport = (terminal as unknown as { _core?: { viewport?: ViewportInternals } })._core?.viewport;
  const element = viewport?._viewportElement;
  const refresh = viewport?._innerRefresh;
  if (!viewport || !element || typeof refresh !== 'function' || typeof viewport._ignoreNextScrollEvent !== 'boolean') {
    throw new Error('the terminal viewport cannot be kept following its output');
  }
  viewport._innerRefresh = function refreshMarkingItsScroll(this: ViewportInternals) {
    const before = element.scrollTop;
    refresh.call(this);
    if (element.scrollTop !== before) this._ignoreNextScrollEvent = true;
  };
}

interface RenderDebouncerInternals {
  _innerRefresh?: () => void;
  _animationFrame?: number;
  refresh?: (rowStart: number | undefined, rowEnd: number | undefined, rowCount: number) => void;
}

/** A frame at 60 Hz: output drawn at once no more often than this. */
export const IMMEDIATE_DRAW_GAP_MS = 16;

/**
 * Draws at most once every `intervalMs` while `busy()` says a flood is being parsed, and at
 * once otherwise: rows that change while no flood waits are drawn right after the task that
 * changed them (a key's echo, a prompt) when the last draw is a frame or more ago, instead of
 * waiting for the next animation frame; changes closer together than that wait for the frame,
 * so the terminal still draws at most about once a frame. A frame of a screen full of long
 * lines costs the page's one thread as much as parsing a good part of a chunk; during a flood
 * nobody reads the frames in between, and the time goes to the parser instead.
 * Throws when the renderer does not have the shape this relies on.
 */
export function paceRendering(terminal: Terminal, busy: () => boolean, intervalMs: number): void {
  const core = (terminal as unknown as { _core?: { _renderService?: { _renderDebouncer?: RenderDebouncerInternals } } })._core;
  const debouncer = core?._renderService?._renderDebouncer;
  const innerRefresh = debouncer?._innerRefresh;
  const refresh = debouncer?.refresh;
  if (!debouncer || typeof innerRefresh !== 'function' || typeof refresh !== 'function' || typeof requestAnimationFrame !== 'function') {
    throw new Error('the terminal renderer cannot be paced');
  }
  let last = -Infinity;
  let drawQueued = false;
  debouncer._innerRefresh = function pacedRefresh(this: RenderDebouncerInternals) {
    const now = performance.now();
    if (now - last < intervalMs && busy()) {
      // Not yet: the rows stay marked, and the next frame asks again.
      this._animationFrame = requestAnimationFrame(() => this._innerRefresh?.());
      return;
    }
    last = now;
    innerRefresh.call(this);
  };
  debouncer.refresh = function refreshSoon(this: RenderDebouncerInternals, rowStart, rowEnd, rowCount) {
    refresh.call(this, rowStart, rowEnd, rowCount);
    if (drawQueued || busy() || performance.now() - last < IMMEDIATE_DRAW_GAP_MS) return;
    drawQueued = true;
    // After the task that changed the rows (the parser's slice, which may ask for several).
    queueMicrotask(() => {
      drawQueued = false;
      const frame = this._animationFrame;
      if (frame === undefined || busy()) return;
      cancelAnimationFrame(frame);
      this._innerRefresh?.();
    });
  };
}

/**
 * Draws every row again without counting them as changed (the renderer's redraw; a terminal
 * without it is refreshed).
 */
function redrawRows(terminal: Terminal): void {
  const service = (terminal as unknown as { _core?: { _renderService?: { refreshRows?: (start: number, end: number, redrawOnly?: boolean) => void } } })._core
    ?._renderService;
  if (typeof service?.refreshRows === 'function') service.refreshRows(0, terminal.rows - 1, true);
  else terminal.refresh(0, terminal.rows - 1);
}

/** Runs `callback` after the next animation frame and the timeouts queued before it. */
function afterQueuedSyncs(callback: () => void): void {
  if (typeof requestAnimationFrame !== 'function') {
    setTimeout(callback, 0);
    return;
  }
  requestAnimationFrame(() => setTimeout(callback, 0));
}

/** A lost context or a half-loaded add-on may already have torn itself down. */
function disposeQuietly(addon: { dispose(): void } | null): void {
  if (!addon) return;
  try {
    addon.dispose();
  } catch {
    // Nothing left to release.
  }
}

/** The views of this page that are not disposed (they may share glyph atlases). */
const liveViews = new Set<TerminalView>();

/**
 * Output written before a view's first frame with output in it, up to this many units in all,
 * is parsed at once rather than in xterm.js's next timer task: a timer task runs only after
 * the page's pending rendering, so the shell's first prompt would miss the first frame (the
 * whole window's first paint) and show a frame later. Past the first frame, or past this much,
 * xterm.js parses in its own tasks, a slice at a time.
 */
export const FIRST_OUTPUT_AT_ONCE = 16 * 1024;

/** xterm.js's write buffer, reached for its synchronous parse (xterm.js 5). */
interface WriteBufferAccess {
  _core?: { _writeBuffer?: { writeSync?: (data: string) => void } };
}

export class TerminalView {
  readonly terminal: Terminal;
  private readonly fitAddon = new FitAddon();
  private readonly searchAddon = new SearchAddon();
  private readonly serializeAddon = new SerializeAddon();
  private webgl: WebglAddon | null = null;
  /** WebGL was asked for while its code still loaded: the canvas draws until it has. */
  private webglWaiting = false;
  private canvas: CanvasAddon | null = null;
  private host: HTMLElement | null = null;
  private disposed = false;
  private fitted = false;
  /** Units that may still be parsed at once (FIRST_OUTPUT_AT_ONCE); none once a frame showed output. */
  private atOnce = FIRST_OUTPUT_AT_ONCE;

  constructor(settings: TerminalViewSettings, private readonly hooks: TerminalViewHooks) {
    this.terminal = new Terminal({
      ...terminalOptions(settings),
      // Hyperlinks a program prints (OSC 8) open the same way as detected links.
      linkHandler: { activate: (_event, uri) => this.hooks.openLink(uri) },
    });
    this.terminal.loadAddon(this.fitAddon);
    this.terminal.loadAddon(this.searchAddon);
    this.terminal.loadAddon(this.serializeAddon);
    this.terminal.loadAddon(new WebLinksAddon((_event, uri) => this.hooks.openLink(uri)));
    // Unicode 11 widths, as the shells and full-screen programs count them: emoji take two cells.
    this.terminal.loadAddon(new Unicode11Addon());
    this.terminal.unicode.activeVersion = '11';
    // The first frame drawn after output was written ends the parsing at once.
    const firstFrame = this.terminal.onRender(() => {
      if (this.atOnce === FIRST_OUTPUT_AT_ONCE) return;
      this.atOnce = 0;
      firstFrame.dispose();
    });
    liveViews.add(this);
  }

  open(host: HTMLElement): void {
    this.host = host;
    this.terminal.open(host);
    // A canvas add-on loaded before the opening starts its renderer within it.
    const canvas = this.canvas;
    if (canvas) {
      if (this.screenCanvases().length > 0) {
        this.fitGlyphs(() => fitCanvasGlyphs(canvas));
      } else {
        // Its start failed inside the opening: xterm.js draws with its DOM renderer.
        this.canvas = null;
        disposeQuietly(canvas);
        this.hooks.rendererChanged('canvas', 'canvas load failed');
      }
    }
    try {
      keepViewportFollowing(this.terminal);
    } catch {
      // Another xterm.js: its own viewport rules apply.
    }
  }

  get renderer(): TerminalRenderer {
    return this.webgl ? 'webgl' : 'canvas';
  }

  get cols(): number {
    return this.terminal.cols;
  }

  get rows(): number {
    return this.terminal.rows;
  }

  /** Whether the program in the terminal turned bracketed paste on. */
  get bracketedPasteMode(): boolean {
    return this.terminal.modes.bracketedPasteMode;
  }

  /** Screen output; `done` runs once xterm.js has parsed it (the flow-control hook). */
  write(data: string, done?: () => void): void {
    if (this.disposed) return;
    if (data.length <= this.atOnce) {
      const buffer = (this.terminal as unknown as WriteBufferAccess)._core?._writeBuffer;
      if (typeof buffer?.writeSync === 'function') {
        this.atOnce -= data.length;
        buffer.writeSync(data);
        done?.();
        return;
      }
    }
    // From here on in xterm.js's order of writes: nothing later is parsed ahead of this.
    this.atOnce = 0;
    this.terminal.write(data, done);
  }

  applySettings(view: TerminalViewOptions, ignoreBracketedPasteMode: boolean): void {
    const options = this.terminal.options;
    options.theme = { ...view.theme };
    options.cursorBlink = view.cursorBlink;
    options.drawBoldTextInBrightColors = view.drawBoldTextInBrightColors;
    options.ignoreBracketedPasteMode = ignoreBracketedPasteMode;
  }

  /**
   * Sets the font, once its faces can be drawn (the caller waits for them). Both renderers
   * measure the cell only when the font options change, and keep the glyphs they drew in an
   * atlas that xterm.js shares between the terminals of one font: a family set while its face
   * was still loading (a pane opened meanwhile) stays measured and drawn in the fallback font.
   * So the cell is measured again and the glyphs of every terminal of the page are drawn anew,
   * all in one go: a WebGL terminal whose shared atlas another one emptied would otherwise draw
   * from where its glyphs used to be.
   */
  applyFont(font: TerminalFont): void {
    if (this.disposed) return;
    const options = this.terminal.options;
    if (options.fontFamily !== font.fontFamily) options.fontFamily = font.fontFamily;
    if (options.fontSize !== font.fontSize) options.fontSize = font.fontSize;
    if (options.fontWeight !== font.fontWeight) options.fontWeight = font.fontWeight as ITerminalOptions['fontWeight'];
    if (options.fontWeightBold !== font.fontWeightBold) {
      options.fontWeightBold = font.fontWeightBold as ITerminalOptions['fontWeightBold'];
    }
    const core = (this.terminal as unknown as { _core?: { _charSizeService?: { measure?: () => void } } })._core;
    core?._charSizeService?.measure?.();
    for (const view of liveViews) view.terminal.clearTextureAtlas();
  }

  /**
   * Fits to the host element; false when it has no size or the terminal refused. A fit that
   * leaves the grid as it was only redraws: a full refresh counts as new rows on the screen,
   * and the link under the pointer is then found anew, so a click that fits the pane (the
   * focus it gives) between its press and its release would never open the link.
   */
  fit(): boolean {
    const host = this.host;
    if (this.disposed || !host || !host.isConnected || !(host.clientWidth > 0) || !(host.clientHeight > 0)) return false;
    const [cols, rows] = [this.terminal.cols, this.terminal.rows];
    this.fitAddon.fit();
    if (this.terminal.cols !== cols || this.terminal.rows !== rows) this.terminal.refresh(0, this.terminal.rows - 1);
    else redrawRows(this.terminal);
    return true;
  }

  redraw(): void {
    if (this.disposed) return;
    this.terminal.refresh(0, this.terminal.rows - 1);
  }

  /**
   * Loads WebGL; a failure falls back to the canvas add-on. Answers the renderer in use. While
   * the renderer's code still loads, the canvas add-on draws and WebGL takes over once it has.
   */
  enableWebgl(): TerminalRenderer {
    if (this.disposed || this.webgl) return this.renderer;
    if (!webglModule) {
      this.enableCanvas();
      this.webglWaiting = true;
      void loadWebglRenderer().then((loaded) => {
        if (!this.webglWaiting || this.disposed) return;
        this.webglWaiting = false;
        if (loaded) this.enableWebgl();
        else this.hooks.rendererChanged('canvas', 'webgl load failed');
      });
      return 'canvas';
    }
    this.webglWaiting = false;
    const addon = new webglModule.WebglAddon(true);
    try {
      this.disposeCanvas();
      this.terminal.loadAddon(addon);
      clearEachWebglFrame(addon);
    } catch (error) {
      disposeQuietly(addon);
      this.enableCanvas();
      this.hooks.rendererChanged('canvas', 'webgl load failed', error);
      return 'canvas';
    }
    this.webgl = addon;
    this.fitGlyphs(() => fitWebglGlyphs(addon));
    addon.onContextLoss(() => {
      if (this.webgl !== addon) return;
      this.dropWebgl();
      this.enableCanvas();
      this.hooks.rendererChanged('canvas', 'webgl context lost');
    });
    this.hooks.rendererChanged('webgl', 'webgl enabled');
    return 'webgl';
  }

  /** Back to the canvas add-on (GPU rendering switched off). */
  disableWebgl(): void {
    if (this.disposed) return;
    const had = this.webgl !== null;
    this.dropWebgl();
    this.enableCanvas();
    if (had) this.hooks.rendererChanged('canvas', 'webgl disabled');
  }

  /** Releases the GPU context while the page is hidden; nothing else takes its place. */
  releaseWebgl(): boolean {
    const had = this.webgl !== null;
    this.dropWebgl();
    return had;
  }

  enableCanvas(): void {
    if (this.disposed || this.canvas || this.webgl) return;
    const addon = new CanvasAddon();
    try {
      this.terminal.loadAddon(addon);
      this.canvas = addon;
    } catch (error) {
      // xterm.js keeps its DOM renderer.
      this.hooks.rendererChanged('canvas', 'canvas load failed', error);
      return;
    }
    // Before the opening the add-on starts with it, and open() fits the glyphs then.
    if (this.terminal.element) this.fitGlyphs(() => fitCanvasGlyphs(addon));
  }

  /** Whether the current renderer holds wide glyphs to their cells (diagnostics). */
  get glyphsFitted(): boolean {
    return this.fitted;
  }

  /** Glyphs held to their cells; a renderer that cannot do it still draws. */
  private fitGlyphs(install: () => void): void {
    this.fitted = false;
    try {
      install();
      this.fitted = true;
    } catch (error) {
      this.hooks.warn?.('Terminal glyphs are not fitted to their cells', error);
    }
  }

  /** The canvases the screen is drawn on, bottom layer first. */
  screenCanvases(): HTMLCanvasElement[] {
    const screen = this.host?.querySelector('.xterm-screen');
    return screen ? [...screen.querySelectorAll('canvas')] : [];
  }

  findNext(term: string): boolean {
    return this.searchAddon.findNext(term);
  }

  findPrevious(term: string): boolean {
    return this.searchAddon.findPrevious(term);
  }

  serialize(): string {
    return this.serializeAddon.serialize();
  }

  /** The visible screen as plain text, one line per row. */
  screenText(): string {
    const buffer = this.terminal.buffer.active;
    const lines: string[] = [];
    for (let y = 0; y < this.terminal.rows; y += 1) {
      lines.push(buffer.getLine(buffer.viewportY + y)?.translateToString(true) ?? '');
    }
    return lines.join('\n');
  }

  dispose(): void {
    if (this.disposed) return;
    this.disposed = true;
    liveViews.delete(this);
    this.dropWebgl();
    this.disposeCanvas();
    this.host = null;
    // xterm.js queues a scroll-area sync after open (a timeout) and after reset (a frame) that it
    // does not cancel on dispose, and the sync reads the renderer the dispose removed: a pane
    // mounted and unmounted at once (a layout opened over new tabs) would throw from each. The
    // terminal goes once both have run; nothing reaches it meanwhile.
    const terminal = this.terminal;
    afterQueuedSyncs(() => terminal.dispose());
  }

  private dropWebgl(): void {
    this.webglWaiting = false;
    const addon = this.webgl;
    this.webgl = null;
    disposeQuietly(addon);
  }

  private disposeCanvas(): void {
    const addon = this.canvas;
    this.canvas = null;
    disposeQuietly(addon);
  }
}
