// The settings view's own state (not configuration): open or closed, the tab, the
// snapshot the revert puts back, and the status lines of its pages.

import { create } from 'zustand';
import { deepCopy } from '../lib/merge';
import type { AppConfig } from '../config/types';

export type StatusKey = 'discovery' | 'connection' | 'idle' | 'profile';

export interface SettingsViewState {
  open: boolean;
  tab: string;
  /** The configuration as it was when the view opened; null until the first load has finished. */
  snapshot: AppConfig | null;
  /** The view opened before the first load finished: the snapshot is taken once it has. */
  snapshotPending: boolean;
  statuses: Record<StatusKey, string>;
  setStatus(key: StatusKey, text: string): void;
  show(tab: string): void;
  takeSnapshot(config: AppConfig): void;
  setTab(tab: string): void;
  hide(): void;
}

const emptyStatuses = (): Record<StatusKey, string> => ({ discovery: '', connection: '', idle: '', profile: '' });

export const useSettingsViewStore = create<SettingsViewState>()((set) => ({
  open: false,
  tab: 'themes',
  snapshot: null,
  snapshotPending: false,
  statuses: emptyStatuses(),
  setStatus(key, text) {
    set((state) => (state.statuses[key] === text ? state : { statuses: { ...state.statuses, [key]: text } }));
  },
  show(tab) {
    set({ open: true, tab, statuses: emptyStatuses() });
  },
  takeSnapshot(config) {
    set({ snapshot: deepCopy(config), snapshotPending: false });
  },
  setTab(tab) {
    set({ tab });
  },
  hide() {
    set({ open: false, snapshot: null, snapshotPending: false });
  },
}));

export function resetSettingsViewStore(): void {
  useSettingsViewStore.setState({ open: false, tab: 'themes', snapshot: null, snapshotPending: false, statuses: emptyStatuses() });
}
