// The test hook's part for the main window's workspace: tabs, layouts, what a pane
// holds, menu events and test translations.

import { emit } from '../bridge';
import { appI18n } from '../i18n/instance';
import { SUPPORTED_LOCALE_CODES } from '../i18n/languages';
import { loadTranslationTable, type TranslationTable } from '../i18n/locales';
import { useTerminalSessionStore } from '../stores/terminalSessionStore';
import { useWorkspaceStore, type ArrangeLayout, type SplitOrientation } from '../stores/workspaceStore';
import { terminalRegistry } from '../stores/terminalRegistry';
import { MENU_EVENT } from '../workspace/menuActions';

export interface WorkspaceTabView {
  id: string;
  kind: string;
  ptyId: number;
  title: string;
  shell: string;
  mounted: boolean;
}

export interface WorkspaceTestHook {
  workspace(): {
    tabs: WorkspaceTabView[];
    activeTabId: string | null;
    visibleTabIds: string[];
    split: boolean;
    /** The sizes of the layout's outer branch, in percent. */
    rootSizes: number[];
    closedTabs: number;
  };
  addTab(shell?: string): Promise<string>;
  removeTab(tabId: string): void;
  focusTab(tabId: string): void;
  renameTab(tabId: string, title: string): void;
  toggleSplit(): Promise<void>;
  splitPane(orientation: SplitOrientation): Promise<void>;
  arrangeTabIds(tabIds: string[], layout: ArrangeLayout): boolean;
  writeToTab(tabId: string, data: string): Promise<void>;
  /** The pane's screen as serialised text, or null without a mounted pane. */
  paneScreen(tabId: string): string | null;
  sessionText(tabId: string): string;
  /** Sends a "menu-event" through the native event path, as the menu bar does. */
  sendMenuEvent(itemId: string): Promise<void>;
  /** Adds texts to a language's table before the language is first used. */
  addTestTranslations(code: string, table: TranslationTable): Promise<void>;
}

export function workspaceTestHook(): WorkspaceTestHook {
  const store = () => useWorkspaceStore.getState();
  return {
    workspace: () => {
      const s = store();
      return {
        tabs: s.tabs.map((t) => ({
          id: t.id,
          kind: t.kind,
          ptyId: t.ptyId,
          title: t.title,
          shell: t.shell,
          mounted: terminalRegistry.get(t.id) !== null,
        })),
        activeTabId: s.activeTabId,
        visibleTabIds: [...s.visibleTabIds],
        split: s.workspaceLayout !== null,
        rootSizes: s.workspaceLayout?.type === 'branch' ? [...s.workspaceLayout.sizes] : [],
        closedTabs: s.closedTabs.length,
      };
    },
    addTab: (shell) => store().addTab(shell),
    removeTab: (tabId) => store().removeTab(tabId),
    focusTab: (tabId) => store().focusTab(tabId),
    renameTab: (tabId, title) => store().updateTabTitle(tabId, title),
    toggleSplit: () => store().toggleSplit(),
    splitPane: (orientation) => store().splitPane(orientation),
    arrangeTabIds: (tabIds, layout) => store().arrangeTabIds(tabIds, layout),
    writeToTab: (tabId, data) => store().writeToTab(tabId, data),
    paneScreen: (tabId) => (terminalRegistry.get(tabId) ? terminalRegistry.serialize(tabId) : null),
    sessionText: (tabId) => useTerminalSessionStore.getState().sessions[tabId]?.plainTextTail ?? '',
    sendMenuEvent: (itemId) => emit(MENU_EVENT, itemId),
    addTestTranslations: async (code, table) => {
      if (!SUPPORTED_LOCALE_CODES.includes(code)) throw new Error(`Unknown language ${code}`);
      Object.assign(await loadTranslationTable(code), table);
      appI18n().addResourceBundle(code, 'translation', table, true, true);
    },
  };
}
