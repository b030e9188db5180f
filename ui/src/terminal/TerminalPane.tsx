// The view of one terminal tab. The controller (a plain object) does the work; this
// component creates it once its elements exist, hands it the visible and focused
// flags, and draws the close control and the context menu.

import { useCallback, useEffect, useRef, useState, type MouseEvent as ReactMouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { logError } from '../reporting/logger';
import { useConfigStore } from '../stores/configStore';
import { useWorkspaceStore } from '../stores/workspaceStore';
import { trackMountedPane } from './mountedPanes';
import { PaneController } from './paneController';
import { TerminalContextMenu } from './TerminalContextMenu';
import './terminalPane.css';

export interface TerminalPaneProps {
  tabId: string;
  ptyId: number;
  isVisible: boolean;
  isFocused: boolean;
}

export function TerminalPane({ tabId, ptyId, isVisible, isFocused }: TerminalPaneProps) {
  const { t } = useTranslation();
  const frameRef = useRef<HTMLDivElement | null>(null);
  const screenRef = useRef<HTMLDivElement | null>(null);
  const controllerRef = useRef<PaneController | null>(null);
  const flags = useRef({ isVisible, isFocused });
  flags.current = { isVisible, isFocused };
  const [menu, setMenu] = useState<{ x: number; y: number; hasSelection: boolean } | null>(null);

  const closeAffordance = useConfigStore((s) => s.config.features.terminalCloseAffordance);
  const splitView = useWorkspaceStore((s) => s.workspaceLayout !== null);
  const tabCount = useWorkspaceStore((s) => s.tabs.length);
  const title = useWorkspaceStore((s) => s.tabs.find((tab) => tab.id === tabId)?.title ?? tabId);

  useEffect(() => {
    const host = screenRef.current;
    if (!host) return;
    const controller = new PaneController({
      tabId,
      ptyId,
      host,
      effectsContainer: frameRef.current ?? undefined,
      visible: flags.current.isVisible,
      focused: flags.current.isFocused,
    });
    controllerRef.current = controller;
    const untrack = trackMountedPane(tabId, controller);
    controller.start().catch((error: unknown) => {
      logError('terminal', 'Failed to start terminal pane', { tabId, error: String(error) });
    });
    return () => {
      untrack();
      controllerRef.current = null;
      controller.dispose();
    };
  }, [tabId, ptyId]);

  useEffect(() => {
    controllerRef.current?.setVisibility(isVisible, isFocused);
  }, [isVisible, isFocused]);

  const showCloseButton = closeAffordance === 'button' && !splitView;
  const onlyTab = tabCount <= 1;
  const closeTab = () => useWorkspaceStore.getState().removeTab(tabId);
  const closeMenu = useCallback(() => setMenu(null), []);

  const onMouseDown = (event: ReactMouseEvent) => {
    // A right click activates through the context menu.
    if (event.button !== 2) controllerRef.current?.activate();
  };
  const onContextMenu = (event: ReactMouseEvent) => {
    event.preventDefault();
    controllerRef.current?.activate();
    setMenu({ x: event.clientX, y: event.clientY, hasSelection: controllerRef.current?.hasSelection() ?? false });
  };

  return (
    <div
      ref={frameRef}
      className="hm-terminal-pane"
      dir="ltr"
      data-tab-id={tabId}
      data-pty-id={String(ptyId)}
      data-visible={isVisible ? 'true' : 'false'}
      data-close-button={showCloseButton ? 'true' : undefined}
      onMouseDown={onMouseDown}
      onContextMenu={onContextMenu}
    >
      <div ref={screenRef} className="hm-terminal-pane-screen" />
      {showCloseButton ? (
        <button
          type="button"
          className="hm-terminal-pane-close"
          aria-label={t('terminalPane.close.label', { title })}
          title={onlyTab ? t('terminalPane.close.lastTab') : t('terminalPane.close.tooltip')}
          disabled={onlyTab}
          onMouseDown={(event) => event.stopPropagation()}
          onClick={closeTab}
        >
          ×
        </button>
      ) : null}
      {menu ? (
        <TerminalContextMenu
          x={menu.x}
          y={menu.y}
          hasSelection={menu.hasSelection}
          showClose={!showCloseButton}
          canClose={!onlyTab}
          onClose={closeMenu}
          onCopy={() => void controllerRef.current?.copySelection()}
          onPaste={() => void controllerRef.current?.pasteFromClipboard(false)}
          onPasteSlowly={() => void controllerRef.current?.pasteFromClipboard(true)}
          onCloseTerminal={closeTab}
        />
      ) : null}
    </div>
  );
}

export default TerminalPane;
