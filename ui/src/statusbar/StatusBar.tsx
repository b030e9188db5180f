// The strip along the bottom of the main window: the renderer and its indicators, the
// configured size and the tab's position on the left; zoom and the helper buttons on the right.

import { useCallback, useRef, useState, useSyncExternalStore } from 'react';
import { useTranslation } from 'react-i18next';
import { useDismiss } from '../presets/useDismiss';
import { isFeatureAvailable } from '../services/features';
import { showNotification } from '../reporting/notifications';
import { openAssistantWindow } from '../services/windows';
import { track } from '../reporting/usage';
import { useConfigStore } from '../stores/configStore';
import { useWorkspaceStore } from '../stores/workspaceStore';
import { terminalRegistry } from '../stores/terminalRegistry';
import { zoomIn, zoomOut, zoomReset } from '../terminal/zoom';
import { agentInstructionsNotice, copyAgentInstructions } from './agentInstructions';
import { FeedbackDialogHost, openFeedbackDialog } from './feedbackDialog';
import { pageShareDeps, shareProduct, SHARE_LABEL, SHARE_TOOLTIP } from './share';
import { feedbackBaseUrl } from './siteAddresses';
import { configuredSizeText, gpuIndicatorText, rendererButtonText, tabPositionText } from './statusLogic';
import './statusbar.css';

const subscribeRegistry = (listener: () => void) => terminalRegistry.subscribe(listener);
const registryVersion = () => terminalRegistry.getVersion();

export function toggleAssistantDebugPanel(): void {
  const store = useConfigStore.getState();
  const enabled = !store.config.features.assistantDebugPanel;
  store.updateConfig({ features: { assistantDebugPanel: enabled } });
  track('ai_debug_panel_toggled', { surface: 'status-bar', featureFlag: enabled ? 'enabled' : 'disabled' });
}

export function setGpuAcceleration(enabled: boolean): void {
  useConfigStore.getState().updateConfig({ features: { gpuAcceleration: enabled } });
}

export function StatusBar() {
  const { t } = useTranslation();
  const features = useConfigStore((s) => s.config.features);
  const useGradient = useConfigStore((s) => s.config.theme.terminal.useGradient);
  const fontSize = useConfigStore((s) => s.config.theme.terminal.fontSize);
  const colors = useConfigStore((s) => s.config.theme.app.statusBar);
  const defaultCols = useConfigStore((s) => s.config.window.defaultCols);
  const defaultRows = useConfigStore((s) => s.config.window.defaultRows);
  const tabs = useWorkspaceStore((s) => s.tabs);
  const activeTabId = useWorkspaceStore((s) => s.activeTabId);
  const split = useWorkspaceStore((s) => s.workspaceLayout !== null);
  const visibleTabCount = useWorkspaceStore((s) => s.visibleTabIds.length);
  useSyncExternalStore(subscribeRegistry, registryVersion);
  const runtime = activeTabId ? terminalRegistry.getRuntime(activeTabId) : null;
  const [busy, setBusy] = useState(false);

  const input = {
    gpuAcceleration: features.gpuAcceleration,
    useGradient,
    defaultCols,
    defaultRows,
    tabIds: tabs.map((tab) => tab.id),
    activeTabId,
    split,
    visibleTabCount,
    runtime,
  };

  const copyInstructions = async () => {
    if (busy) return;
    setBusy(true);
    try {
      showNotification(agentInstructionsNotice(await copyAgentInstructions(), (key) => t(key)));
    } finally {
      setBusy(false);
    }
  };

  return (
    <footer
      className="hm-status-bar"
      data-testid="status-bar"
      style={{ background: colors.background, color: colors.text, borderTopColor: colors.border, minHeight: colors.height }}
    >
      <div className="hm-status-left">
        <RendererMenu label={rendererButtonText(input, t)} gpuAcceleration={features.gpuAcceleration} />
        <span data-testid="status-gpu">{gpuIndicatorText(input, t)}</span>
        <span data-testid="status-size">{configuredSizeText(input)}</span>
        <span data-testid="status-tabs">{tabPositionText(input, t)}</span>
      </div>
      <div className="hm-status-right">
        <div className="hm-status-zoom">
          <button type="button" aria-label={t('statusBar.zoom.out')} title={t('statusBar.zoom.out')} onClick={() => zoomOut()}>
            −
          </button>
          <button type="button" title={t('statusBar.zoom.reset')} onClick={() => zoomReset()}>
            {`${fontSize}px`}
          </button>
          <button type="button" aria-label={t('statusBar.zoom.in')} title={t('statusBar.zoom.in')} onClick={() => zoomIn()}>
            +
          </button>
        </div>
        <button
          type="button"
          className={features.assistantDebugPanel ? 'hm-status-on' : undefined}
          aria-pressed={features.assistantDebugPanel}
          onClick={toggleAssistantDebugPanel}
        >
          {t('statusBar.aiDebug')}
        </button>
        <button type="button" onClick={() => openFeedbackDialog({ baseUrl: feedbackBaseUrl(), surface: 'status-bar' })}>
          {t('statusBar.feedback')}
        </button>
        {isFeatureAvailable('automationRemoteControl') ? (
          <button
            type="button"
            aria-label={t('statusBar.agent.tooltip')}
            title={t('statusBar.agent.tooltip')}
            aria-busy={busy}
            disabled={busy}
            data-busy={busy || undefined}
            onClick={() => void copyInstructions()}
          >
            {busy ? `${t('statusBar.agent.button')}…` : t('statusBar.agent.button')}
          </button>
        ) : null}
        {isFeatureAvailable('aiHelp') ? (
          <button type="button" data-keeps-focus="true" onClick={() => void openAssistantWindow().catch(() => {})}>
            {t('statusBar.aiHelp')}
          </button>
        ) : null}
        {isFeatureAvailable('socialShare') ? (
          <button
            type="button"
            aria-label={SHARE_LABEL}
            title={SHARE_TOOLTIP}
            data-keeps-focus="true"
            onClick={() => void shareProduct({ ...pageShareDeps(), track, notify: showNotification })}
          >
            {t('statusBar.share')}
          </button>
        ) : null}
      </div>
      <FeedbackDialogHost />
    </footer>
  );
}

function RendererMenu({ label, gpuAcceleration }: { label: string; gpuAcceleration: boolean }) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const ref = useRef<HTMLDivElement | null>(null);

  const close = useCallback(() => setOpen(false), []);
  useDismiss(ref, close, open);

  const choose = (enabled: boolean) => {
    setOpen(false);
    setGpuAcceleration(enabled);
  };

  return (
    <div className="hm-status-renderer" ref={ref}>
      <button type="button" aria-label={t('statusBar.renderer.choose')} aria-haspopup="menu" aria-expanded={open} onClick={() => setOpen(!open)}>
        {label}
      </button>
      {open ? (
        <div className="hm-status-menu" role="menu">
          <div className="hm-status-menu-heading">{t('statusBar.renderer.preference')}</div>
          <button type="button" role="menuitemradio" aria-checked={gpuAcceleration} onClick={() => choose(true)}>
            {t('statusBar.renderer.webglPreferred')}
          </button>
          <button type="button" role="menuitemradio" aria-checked={!gpuAcceleration} onClick={() => choose(false)}>
            {t('statusBar.renderer.canvasOnly')}
          </button>
          <hr role="separator" />
          <div className="hm-status-menu-heading">{t('statusBar.renderer.domMode')}</div>
          <button type="button" role="menuitem" disabled>
            {t('statusBar.renderer.domUnavailable')}
          </button>
        </div>
      ) : null}
    </div>
  );
}
