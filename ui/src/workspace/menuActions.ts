// What the main window does with the native menu's items ("menu-event", payload the
// item id). The active tab is read when the event arrives.

import { listen } from '../bridge';
import { openExternalLink } from '../backend';
import { AI_PROVIDER_PAGES } from '../config/serviceHosts';
import { installGuideDisplay } from '../services/displayTabs';
import { logError, logWarn } from '../reporting/logger';
import { showNotification, type NotificationColor } from '../reporting/notifications';
import { openSettingsWindow } from '../services/windows';
import { useWorkspaceStore, type WorkspaceState } from '../stores/workspaceStore';
import { clipboard as sharedClipboard } from '../terminal/clipboard';
import { addTabWithKeys } from '../terminal/keyHandoff';
import { terminalRegistry } from '../stores/terminalRegistry';
import { zoomIn, zoomOut, zoomReset } from '../terminal/zoom';

export const MENU_EVENT = 'menu-event';
export const SELECT_TEXT_FIRST = 'Select terminal text before copying.';
export const CLIPBOARD_EMPTY = 'Clipboard is empty.';

export const PROVIDER_MENU_ITEMS: Readonly<Record<string, { label: string; url: string }>> = Object.freeze({
  'cool-stuff-ai-openrouter': { label: 'OpenRouter', url: AI_PROVIDER_PAGES.openRouter },
  'cool-stuff-ai-openai-sharing': { label: 'OpenAI data sharing', url: AI_PROVIDER_PAGES.openAiDataSharing },
  'cool-stuff-ai-nvidia-build': { label: 'NVIDIA Build', url: AI_PROVIDER_PAGES.nvidiaBuild },
  'cool-stuff-ai-groq': { label: 'Groq', url: AI_PROVIDER_PAGES.groq },
  'cool-stuff-ai-mistral': { label: 'Mistral', url: AI_PROVIDER_PAGES.mistral },
});

export interface ClipboardAccess {
  readText(): Promise<string>;
  writeText(text: string): Promise<void>;
}

/** The pane actions a menu item needs, by tab id. */
export interface PaneAccess {
  copySelection(tabId: string): string;
  pasteText(tabId: string, text: string): Promise<void>;
  selectAll(tabId: string): void;
  clear(tabId: string): void;
}

export interface MenuActionDeps {
  activeTabId(): string | null;
  addTab(): Promise<unknown>;
  toggleSplit(): Promise<void>;
  openDisplayTab: WorkspaceState['openDisplayTab'];
  panes: PaneAccess;
  clipboard: ClipboardAccess;
  zoomIn(): unknown;
  zoomOut(): unknown;
  zoomReset(): unknown;
  openSettings(page?: string): Promise<void>;
  openLink(url: string): Promise<void>;
  notify(color: NotificationColor, message: string): void;
}

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/** Carries out one menu item; unknown ids (and "about") do nothing. */
export async function handleMenuEvent(itemId: string, deps: MenuActionDeps): Promise<void> {
  const activeTabId = deps.activeTabId();
  switch (itemId) {
    case 'new-tab':
      await deps.addTab();
      return;
    case 'copy': {
      if (!activeTabId) return;
      const text = deps.panes.copySelection(activeTabId);
      if (!text) {
        deps.notify('yellow', SELECT_TEXT_FIRST);
        return;
      }
      await deps.clipboard.writeText(text);
      return;
    }
    case 'paste': {
      if (!activeTabId) return;
      const text = await deps.clipboard.readText();
      if (!text) {
        deps.notify('gray', CLIPBOARD_EMPTY);
        return;
      }
      await deps.panes.pasteText(activeTabId, text);
      return;
    }
    case 'select-all':
      if (activeTabId) deps.panes.selectAll(activeTabId);
      return;
    case 'clear':
    case 'reset':
      if (activeTabId) deps.panes.clear(activeTabId);
      return;
    case 'split-toggle':
      await deps.toggleSplit();
      return;
    case 'zoom-in':
      deps.zoomIn();
      return;
    case 'zoom-out':
      deps.zoomOut();
      return;
    case 'zoom-reset':
      deps.zoomReset();
      return;
    case 'settings':
      await deps.openSettings();
      return;
    case 'language-region':
    case 'privacy-metrics':
      await deps.openSettings('advanced');
      return;
    case 'install-ai-coding-tools': {
      const guide = installGuideDisplay();
      deps.openDisplayTab({ key: guide.key, title: guide.title, content: guide.content, focusOnOpen: guide.focusOnOpen });
      return;
    }
    default: {
      const provider = PROVIDER_MENU_ITEMS[itemId];
      if (!provider) return;
      try {
        await deps.openLink(provider.url);
      } catch (error) {
        logWarn('menu', 'Failed to open provider page', { itemId, error: errorText(error) });
        deps.notify('red', `Could not open ${provider.label}.`);
      }
    }
  }
}

export function defaultMenuActionDeps(clipboard: ClipboardAccess = sharedClipboard): MenuActionDeps {
  const workspace = () => useWorkspaceStore.getState();
  return {
    activeTabId: () => workspace().activeTabId,
    addTab: () => addTabWithKeys(),
    toggleSplit: () => workspace().toggleSplit(),
    openDisplayTab: (options) => workspace().openDisplayTab(options),
    panes: {
      copySelection: (tabId) => terminalRegistry.copySelection(tabId),
      pasteText: (tabId, text) => terminalRegistry.pasteText(tabId, text),
      selectAll: (tabId) => terminalRegistry.selectAll(tabId),
      clear: (tabId) => terminalRegistry.clear(tabId),
    },
    clipboard,
    zoomIn,
    zoomOut,
    zoomReset,
    openSettings: (page) => openSettingsWindow(page),
    openLink: openExternalLink,
    notify: (color, message) => {
      showNotification({ color, message });
    },
  };
}

/** Handles every "menu-event" of this window; answers the function that stops it. */
export async function listenMenuEvents(deps: MenuActionDeps = defaultMenuActionDeps()): Promise<() => void> {
  return listen<unknown>(MENU_EVENT, (payload) => {
    if (typeof payload !== 'string') return;
    handleMenuEvent(payload, deps).catch((error: unknown) => {
      logError('menu', 'Menu action failed', { itemId: payload, error: errorText(error) });
    });
  });
}
