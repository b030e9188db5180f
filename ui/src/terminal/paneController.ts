// One mounted terminal pane without React: the terminal view, its PTY binding, the
// input paths, fits, snapshots, renderer switches and the registry entry. The React
// component creates it when its element exists, passes the visible and focused flags
// on, and disposes it when it unmounts.

import { openExternalLink, resizePty, showPtyOutput, writeToPty } from '../backend';
import { listen, softwareGlOnly } from '../bridge';
import type { AppConfig } from '../config/types';
import { appI18n } from '../i18n/instance';
import { logDebug, logError, logWarn } from '../reporting/logger';
import { useConfigStore } from '../stores/configStore';
import { TERMINAL_LAYOUT_SYNC_EVENT } from '../stores/profileStore';
import { spawnedPtys } from '../backend/spawnedPtySet';
import { useTerminalSessionStore } from '../stores/terminalSessionStore';
import { DEFAULT_SHELL, useWorkspaceStore } from '../stores/workspaceStore';
import { terminalViewOptions } from './terminalOptions';
import { clipboard, primarySelection } from './clipboard';
import { choosePostProcess, paneEffects, postProcessKey, type PostProcessKind, type PostProcessRenderer } from './effects';
import { FitScheduler, browserClock, type FrameClock } from './fitScheduler';
import {
  InputSequence,
  PendingInput,
  SlowPaster,
  handleTerminalKey,
  isPrimaryPasteClick,
  planPaste,
  runPaste,
  shouldBracket,
  typeHeldKey,
  type InputSource,
  type PasteIO,
} from './input';
import { receiveHeldKeys } from './keyHandoff';
import { currentPlatform, type InputPlatform } from './platform';
import { previewDataUrl } from './preview';
import { outputFlow } from './outputFlow';
import { PtyBinding } from './ptyBinding';
import { ScreenFeed } from './screenFeed';
import { spawnTabShell } from './tabShell';
import { terminalRegistry, type TerminalPaneActions, type TerminalRenderer } from '../stores/terminalRegistry';
import { waitForFontStack } from '../fonts/loading';
import { TerminalView, loadWebglRenderer, paceRendering, type TerminalFont } from './terminalView';

const SCOPE = 'terminal';
export const SINGLE_VIEW_RESIZE_WAIT_MS = 50;
export const SPLIT_VIEW_RESIZE_WAIT_MS = 120;
/** Output waiting in xterm.js that makes a flood: while there is this much, the pane draws ... */
export const FLOOD_UNITS = 128 * 1024;
/** ... at most once in this many milliseconds. */
export const FLOOD_FRAME_MS = 50;

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

function now(): number {
  return typeof performance !== 'undefined' ? performance.now() : Date.now();
}

function isSplitView(): boolean {
  return useWorkspaceStore.getState().workspaceLayout !== null;
}

function config(): AppConfig {
  return useConfigStore.getState().config;
}

function gpuWanted(cfg: AppConfig): boolean {
  return cfg.features.gpuAcceleration !== false;
}

/**
 * Whether the pane draws through WebGL when GPU rendering is wanted. Where GL is software only,
 * the page is drawn without GL compositing and a WebGL screen would be rasterised by the CPU and
 * then read back into the page on every frame: the 2D canvas renderer does the same work once.
 */
function webglUsable(): boolean {
  return !softwareGlOnly();
}

// A page that may draw with WebGL starts loading its code with the pane's, so the first pane
// rarely has to wait for it.
if (typeof window !== 'undefined' && webglUsable()) void loadWebglRenderer();

/** Logs the first 20 chunks and every 50th after. */
export function shouldLogChunk(count: number): boolean {
  return count <= 20 || count % 50 === 0;
}

function sleep(ms: number): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

/** Waits until the font can be drawn at its weights (its built-in faces loaded); failures are logged, never thrown. */
async function fontReady(font: TerminalFont): Promise<void> {
  try {
    await Promise.all([...new Set([font.fontWeight, font.fontWeightBold])].map((weight) => waitForFontStack(font.fontFamily, weight)));
  } catch (error) {
    logWarn(SCOPE, 'Font readiness check failed', { family: font.fontFamily, error: errorText(error) });
  }
}

function terminalFont(cfg: AppConfig): TerminalFont {
  const { fontFamily, fontSize, fontWeight, fontWeightBold } = terminalViewOptions(cfg.theme.terminal);
  return { fontFamily, fontSize, fontWeight, fontWeightBold };
}

function fontKey(font: TerminalFont): string {
  return JSON.stringify([font.fontFamily, font.fontSize, font.fontWeight, font.fontWeightBold]);
}

/** Whether the page can already draw the font at both weights (false where it cannot tell). */
function fontLoaded(font: TerminalFont): boolean {
  const fonts = typeof document !== 'undefined' ? document.fonts : undefined;
  if (!fonts || typeof fonts.check !== 'function') return false;
  try {
    return [font.fontWeight, font.fontWeightBold].every((weight) => fonts.check(`${weight} ${font.fontSize}px ${font.fontFamily}`));
  } catch {
    return false;
  }
}

export interface PaneControllerOptions {
  tabId: string;
  ptyId: number;
  /** The element the terminal opens in. */
  host: HTMLElement;
  /** Where post-processing canvases go (defaults to the host's parent). */
  effectsContainer?: HTMLElement;
  visible: boolean;
  focused: boolean;
  clock?: FrameClock;
  platform?: InputPlatform;
}

export class PaneController {
  readonly tabId: string;
  readonly ptyId: number;
  readonly view: TerminalView;
  private readonly host: HTMLElement;
  private readonly effectsContainer: HTMLElement | null;
  private readonly clock: FrameClock;
  private readonly platform: InputPlatform;
  private readonly binding: PtyBinding;
  /** The snapshot went back on the screen as the pane started: the reattach leaves it. */
  private restoredAtStart = false;
  private readonly feed: ScreenFeed;
  private readonly fits: FitScheduler;
  private readonly slowPaster: SlowPaster;
  private visible: boolean;
  private focused: boolean;
  private disposed = false;
  private webglWanted: boolean;
  /** Output or input came since the last snapshot. */
  private changedSinceSnapshot = false;
  private resizeTimer: ReturnType<typeof setTimeout> | null = null;
  private lastObservedSize = { width: 0, height: 0 };
  private chunkCount = 0;
  private postProcess: { kind: PostProcessKind; key: string; renderer: PostProcessRenderer } | null = null;
  /** The key of a pass that could not start, so unrelated changes do not retry it. */
  private refusedPostProcessKey = '';
  private cleanups: Array<() => void> = [];
  /**
   * The font last asked for (the view is given it once its faces load), and the one the view was
   * created with when the page could already draw it (nothing to redraw for that one).
   */
  private font = { key: '', generation: 0 };
  private readonly drawnFontKey: string;
  private writeObservers = new Set<(text: string) => void>();
  /** Input made before the shell runs waits here. */
  private readonly pendingInput = new PendingInput();
  private readonly inputSequence = new InputSequence();
  /** What the native side was last told: the output shown here, or kept there (null: nothing yet). */
  private outputShown: boolean | null = null;

  constructor(options: PaneControllerOptions) {
    this.tabId = options.tabId;
    this.ptyId = options.ptyId;
    this.host = options.host;
    this.effectsContainer = options.effectsContainer ?? options.host.parentElement;
    this.visible = options.visible;
    this.focused = options.focused;
    this.clock = options.clock ?? browserClock;
    this.platform = options.platform ?? currentPlatform();
    const cfg = config();
    this.webglWanted = gpuWanted(cfg);
    const font = terminalFont(cfg);
    this.drawnFontKey = fontLoaded(font) ? fontKey(font) : '';
    this.view = new TerminalView(
      {
        view: terminalViewOptions(cfg.theme.terminal),
        ignoreBracketedPasteMode: cfg.keyboard.ignoreBracketedPasteMode,
        cols: cfg.window.defaultCols,
        rows: cfg.window.defaultRows,
        platform: this.platform,
      },
      {
        openLink: (uri) => {
          openExternalLink(uri).catch((error: unknown) => {
            logWarn(SCOPE, 'Failed to open terminal link', { uri, error: errorText(error) });
          });
        },
        rendererChanged: (renderer, reason, error) => this.rendererChanged(renderer, reason, error),
        warn: (message, error) => logWarn(SCOPE, message, { error: errorText(error) }),
      },
    );
    this.fits = new FitScheduler((reason) => this.fitNow(reason), () => this.focusUnlessTaken(), isSplitView, this.clock);
    this.slowPaster = new SlowPaster(this.pasteIO());
    this.feed = new ScreenFeed(this.view, {
      acknowledge: (length) => outputFlow.acknowledge(this.ptyId, length),
      parsed: (text) => {
        for (const observer of this.writeObservers) observer(text);
      },
    });
    const view = this.view;
    const feed = this.feed;
    const screen = {
      get cols() {
        return view.cols;
      },
      get rows() {
        return view.rows;
      },
      output: (text: string) => feed.output(text),
      line: (text: string) => feed.line(text),
    };
    this.binding = new PtyBinding(this.ptyId, screen, {
      listen: (event, handler) => listen(event, handler),
      spawn: (id, cols, rows) => this.spawn(id, cols, rows),
      resize: (id, cols, rows) => resizePty(id, cols, rows),
      spawned: spawnedPtys,
      reattach: () => {
        if (!this.restoredAtStart) this.restoreSnapshot();
        this.restoredAtStart = false;
        return this.fitNow('reattach');
      },
      output: (text) => this.onOutput(text),
      claimOutput: () => outputFlow.claimScreen(this.ptyId),
      exited: () => this.changed(),
      spawnFailedLine: (error) => appI18n().t('terminalPane.spawnFailed', { error }),
      exitedLine: () => appI18n().t('terminalPane.processExited'),
      log: (level, message, details) => {
        if (level === 'error') logError(SCOPE, message, details);
        else if (level === 'warn') logWarn(SCOPE, message, details);
        else logDebug(SCOPE, message, details);
      },
    });
  }

  /** Opens the terminal, registers the pane, attaches the listeners, then spawns or reattaches. */
  async start(): Promise<void> {
    const term = this.view.terminal;
    const webgl = this.webglWanted && webglUsable();
    // The canvas renderer is loaded before the opening, so xterm.js draws with it from the start
    // (it makes no DOM renderer to be dropped a moment later).
    if (!webgl) this.view.enableCanvas();
    this.view.open(this.host);
    try {
      paceRendering(term, () => this.feed.queued.inView >= FLOOD_UNITS, FLOOD_FRAME_MS);
    } catch (error) {
      logDebug(SCOPE, 'Rendering is not paced', { error: errorText(error) });
    }
    this.fitNow('initial open');
    this.applyFont();

    terminalRegistry.setRuntime(this.tabId, { renderer: 'canvas', webglRequested: this.webglWanted, webLinks: true });
    if (webgl) this.view.enableWebgl();

    term.attachCustomKeyEventHandler((event) =>
      handleTerminalKey(
        event,
        {
          selectAll: () => term.selectAll(),
          hasSelection: () => term.hasSelection(),
          selection: () => term.getSelection(),
          copy: (text) => void clipboard.writeText(text),
          send: (text, source) => this.sendInput(text, source),
          pasteFromClipboard: () => void this.pasteFromClipboard(false),
          pastePrimary: () => void this.pastePrimary(),
        },
        this.platform,
        config().keyboard.shortcutPreset,
      ),
    );
    const onData = term.onData((data) => this.sendInput(data, 'keyboard'));
    const onResize = term.onResize(({ cols, rows }) => this.binding.sizeChanged(cols, rows));
    const onRender = term.onRender(() => this.renderPostProcess());
    // On Linux the selected text is the X selection (PRIMARY), as in every X terminal.
    const onSelection = term.onSelectionChange(() => {
      if (this.platform !== 'linux') return;
      const text = term.getSelection();
      if (text) primarySelection.offer(text);
    });
    this.cleanups.push(() => onData.dispose(), () => onResize.dispose(), () => onRender.dispose(), () => onSelection.dispose());
    this.receiveHeldKeys();

    this.listen(this.host, 'paste', (event) => this.onPasteEvent(event as ClipboardEvent), true);
    // The middle button's release: ours, never the web view's own paste (which would paste
    // CLIPBOARD into the terminal's input element).
    this.listen(this.host, 'mouseup', (event) => this.onMouseUp(event as MouseEvent), true);
    this.watchSize();
    this.listen(window, TERMINAL_LAYOUT_SYNC_EVENT, (event) => {
      if (!this.visible) return;
      const detail = (event as CustomEvent<{ reason?: unknown }>).detail;
      terminalRegistry.recordLayoutSync(this.tabId);
      this.fits.schedule(`layout sync:${String(detail?.reason ?? '')}`, false);
    });
    this.listen(document, 'visibilitychange', () => {
      if (document.visibilityState === 'hidden') this.view.releaseWebgl();
      else this.wake();
      this.syncOutputShown();
    });
    this.listen(window, 'focus', () => this.wake());
    this.cleanups.push(
      useConfigStore.subscribe((state, previous) => {
        const next = state.config;
        const before = previous.config;
        if (
          next.theme.terminal !== before.theme.terminal ||
          next.features !== before.features ||
          next.keyboard.ignoreBracketedPasteMode !== before.keyboard.ignoreBracketedPasteMode
        ) {
          this.applyConfig(next);
        }
        if (next.effects !== before.effects) this.updatePostProcess();
      }),
    );

    terminalRegistry.register(this.tabId, this.actions());
    this.updatePostProcess();
    if (this.visible) this.fits.schedule(this.focused ? 'visible focus' : 'visible render', this.focused);
    // A shell that runs already: what it wrote goes back on the screen in this task, ahead of
    // the terminal's first frame, which then shows it. The binding attaches its listeners in
    // this task as well, and output only comes in tasks of its own: none can fall between.
    if (this.binding.joinsRunningShell) {
      this.restoreSnapshot();
      this.restoredAtStart = true;
    }
    try {
      await this.binding.start();
    } finally {
      if (this.binding.attached) this.pendingInput.open();
      else this.pendingInput.close();
    }
    this.syncOutputShown();
  }

  setVisibility(visible: boolean, focused: boolean): void {
    const changed = visible !== this.visible || focused !== this.focused;
    const becameShown = (visible && !this.visible) || (focused && !this.focused);
    this.visible = visible;
    this.focused = focused;
    if (!changed || this.disposed) return;
    this.syncOutputShown();
    this.updatePostProcess();
    if (becameShown && visible) {
      this.fits.schedule(focused ? 'visible focus' : 'visible render', focused);
      if (focused) this.view.terminal.focus();
    }
  }

  /** A pointer press on the pane: its tab becomes active and the terminal gets the keys. */
  activate(): void {
    const workspace = useWorkspaceStore.getState();
    const wasActive = workspace.activeTabId === this.tabId;
    if (!wasActive) {
      this.clock.requestFrame(() => {
        if (!this.disposed && useWorkspaceStore.getState().activeTabId !== this.tabId) {
          useWorkspaceStore.getState().focusTab(this.tabId);
        }
      });
    }
    this.fits.schedule(wasActive ? 'pane reactivate' : 'pane activate', true);
  }

  /** Sends input to the PTY (not awaited): the tab's last input, and a snapshot. */
  sendInput(text: string, _source: InputSource, recordInput = true): void {
    if (this.disposed || !text) return;
    this.inputSequence.send(() => {
      this.pendingInput.whenOpen(() => writeToPty(this.ptyId, text, { recordInput })).catch((error: unknown) => {
        logError(SCOPE, 'Failed to write input to PTY', { ptyId: this.ptyId, error: errorText(error) });
      });
    });
    this.inputCompleted(text);
  }

  /** The paste path: normalised, bracketed as the mode says, in one write or paced pieces. */
  paste(text: string): Promise<void> {
    return this.inputSequence.paste(() => this.pasteText(text));
  }

  private async pasteText(text: string): Promise<void> {
    if (this.disposed) return;
    const cfg = config();
    const bracketed = shouldBracket({
      platform: this.platform,
      mode: cfg.keyboard.pasteMode,
      programWantsBracketed: this.view.bracketedPasteMode,
      ignoreBracketedPasteMode: cfg.keyboard.ignoreBracketedPasteMode,
    });
    const plan = planPaste(text, bracketed);
    if (!plan) return;
    await runPaste(plan, this.pasteIO());
  }

  pasteSlowly(text: string): Promise<boolean> {
    return this.slowPaster.paste(text);
  }

  /**
   * CLIPBOARD through the paste path. Input after it waits for its text; a slow paste only
   * for the read (it is paced, and a newer paste stops it).
   */
  async pasteFromClipboard(slowly: boolean): Promise<void> {
    if (!slowly) return this.inputSequence.paste(async () => this.pasteText(await clipboard.readText()));
    let text = '';
    await this.inputSequence.paste(async () => {
      text = await clipboard.readText();
    });
    await this.pasteSlowly(text);
  }

  /** The selection (PRIMARY) through the paste path: the middle click and Shift+Insert. */
  pastePrimary(): Promise<void> {
    return this.inputSequence.paste(async () => this.pasteText(await primarySelection.readText()));
  }

  async copySelection(): Promise<void> {
    const text = this.view.terminal.getSelection();
    if (text) await clipboard.writeText(text);
  }

  hasSelection(): boolean {
    return !this.disposed && this.view.terminal.hasSelection();
  }

  capturePreview(): string | null {
    if (this.disposed) return null;
    return previewDataUrl(this.postProcess?.renderer.outputCanvas() ?? null, this.view.screenCanvases());
  }

  dispose(): void {
    if (this.disposed) return;
    this.keepSnapshot();
    this.disposed = true;
    this.pendingInput.close();
    this.syncOutputShown();
    this.slowPaster.cancel();
    this.binding.dispose();
    this.feed.dispose();
    this.fits.cancel();
    if (this.resizeTimer !== null) clearTimeout(this.resizeTimer);
    for (const cleanup of this.cleanups.splice(0)) {
      try {
        cleanup();
      } catch {
        // Keep tearing down.
      }
    }
    this.stopPostProcess();
    this.writeObservers.clear();
    terminalRegistry.unregister(this.tabId);
    this.view.dispose();
  }

  /** Calls `observer` with each output chunk once the terminal has parsed it. */
  observeWrites(observer: (text: string) => void): () => void {
    this.writeObservers.add(observer);
    return () => {
      this.writeObservers.delete(observer);
    };
  }

  /** Selects one visible row (trailing blanks left out); answers the selection. */
  selectScreenRow(row: number): string {
    const term = this.view.terminal;
    const buffer = term.buffer.active;
    const text = buffer.getLine(buffer.viewportY + row)?.translateToString(true) ?? '';
    term.select(0, buffer.viewportY + row, text.length);
    return term.getSelection();
  }

  /** What tests and diagnostics read about the pane. */
  debugState() {
    return {
      tabId: this.tabId,
      ptyId: this.ptyId,
      cols: this.view.cols,
      rows: this.view.rows,
      renderer: this.view.renderer,
      binding: this.binding.state,
      screenText: this.view.screenText(),
      cursorX: this.view.terminal.buffer.active.cursorX,
      bracketedPaste: this.view.bracketedPasteMode,
      canvasClasses: this.view.screenCanvases().map((c) => c.className),
      glyphsFitted: this.view.glyphsFitted,
      feed: this.feed.queued,
    };
  }

  private actions(): TerminalPaneActions {
    return {
      focus: () => this.view.terminal.focus(),
      write: (text) => this.feed.line(text),
      pasteText: (text) => this.paste(text),
      capturePreviewDataUrl: () => this.capturePreview(),
      serialize: () => this.view.serialize(),
      findNext: (term) => this.view.findNext(term),
      findPrevious: (term) => this.view.findPrevious(term),
      clear: () => this.view.terminal.clear(),
      selectAll: () => this.view.terminal.selectAll(),
      copySelection: () => this.view.terminal.getSelection(),
      hasSelection: () => this.hasSelection(),
    };
  }

  private pasteIO(): PasteIO {
    return {
      write: (data) => this.pendingInput.whenOpen(() => writeToPty(this.ptyId, data, { recordInput: false })),
      sleep,
      completed: (payload) => this.inputCompleted(payload),
      redraw: () => this.clock.requestFrame(() => this.view.redraw()),
      logError: (message, error) => logError(SCOPE, message, { ptyId: this.ptyId, error: errorText(error) }),
    };
  }

  /**
   * The focus a fit was asked for: the fits repeat after frames and a pause, and by then the
   * user may have gone on to a menu, a dialog or a field, which keep the keys. Only from no one
   * or from a terminal does this one take them.
   */
  private focusUnlessTaken(): void {
    const active = this.host.ownerDocument.activeElement;
    if (active && active !== this.host.ownerDocument.body && !active.closest('.xterm')) return;
    this.view.terminal.focus();
  }

  /**
   * Keys typed while this pane's tab was being opened are typed into its terminal now (and
   * any more at once) until the terminal has the keyboard itself.
   */
  private receiveHeldKeys(): void {
    const input = this.view.terminal.textarea;
    if (!input) return;
    const stop = receiveHeldKeys(this.tabId, (key) => {
      if (!this.disposed) typeHeldKey(input, key);
    });
    this.cleanups.push(stop);
    if (input.ownerDocument.activeElement === input) stop();
    else this.listen(input, 'focus', stop);
  }

  private spawn(id: number, cols: number, rows: number): Promise<void> {
    const tab = useWorkspaceStore.getState().tabs.find((t) => t.id === this.tabId);
    return spawnTabShell({ ptyId: id, shell: tab?.shell ?? DEFAULT_SHELL, cwd: tab?.cwd }, cols, rows);
  }

  private inputCompleted(text: string): void {
    if (this.disposed) return;
    useTerminalSessionStore.getState().appendInput(this.tabId, text);
    this.changed();
  }

  /** The session record gets the output from the tab's output consumer (../workspace/terminalOutputConsumer). */
  private onOutput(text: string): void {
    this.chunkCount += 1;
    if (shouldLogChunk(this.chunkCount)) {
      logDebug(SCOPE, 'Received PTY output chunk', { ptyId: this.ptyId, chunk: this.chunkCount, length: text.length });
    }
    terminalRegistry.recordOutput(this.tabId, text.length);
    this.changed();
  }

  /**
   * Tells the native side whether this pane shows the output: a hidden tab (or a hidden page)
   * takes none in, so a busy terminal behind it costs the page nothing; shown again, the pane
   * gets what it missed. Only for a PTY that runs; told once at least by every pane, since the
   * pane before it may have left the terminal parked.
   */
  private syncOutputShown(): void {
    const shown = !this.disposed && this.visible && (typeof document === 'undefined' || document.visibilityState !== 'hidden');
    if (shown === this.outputShown || !spawnedPtys.has(this.ptyId)) return;
    if (!this.disposed && !this.binding.attached) return;
    this.outputShown = shown;
    showPtyOutput(this.ptyId, shown).catch((error: unknown) => {
      logDebug(SCOPE, 'Could not tell whether the terminal is shown', { ptyId: this.ptyId, shown, error: errorText(error) });
    });
  }

  private onMouseUp(event: MouseEvent): void {
    if (event.button !== 1 || this.platform !== 'linux') return;
    event.preventDefault();
    if (isPrimaryPasteClick(event, this.platform, this.view.terminal.modes.mouseTrackingMode !== 'none')) void this.pastePrimary();
  }

  private onPasteEvent(event: ClipboardEvent): void {
    const text = event.clipboardData?.getData('text/plain') ?? event.clipboardData?.getData('text') ?? '';
    if (!text) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    void this.paste(text);
  }

  private changed(): void {
    this.changedSinceSnapshot = true;
  }

  /**
   * The snapshot is read only once the pane has gone (a pane mounted again restores it; while no
   * pane is mounted the tab's output consumer adds what arrives after it), so it is taken as the
   * pane goes, when anything changed and the tab stays: serialising the whole scrollback after
   * every pause in the output cost the page a long stall each time. Output handed to the
   * terminal but not parsed yet follows the serialised screen.
   */
  private keepSnapshot(): void {
    if (!this.changedSinceSnapshot || !useWorkspaceStore.getState().tabs.some((t) => t.id === this.tabId)) return;
    this.changedSinceSnapshot = false;
    const started = now();
    try {
      const text = this.view.serialize() + this.feed.unparsed();
      useTerminalSessionStore.getState().setSerializedSnapshot(this.tabId, text);
      terminalRegistry.recordSnapshot(this.tabId, now() - started, text.length);
    } catch (error) {
      // The raw tail of the output restores the screen instead.
      useTerminalSessionStore.getState().setSerializedSnapshot(this.tabId, '');
      logWarn(SCOPE, 'Failed to snapshot terminal', { error: errorText(error) });
    }
  }

  private restoreSnapshot(): void {
    const record = useTerminalSessionStore.getState().sessions[this.tabId];
    const text = record ? record.serializedSnapshot || record.plainTextTail : '';
    if (!text) return;
    this.view.terminal.reset();
    this.view.write(text);
  }

  private fitNow(reason: string): boolean {
    if (this.disposed) return false;
    const started = now();
    let ok: boolean;
    try {
      ok = this.view.fit();
    } catch (error) {
      logWarn(SCOPE, 'Failed to fit terminal', { reason, error: errorText(error) });
      return false;
    }
    if (ok) {
      terminalRegistry.recordFit(this.tabId, now() - started);
      this.binding.fitted(this.view.cols, this.view.rows);
    }
    return ok;
  }

  private watchSize(): void {
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(() => {
      const width = this.host.clientWidth;
      const height = this.host.clientHeight;
      if (!(width > 0 && height > 0)) return;
      if (width === this.lastObservedSize.width && height === this.lastObservedSize.height) return;
      this.lastObservedSize = { width, height };
      if (this.resizeTimer !== null) clearTimeout(this.resizeTimer);
      this.resizeTimer = setTimeout(
        () => {
          this.resizeTimer = null;
          if (this.host.clientWidth > 0 && this.host.clientHeight > 0) this.fits.schedule('resize observer', false);
        },
        isSplitView() ? SPLIT_VIEW_RESIZE_WAIT_MS : SINGLE_VIEW_RESIZE_WAIT_MS,
      );
    });
    observer.observe(this.host);
    this.cleanups.push(() => observer.disconnect());
  }

  /**
   * The configured font reaches the view once its faces are loaded, then the pane refits: the
   * cell size may change, and with it the columns and rows the shell is told. Until then the
   * pane keeps drawing in the font it had. A newer font asked for meanwhile wins.
   */
  private applyFont(): void {
    const font = terminalFont(config());
    const key = fontKey(font);
    if (key === this.font.key) return;
    const generation = this.font.generation + 1;
    this.font = { key, generation };
    void fontReady(font).then(() => {
      if (this.disposed || this.font.generation !== generation) return;
      // The font the view was created in, already loaded then, is drawn right as it is.
      if (generation > 1 || key !== this.drawnFontKey) this.view.applyFont(font);
      this.fits.schedule('font ready', false);
    });
  }

  private applyConfig(cfg: AppConfig): void {
    if (this.disposed) return;
    this.view.applySettings(terminalViewOptions(cfg.theme.terminal), cfg.keyboard.ignoreBracketedPasteMode);
    this.applyFont();
    const wanted = gpuWanted(cfg);
    if (wanted === this.webglWanted) return;
    this.webglWanted = wanted;
    terminalRegistry.setRuntime(this.tabId, { webglRequested: wanted });
    if (!webglUsable()) return;
    if (wanted) this.view.enableWebgl();
    else this.view.disableWebgl();
  }

  private wake(): void {
    if (this.disposed) return;
    if (this.webglWanted && webglUsable()) this.view.enableWebgl();
    this.fits.schedule('window wake', this.focused);
    this.clock.requestFrame(() => this.view.redraw());
  }

  private rendererChanged(renderer: TerminalRenderer, reason: string, error?: unknown): void {
    if (error !== undefined) logWarn(SCOPE, 'Terminal renderer fell back', { reason, error: errorText(error) });
    else logDebug(SCOPE, 'Terminal renderer changed', { renderer, reason });
    terminalRegistry.setRuntime(this.tabId, { renderer, webglRequested: this.webglWanted });
  }

  private updatePostProcess(): void {
    if (this.disposed) return;
    const effects = config().effects;
    const kind = choosePostProcess(effects, this.visible, this.focused);
    const key = postProcessKey(effects, kind, this.visible);
    if ((this.postProcess?.key ?? '') === key || (key !== '' && key === this.refusedPostProcessKey)) return;
    this.stopPostProcess();
    this.refusedPostProcessKey = '';
    const provider = paneEffects();
    if (!kind || !provider || !this.effectsContainer) return;
    try {
      const renderer = provider.create(kind, {
        tabId: this.tabId,
        container: this.effectsContainer,
        host: this.host,
        effects,
        showDebugPanel: this.visible && effects.hsyncDebugPanel === true,
        screenCanvases: () => this.view.screenCanvases(),
        refreshAll: () => this.view.redraw(),
      });
      if (renderer) this.postProcess = { kind, key, renderer };
      else this.refusedPostProcessKey = key;
    } catch (error) {
      this.refusedPostProcessKey = key;
      logWarn(SCOPE, 'Failed to start post-processing', { kind, error: errorText(error) });
    }
  }

  private stopPostProcess(): void {
    const current = this.postProcess;
    this.postProcess = null;
    if (current) {
      try {
        current.renderer.dispose();
      } catch {
        // Nothing to keep.
      }
    }
    this.setScreenHidden(false);
  }

  private renderPostProcess(): void {
    const current = this.postProcess;
    if (!current || this.disposed) return;
    try {
      current.renderer.capture();
    } catch (error) {
      logWarn(SCOPE, 'Post-processing capture failed', { kind: current.kind, error: errorText(error) });
    }
  }

  private setScreenHidden(hidden: boolean): void {
    const screen = this.host.querySelector<HTMLElement>('.xterm-screen');
    if (screen) screen.style.opacity = hidden ? '0.001' : '';
  }

  private listen(target: EventTarget, type: string, handler: (event: Event) => void, capture = false): void {
    target.addEventListener(type, handler, capture);
    this.cleanups.push(() => target.removeEventListener(type, handler, capture));
  }
}
