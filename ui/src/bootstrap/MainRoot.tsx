// The main window's root until the workspace view takes its place: start-up in the
// documented order, the active profile, one terminal pane's place and the
// configuration this window holds.

import { useEffect, useRef, useState, type ComponentType } from 'react';
import { useTranslation } from 'react-i18next';
import { FirstRunLanguageDialog } from '../i18n/FirstRunLanguageDialog';
import type { LocalizationSettings } from '../i18n/locale';
import { logDebug, logError } from '../services/logger';
import { installMainWindowErrorLogging, installMainWindowLogging } from '../services/mainWindow';
import { showNotification } from '../services/notifications';
import { watchMainThreadStalls } from '../services/stallDetector';
import { useConfigStore } from '../stores/configStore';
import { useProfileStore } from '../stores/profileStore';
import { setDefaultShellResolver, useWorkspaceStore, type WorkspaceTab } from '../stores/workspaceStore';
import { TerminalPane } from '../terminal/TerminalPane';
import { ConfigSummary } from './ConfigSummary';

export type StartPhase = 'starting' | 'language' | 'ready';

/** The pane shown for the active terminal tab: the terminal pane unless another is set. */
export type TerminalPaneComponent = ComponentType<{ tab: WorkspaceTab }>;
function ActiveTerminalPane({ tab }: { tab: WorkspaceTab }) {
  return (
    <div style={{ height: '60vh' }}>
      <TerminalPane tabId={tab.id} ptyId={tab.ptyId} isVisible isFocused />
    </div>
  );
}

let terminalPane: TerminalPaneComponent | null = ActiveTerminalPane;

export function setMainTerminalPane(component: TerminalPaneComponent | null): void {
  terminalPane = component;
}

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/** The first terminal tab (a later profile switch opens its own). */
async function startWorkspace(): Promise<void> {
  setDefaultShellResolver(() => useConfigStore.getState().config.window.defaultShell);
  if (useWorkspaceStore.getState().tabs.length > 0) return;
  try {
    await useWorkspaceStore.getState().addTab(useConfigStore.getState().config.window.defaultShell);
  } catch (error) {
    logError('app', 'Failed to open the first terminal tab', { error: errorText(error) });
  }
}

/** Profiles, then the configuration, then the language choice or the workspace. */
export async function startMainWindow(): Promise<StartPhase> {
  try {
    await useConfigStore.getState().startConfigSync();
    logDebug('app', 'Loading active profile and persisted config');
    await useProfileStore.getState().initialize();
    await useConfigStore.getState().loadConfig();
    logDebug('app', 'Config load completed', { profile: useProfileStore.getState().activeProfile });
    if (!useConfigStore.getState().config.localization.firstRunLanguageConfirmed) return 'language';
    await startWorkspace();
  } catch (error) {
    logError('app', 'Startup initialization failed', { error: errorText(error) });
  }
  return 'ready';
}

export default function MainRoot() {
  const { t } = useTranslation();
  const [phase, setPhase] = useState<StartPhase>('starting');
  const started = useRef(false);
  const activeProfile = useProfileStore((s) => s.activeProfile);
  const isSwitching = useProfileStore((s) => s.isSwitching);
  const switchTarget = useProfileStore((s) => s.switchTarget);
  const localization = useConfigStore((s) => s.config.localization);
  const activeTab = useWorkspaceStore((s) => s.tabs.find((tab) => tab.id === s.activeTabId) ?? null);
  const tabCount = useWorkspaceStore((s) => s.tabs.length);

  useEffect(() => {
    const undoLogging = installMainWindowLogging();
    const undoErrors = installMainWindowErrorLogging();
    const stopStalls = watchMainThreadStalls();
    return () => {
      stopStalls();
      undoErrors();
      undoLogging();
    };
  }, []);

  useEffect(() => {
    if (started.current) return;
    started.current = true;
    void startMainWindow().then(setPhase);
  }, []);

  const confirmLanguage = async (update: Partial<LocalizationSettings> & { firstRunLanguageConfirmed: true }) => {
    useConfigStore.getState().updateConfig({ localization: update });
    await useConfigStore.getState().saveConfig();
    setPhase('ready');
    await startWorkspace();
  };

  const Pane = terminalPane;
  return (
    <main className="hm-root-main" data-phase={phase}>
      <h1>{t('appName', { defaultValue: 'Harrowmint' })}</h1>
      <dl>
        <dt>Profile</dt>
        <dd data-testid="active-profile">{activeProfile}</dd>
        <dt>Tabs</dt>
        <dd data-testid="tab-count">{tabCount}</dd>
      </dl>
      <section
        id="terminal-pane-host"
        className="hm-terminal-pane-host"
        data-tab-id={activeTab?.id ?? ''}
        data-pty-id={activeTab ? String(activeTab.ptyId) : ''}
      >
        {Pane && activeTab && activeTab.kind === 'terminal' ? <Pane key={activeTab.id} tab={activeTab} /> : null}
      </section>
      <ConfigSummary />
      {phase === 'language' ? (
        <FirstRunLanguageDialog
          settings={localization}
          onConfirm={confirmLanguage}
          onError={(message) => showNotification({ color: 'red', message })}
        />
      ) : null}
      {isSwitching ? (
        <div className="hm-switching" role="status" data-testid="switching-profile">
          Switching profile {switchTarget}
        </div>
      ) : null}
    </main>
  );
}
