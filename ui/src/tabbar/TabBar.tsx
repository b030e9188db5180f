// The strip along the top of the main window: the tab list with each tab's menu, the
// product logo, the new-terminal menu and the arrange controls, and their dialogs.

import { IconDotsVertical, IconLayoutColumns, IconLayoutGrid, IconLayoutRows, IconMinimize, IconPlus } from '@tabler/icons-react';
import { useEffect, useMemo, useRef, useState, type CSSProperties, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { getShellInfo, openExternalLink, type ShellInfo } from '../backend';
import { PRODUCT_LOGO_ALT, PRODUCT_LOGO_URL } from '../brand';
import { installGuideDisplay, type DisplayTabSpec } from '../services/displayTabs';
import { errorMessage } from '../services/errors';
import { logError } from '../reporting/logger';
import { showNotification } from '../reporting/notifications';
import { PRODUCT_SITE_URL, PRODUCT_WEB_HOST, votePageDisplay } from '../services/webDisplays';
import { openSettingsWindowSoon } from '../services/windows';
import type { TabsChrome } from '../config/types';
import { useConfigStore } from '../stores/configStore';
import { isIdleDetectionEnabled, useWindowBridgeStore } from '../stores/windowBridgeStore';
import { useWorkspaceStore, type SplitOrientation, type WorkspaceTab } from '../stores/workspaceStore';
import { addTabWithKeys } from '../terminal/keyHandoff';
import { MenuButton, type MenuEntry } from './Menu';
import { RenameDialog } from './RenameDialog';
import { defaultShellLabel, mergeShellOptions } from './shellOptions';
import { arrangeCounts, tabTitle } from './tabList';
import { WebPageDialog } from './WebPageDialog';
import './tabBar.css';

const SCOPE = 'tab-bar';
/** After a new tab's shell is asked for, focus is released once more so its pane can take it. */
export const FOCUS_RELEASE_DELAY_MS = 24;

/** Takes keyboard focus away from whatever holds it, unless that lies inside a terminal pane. */
export function releaseFocusOutsidePanes(doc: Document = document): void {
  const element = doc.activeElement;
  if (!(element instanceof HTMLElement) || element === doc.body) return;
  if (element.closest('.hm-terminal-pane')) return;
  element.blur();
}

const workspace = () => useWorkspaceStore.getState();

/** The theme's tab colours and sizes as the tab bar's CSS variables. */
export function tabBarStyle(chrome: TabsChrome): CSSProperties {
  return {
    '--hm-tabs-bg': chrome.background,
    '--hm-tabs-idle-bg': chrome.idleBackground,
    '--hm-tabs-active-bg': chrome.activeBackground,
    '--hm-tabs-hover-bg': chrome.hoverBackground,
    '--hm-tabs-active-border': chrome.activeBorder,
    '--hm-tabs-text-active': chrome.textActive,
    '--hm-tabs-text-idle': chrome.textIdle,
    '--hm-tabs-height': `${chrome.height}px`,
    '--hm-tabs-padding-x': `${chrome.paddingX}px`,
    '--hm-tabs-gap': `${chrome.gap}px`,
    '--hm-tabs-radius': `${chrome.radius}px`,
  } as CSSProperties;
}

function openDisplay(display: DisplayTabSpec): void {
  workspace().openDisplayTab({ key: display.key, title: display.title, content: display.content, focusOnOpen: true });
}

function useTabLabel() {
  const { t } = useTranslation();
  return (tab: WorkspaceTab, index: number) => tabTitle(tab) ?? t('tabBar.tabs.fallbackTitle', { number: index + 1 });
}

interface TabItemProps {
  tab: WorkspaceTab;
  label: string;
  active: boolean;
  split: boolean;
  shown: boolean;
  canClose: boolean;
  onRename(): void;
}

function TabItem({ tab, label, active, split, shown, canClose, onRename }: TabItemProps) {
  const { t } = useTranslation();
  const stallRecovery = useWindowBridgeStore((s) => isIdleDetectionEnabled(s.tabSettings, tab.id));
  const button = useRef<HTMLButtonElement | null>(null);

  // The active tab scrolls into view when the list is wider than the bar.
  useEffect(() => {
    if (active) button.current?.scrollIntoView?.({ block: 'nearest', inline: 'nearest' });
  }, [active]);

  const select = () => {
    const state = workspace();
    if (state.workspaceLayout && !state.visibleTabIds.includes(tab.id)) state.replaceFocusedPaneWithTab(tab.id);
    else state.focusTab(tab.id);
  };

  const first: MenuEntry = !split
    ? { type: 'item', key: 'focus-tab', label: t('tabBar.tabs.focusTab'), onSelect: () => workspace().focusTab(tab.id) }
    : shown
      ? { type: 'item', key: 'focus-pane', label: t('tabBar.tabs.focusPane'), onSelect: () => workspace().focusTab(tab.id) }
      : {
          type: 'item',
          key: 'show-in-layout',
          label: t('tabBar.tabs.showInLayout'),
          onSelect: () => workspace().replaceFocusedPaneWithTab(tab.id),
        };
  const entries: MenuEntry[] = [
    first,
    { type: 'item', key: 'rename', label: t('tabBar.tabs.rename'), onSelect: onRename },
    {
      type: 'item',
      key: 'stall-recovery',
      label: stallRecovery ? t('tabBar.tabs.disableStallRecovery') : t('tabBar.tabs.enableStallRecovery'),
      onSelect: () => useWindowBridgeStore.getState().setTabIdleDetectionEnabled(tab.id, !stallRecovery),
    },
    { type: 'divider', key: 'close-divider' },
    {
      type: 'item',
      key: 'close',
      label: t('tabBar.tabs.close'),
      danger: true,
      disabled: !canClose,
      onSelect: () => workspace().removeTab(tab.id),
    },
  ];

  const splitActive = split && shown;
  return (
    <div
      className="hm-tab"
      role="presentation"
      data-tab-id={tab.id}
      data-active={active}
      data-split-active={splitActive ? 'true' : undefined}
    >
      <button
        ref={button}
        type="button"
        role="tab"
        className={splitActive ? 'hm-tab-button split-active' : 'hm-tab-button'}
        aria-selected={active}
        onClick={select}
      >
        {splitActive ? <span className="hm-tab-indicator" aria-hidden="true" /> : null}
        <span className="hm-tab-label" title={label} onDoubleClick={onRename}>
          {label}
        </span>
      </button>
      <MenuButton className="hm-tab-actions" label={t('tabBar.tabs.openActions', { title: label })} entries={entries}>
        <IconDotsVertical size={14} aria-hidden="true" />
      </MenuButton>
    </div>
  );
}

function NewTerminalMenu({ onWebPage }: { onWebPage(): void }) {
  const { t } = useTranslation();
  const [shellInfo, setShellInfo] = useState<ShellInfo | null>(null);
  const configuredShell = useConfigStore((s) => s.config.window.defaultShell);
  const customProfiles = useConfigStore((s) => s.config.window.customShellProfiles);
  const options = useMemo(
    () => mergeShellOptions(shellInfo?.availableShells, customProfiles),
    [shellInfo, customProfiles],
  );
  const defaultLabel = defaultShellLabel(configuredShell, shellInfo, options) ?? t('tabBar.newTerminal.automatic');

  const loadShells = () => {
    if (shellInfo) return;
    getShellInfo().then(setShellInfo, (error: unknown) => {
      logError(SCOPE, 'Failed to load shell info', { error: errorMessage(error, String(error)) });
    });
  };

  const newTerminal = (shell?: string) => {
    releaseFocusOutsidePanes();
    addTabWithKeys(shell)
      .then(
        () => setTimeout(() => releaseFocusOutsidePanes(), FOCUS_RELEASE_DELAY_MS),
        (error: unknown) => {
          const message = errorMessage(error, String(error));
          logError(SCOPE, 'Failed to open a new terminal', { error: message });
          showNotification({ color: 'red', message: t('tabBar.newTerminal.failed', { error: message }) });
        },
      );
  };

  const detected = options.filter((o) => o.source === 'detected');
  const custom = options.filter((o) => o.source === 'custom');
  const shellItem = (o: (typeof options)[number]): MenuEntry => ({
    type: 'item',
    key: `shell:${o.id}`,
    label: o.label,
    onSelect: () => newTerminal(o.command),
  });
  const entries: MenuEntry[] = [
    {
      type: 'item',
      key: 'new-default',
      label: t('tabBar.newTerminal.withShell', { shell: defaultLabel }),
      onSelect: () => newTerminal(),
    },
    { type: 'item', key: 'web-page', label: t('tabBar.newTerminal.webPage'), onSelect: onWebPage },
    { type: 'item', key: 'vote-page', label: t('tabBar.newTerminal.votePage'), onSelect: () => openDisplay(votePageDisplay()) },
    {
      type: 'item',
      key: 'install-guide',
      label: t('tabBar.newTerminal.installGuide'),
      onSelect: () => openDisplay(installGuideDisplay()),
    },
    { type: 'divider', key: 'shells-divider' },
    ...(detected.length > 0
      ? [{ type: 'heading', key: 'detected-heading', label: t('tabBar.newTerminal.detectedShells') } as MenuEntry, ...detected.map(shellItem)]
      : []),
    { type: 'heading', key: 'custom-heading', label: t('tabBar.newTerminal.customShells') },
    ...(custom.length > 0
      ? custom.map(shellItem)
      : [{ type: 'item', key: 'no-custom', label: t('tabBar.newTerminal.noCustomShells'), disabled: true, onSelect: () => {} } as MenuEntry]),
    {
      type: 'item',
      key: 'configure-shells',
      label: t('tabBar.newTerminal.configureShells'),
      onSelect: () => openSettingsWindowSoon('advanced'),
    },
    { type: 'divider', key: 'site-divider' },
    {
      type: 'item',
      key: 'product-site',
      label: t('tabBar.newTerminal.visitSite', { host: PRODUCT_WEB_HOST }),
      onSelect: () => {
        openExternalLink(PRODUCT_SITE_URL).catch((error: unknown) => {
          logError(SCOPE, 'Failed to open the product site', { error: errorMessage(error, String(error)) });
        });
      },
    },
  ];

  return (
    <MenuButton className="hm-tool-button" label={t('tabBar.newTerminal.tooltip')} entries={entries} onOpen={loadShells} keepsFocus>
      <IconPlus size={16} aria-hidden="true" />
    </MenuButton>
  );
}

interface ToolButtonProps {
  label: string;
  tooltip: string;
  disabled: boolean;
  active: boolean;
  onClick(): void;
  children: ReactNode;
}

function ToolButton({ label, tooltip, disabled, active, onClick, children }: ToolButtonProps) {
  return (
    <button
      type="button"
      className="hm-tool-button"
      aria-label={label}
      title={tooltip}
      disabled={disabled}
      data-active={active ? 'true' : undefined}
      onClick={onClick}
    >
      {children}
    </button>
  );
}

interface SplitMenu {
  orientation: SplitOrientation;
  name: 'tabBar.arrange.horizontalName' | 'tabBar.arrange.verticalName';
  tooltip: 'tabBar.arrange.horizontalTooltip' | 'tabBar.arrange.verticalTooltip';
  item: 'tabBar.arrange.horizontalItem' | 'tabBar.arrange.verticalItem';
  Icon: typeof IconLayoutColumns;
}

const SPLIT_MENUS: readonly SplitMenu[] = [
  {
    orientation: 'horizontal',
    name: 'tabBar.arrange.horizontalName',
    tooltip: 'tabBar.arrange.horizontalTooltip',
    item: 'tabBar.arrange.horizontalItem',
    Icon: IconLayoutColumns,
  },
  {
    orientation: 'vertical',
    name: 'tabBar.arrange.verticalName',
    tooltip: 'tabBar.arrange.verticalTooltip',
    item: 'tabBar.arrange.verticalItem',
    Icon: IconLayoutRows,
  },
];

function ArrangeControls() {
  const { t } = useTranslation();
  const tabCount = useWorkspaceStore((s) => s.tabs.length);
  const split = useWorkspaceStore((s) => s.workspaceLayout !== null);
  const counts = arrangeCounts(tabCount);
  const tooFew = tabCount < 2;

  const arrange = (orientation: SplitOrientation, count: number) => {
    const result = workspace().arrangeTabsInSplit(orientation, count);
    if (result.ok) return;
    const message = count <= 1 ? t('tabBar.arrange.needTwo') : t('tabBar.arrange.needCount', { count });
    showNotification({ id: 'arrange-split', color: 'yellow', message });
  };
  const countItems = (orientation: SplitOrientation, key: SplitMenu['item']) =>
    counts.map((count): MenuEntry => ({
      type: 'item',
      key: `${orientation}-${count}`,
      label: t(key, { count }),
      onSelect: () => arrange(orientation, count),
    }));

  return (
    <div className="hm-arrange" role="group">
      {SPLIT_MENUS.map((menu) => (
        <MenuButton
          key={menu.orientation}
          className="hm-tool-button"
          label={t(menu.name)}
          tooltip={t(menu.tooltip)}
          disabled={tooFew}
          active={split}
          entries={countItems(menu.orientation, menu.item)}
        >
          <menu.Icon size={16} aria-hidden="true" />
        </MenuButton>
      ))}
      <ToolButton
        label={t('tabBar.arrange.gridName')}
        tooltip={t('tabBar.arrange.gridTooltip')}
        disabled={tooFew}
        active={split}
        onClick={() => workspace().showAllTabsInGrid(2)}
      >
        <IconLayoutGrid size={16} aria-hidden="true" />
      </ToolButton>
      <ToolButton
        label={t('tabBar.arrange.collapseName')}
        tooltip={t('tabBar.arrange.collapseTooltip')}
        disabled={!split}
        active={split}
        onClick={() => workspace().clearWorkspaceLayout()}
      >
        <IconMinimize size={16} aria-hidden="true" />
      </ToolButton>
    </div>
  );
}

export function TabBar() {
  const { t } = useTranslation();
  const tabs = useWorkspaceStore((s) => s.tabs);
  const activeTabId = useWorkspaceStore((s) => s.activeTabId);
  const split = useWorkspaceStore((s) => s.workspaceLayout !== null);
  const visibleTabIds = useWorkspaceStore((s) => s.visibleTabIds);
  const allowAnyWebsite = useConfigStore((s) => s.config.features.allowAnyWebsiteInTabs);
  const chrome = useConfigStore((s) => s.config.theme.app.tabs);
  const [renamingId, setRenamingId] = useState<string | null>(null);
  const [webPageOpen, setWebPageOpen] = useState(false);
  const labelOf = useTabLabel();

  const renamingIndex = renamingId === null ? -1 : tabs.findIndex((tab) => tab.id === renamingId);
  const renaming = renamingIndex >= 0 ? tabs[renamingIndex]! : null;

  return (
    <header className="hm-tab-bar" style={tabBarStyle(chrome)}>
      <div className="hm-tab-list" role="tablist" aria-label={t('tabBar.tabs.label')}>
        {tabs.map((tab, index) => (
          <TabItem
            key={tab.id}
            tab={tab}
            label={labelOf(tab, index)}
            active={tab.id === activeTabId}
            split={split}
            shown={visibleTabIds.includes(tab.id)}
            canClose={tabs.length > 1}
            onRename={() => setRenamingId(tab.id)}
          />
        ))}
      </div>
      <img className="hm-tab-bar-logo" src={PRODUCT_LOGO_URL} alt={PRODUCT_LOGO_ALT} />
      <div className="hm-tab-tools">
        <NewTerminalMenu onWebPage={() => setWebPageOpen(true)} />
        <ArrangeControls />
      </div>
      {renaming ? (
        <RenameDialog
          key={renaming.id}
          currentLabel={labelOf(renaming, renamingIndex)}
          onRename={(title) => workspace().updateTabTitle(renaming.id, title)}
          onClose={() => setRenamingId(null)}
        />
      ) : null}
      {webPageOpen ? (
        <WebPageDialog allowAnyWebsite={allowAnyWebsite} onOpen={openDisplay} onClose={() => setWebPageOpen(false)} />
      ) : null}
    </header>
  );
}
