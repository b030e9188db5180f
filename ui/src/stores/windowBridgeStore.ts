// Per-tab switches that other windows read and set over the window bridge: whether
// stall recovery watches a tab. Held in memory for the page's life, never saved.

import { create } from 'zustand';

export interface TabBridgeSettings {
  idleDetectionEnabled: boolean;
}

export interface WindowBridgeState {
  tabSettings: Record<string, TabBridgeSettings>;
  setTabIdleDetectionEnabled(tabId: string, enabled: boolean): void;
  replaceTabSettings(settings: Record<string, TabBridgeSettings>): void;
}

export const useWindowBridgeStore = create<WindowBridgeState>()((set) => ({
  tabSettings: {},
  setTabIdleDetectionEnabled(tabId, enabled) {
    set((state) => ({ tabSettings: { ...state.tabSettings, [tabId]: { idleDetectionEnabled: enabled } } }));
  },
  replaceTabSettings(settings) {
    set({ tabSettings: { ...settings } });
  },
}));

/** Whether stall recovery watches the tab; false when never set. */
export function isIdleDetectionEnabled(tabSettings: Record<string, TabBridgeSettings>, tabId: string | null): boolean {
  return tabId !== null && Object.hasOwn(tabSettings, tabId) && tabSettings[tabId]!.idleDetectionEnabled === true;
}

export function resetWindowBridgeStore(): void {
  useWindowBridgeStore.setState({ tabSettings: {} });
}
