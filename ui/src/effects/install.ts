// Wires the effects into the main window: the pane passes, the boot logo renderer and
// the noise overlay (re-applied whenever one of its settings changes).

import { setBootLogoRenderer } from '../firstrun/bootLogoRenderer';
import { useConfigStore } from '../stores/configStore';
import { useTerminalSessionStore } from '../stores/terminalSessionStore';
import { useWorkspaceStore } from '../stores/workspaceStore';
import { setPaneEffects } from '../terminal/effects';
import { startBootLogo } from './bootLogo';
import { NoiseOverlay, noiseSettingsChanged, pickNoiseSettings, type NoiseEnvironment } from './noiseOverlay';
import { paneEffectsProvider } from './panePass';
import './effects.css';

export function lastTerminalActivity(): number | null {
  const { visibleTabIds, activeTabId } = useWorkspaceStore.getState();
  const ids = visibleTabIds.length > 0 ? visibleTabIds : activeTabId ? [activeTabId] : [];
  const sessions = useTerminalSessionStore.getState().sessions;
  let latest: number | null = null;
  for (const id of ids) {
    const at = sessions[id]?.lastUpdatedAt;
    if (typeof at === 'number' && (latest === null || at > latest)) latest = at;
  }
  return latest;
}

export function browserNoiseEnvironment(): NoiseEnvironment {
  return {
    now: () => Date.now(),
    requestFrame: (callback) => requestAnimationFrame(callback),
    cancelFrame: (handle) => cancelAnimationFrame(handle),
    setTimeout: (callback, ms) => setTimeout(callback, ms),
    clearTimeout: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
    setInterval: (callback, ms) => setInterval(callback, ms),
    clearInterval: (handle) => clearInterval(handle as ReturnType<typeof setInterval>),
    hidden: () => document.visibilityState === 'hidden',
    random: Math.random,
    devicePixelRatio: () => window.devicePixelRatio || 1,
    workspaceSize: () => {
      const workspace = document.getElementById('terminal-workspace');
      return workspace
        ? { width: workspace.clientWidth, height: workspace.clientHeight }
        : { width: window.innerWidth, height: window.innerHeight };
    },
    lastActivity: lastTerminalActivity,
    listen: (target, type, handler) => {
      const on = target === 'window' ? window : document;
      on.addEventListener(type, handler);
      return () => on.removeEventListener(type, handler);
    },
  };
}

/** Keeps one overlay on the workspace's noise canvas, re-applied on every noise setting change. */
export function startNoiseOverlay(): () => void {
  let overlay: NoiseOverlay | null = null;
  let canvas: HTMLCanvasElement | null = null;
  const apply = () => {
    const current = document.getElementById('simple-noise-canvas') as HTMLCanvasElement | null;
    if (current !== canvas) {
      overlay?.cleanup();
      overlay = null;
      canvas = current;
    }
    if (!canvas) return;
    overlay?.cleanup();
    overlay = new NoiseOverlay(canvas, browserNoiseEnvironment());
    overlay.apply(pickNoiseSettings(useConfigStore.getState().config.effects));
  };
  apply();
  const unsubscribe = useConfigStore.subscribe((state, previous) => {
    if (state.config.effects !== previous.config.effects && noiseSettingsChanged(state.config.effects, previous.config.effects)) apply();
  });
  // The workspace (and its canvas) may mount after this handler is installed.
  const observer = new MutationObserver(() => {
    if (document.getElementById('simple-noise-canvas') !== canvas) apply();
  });
  observer.observe(document.body, { childList: true, subtree: true });
  return () => {
    unsubscribe();
    observer.disconnect();
    overlay?.cleanup();
    overlay = null;
  };
}

export function installVisualEffects(): () => void {
  setPaneEffects(paneEffectsProvider);
  setBootLogoRenderer(startBootLogo);
  const stopNoise = startNoiseOverlay();
  return () => {
    stopNoise();
    setPaneEffects(null);
    setBootLogoRenderer(null);
  };
}
