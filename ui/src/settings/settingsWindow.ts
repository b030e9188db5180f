// The settings window's lifecycle: opening the view on a tab (through the page-global
// `openSettings`), the snapshot, the footer's two ways out, Escape, and the profile switch.

import { sendWindowBridgeRequest } from '../assistant/windowBridge';
import { listenSettingsOpenTab, useConfigStore } from '../stores/configStore';
import { closeCurrentWindow } from '../services/windows';
import { logWarn } from '../reporting/logger';
import { track } from '../reporting/usage';
import { OPEN_RETRY_COUNT, OPEN_RETRY_MS, SETTINGS_SURFACE } from './settingsLogic';
import { useSettingsViewStore } from './viewStore';

const surface = SETTINGS_SURFACE;
export const PROFILE_SWITCH_TIMEOUT_MS = 30_000;
export const PROFILE_SWITCH_TIMEOUT_MESSAGE = 'The main window did not answer the profile switch.';

type OpenSettings = (tab?: string) => void;
type Host = { openSettings?: OpenSettings };

export interface SettingsWindowIO {
  closeWindow(): Promise<void>;
  bridgeRequest<T>(kind: string, payload: unknown, timeoutMs: number): Promise<T>;
}

const nativeIO: SettingsWindowIO = {
  closeWindow: () => closeCurrentWindow(),
  bridgeRequest: (kind, payload, timeoutMs) => sendWindowBridgeRequest(kind, payload, timeoutMs),
};
let io: SettingsWindowIO = nativeIO;
let firstLoadDone = false;

/** Tests replace the window close and the bridge. */
export function setSettingsWindowIO(next: Partial<SettingsWindowIO> | null): void {
  io = next ? { ...nativeIO, ...next } : nativeIO;
}

export function resetSettingsWindow(): void {
  firstLoadDone = false;
  io = nativeIO;
}

/**
 * Opens the view on `tab`: statuses cleared, the snapshot taken (once the first load has
 * finished). A view already open only moves to the tab: its snapshot stays the one taken
 * when it opened (the opener sends its request twice, and edits may come between).
 */
export function openSettingsView(tab: string = 'themes'): void {
  const view = useSettingsViewStore.getState();
  if (view.open) {
    view.setTab(tab);
    return;
  }
  view.show(tab);
  if (firstLoadDone) view.takeSnapshot(useConfigStore.getState().config);
  else useSettingsViewStore.setState({ snapshot: null, snapshotPending: true });
  track('settings_opened', { surface, panelName: tab });
}

/** The first load has finished: a view that opened before it gets its snapshot now. */
export function markFirstLoadDone(): void {
  firstLoadDone = true;
  const view = useSettingsViewStore.getState();
  if (view.open && view.snapshotPending) view.takeSnapshot(useConfigStore.getState().config);
}

/** Calls the page's `openSettings`; until the view registers it, retried every 40 ms, at most 20 more times. */
export function requestOpenSettings(tab: string, host: Host = globalThis as Host): void {
  let tries = 0;
  const attempt = () => {
    if (typeof host.openSettings === 'function') {
      host.openSettings(tab);
      return;
    }
    if (tries >= OPEN_RETRY_COUNT) return;
    tries += 1;
    setTimeout(attempt, OPEN_RETRY_MS);
  };
  attempt();
}

/** Registers `openSettings` on the page; answers the unregistration. */
export function registerOpenSettings(host: Host = globalThis as Host): () => void {
  const fn: OpenSettings = (tab) => openSettingsView(tab && tab.trim() ? tab : 'themes');
  host.openSettings = fn;
  return () => {
    if (host.openSettings === fn) delete host.openSettings;
  };
}

export function initialSettingsTab(search: string = typeof location === 'undefined' ? '' : location.search): string | null {
  const tab = new URLSearchParams(search).get('settingsTab');
  return tab && tab.trim() ? tab : null;
}

/** The page's start: listeners, the first load, the tab of the address and of later requests. */
export async function startSettingsPage(search?: string): Promise<() => void> {
  const store = useConfigStore.getState();
  let stopTabs: (() => void) | null = null;
  let active = true;
  listenSettingsOpenTab((tab) => requestOpenSettings(tab)).then(
    (stop) => (active ? (stopTabs = stop) : stop()),
    () => undefined,
  );
  const tab = initialSettingsTab(search);
  if (tab) requestOpenSettings(tab);
  try {
    await store.startConfigSync();
    await store.loadConfig();
  } finally {
    markFirstLoadDone();
  }
  return () => {
    active = false;
    stopTabs?.();
  };
}

async function closeView(): Promise<void> {
  useSettingsViewStore.getState().hide();
  try {
    await io.closeWindow();
  } catch (error) {
    logWarn('settings', 'Could not close the settings window', { error: String(error) });
  }
}

/** "Revert & Close": the snapshot back over the configuration, written at once; then closed. */
export async function revertAndClose(): Promise<void> {
  const store = useConfigStore.getState();
  store.revertPreview();
  const { snapshot } = useSettingsViewStore.getState();
  if (snapshot) {
    store.updateConfig(snapshot);
    await store.saveConfig();
  }
  await closeView();
}

/** "Save & Close" (and Escape): written now, then closed; a failed write is logged by the store and the window still closes. */
export async function saveAndClose(): Promise<void> {
  const store = useConfigStore.getState();
  store.revertPreview();
  track('settings_saved', { surface });
  await store.saveConfig();
  await closeView();
}

/**
 * Switches the profile: this window's pending change is written, then the main window
 * runs the switch (it owns the terminals); the view closes without reverting.
 */
export async function switchProfileFromSettings(profile: string): Promise<boolean> {
  const store = useConfigStore.getState();
  store.revertPreview();
  await store.flushPendingSave();
  let answer: { changed?: boolean } | null;
  try {
    answer = await io.bridgeRequest<{ changed?: boolean } | null>('profiles:switch', { profile }, PROFILE_SWITCH_TIMEOUT_MS);
  } catch (error) {
    const message = error instanceof Error ? error.message : String(error);
    throw new Error(message.startsWith('Timed out waiting for') ? PROFILE_SWITCH_TIMEOUT_MESSAGE : message);
  }
  const changed = answer?.changed !== false;
  if (changed) {
    track('settings_profile_switched', { surface });
    await closeView();
  }
  return changed;
}
