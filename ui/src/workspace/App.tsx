// The main window: tab bar, top presets, the workspace frame (left dock and the main
// area around the terminal workspace) and the status bar, with the window's overlays.

import { useEffect, useRef, useState } from 'react';
import { Group, Panel } from 'react-resizable-panels';
import { useStallRecovery } from '../assistant/stallRecovery';
import { FirstRunScreens } from '../firstrun/FirstRunScreens';
import type { LanguageConfirmation } from '../firstrun/firstRunSteps';
import { useConfigStore } from '../stores/configStore';
import { useProfileStore } from '../stores/profileStore';
import { BottomPanels, terminalPanelShare } from '../presets/BottomPanels';
import { LeftDock } from '../presets/LeftDock';
import '../vault';
import { PresetBar } from '../presets/PresetBar';
import { StatusBar } from '../statusbar/StatusBar';
import { TabBar } from '../tabbar/TabBar';
import { sendLayoutSync } from '../terminal/layoutSync';
import { finishLanguageOnboarding, startMainWindowOnce, startWorkspace, type StartPhase } from './startup';
import { markStartup } from './startupTimings';
import { TerminalWorkspace } from './TerminalWorkspace';
import { installMainWindowHandlers } from './windowHandlers';
import './workspace.css';

markStartup('app-module-loaded');

// The handlers live as long as the page: a remount in development must not install them twice.
let handlersInstalled: Promise<unknown> | null = null;
const installHandlersOnce = () => (handlersInstalled ??= installMainWindowHandlers());

/** The window's start: the page's start calls it once this module has loaded, before the first render. */
export function start(): Promise<StartPhase> {
  return startMainWindowOnce(installHandlersOnce);
}

export default function App() {
  const [phase, setPhase] = useState<StartPhase>('starting');
  const started = useRef(false);
  const isSwitching = useProfileStore((s) => s.isSwitching);
  const switchTarget = useProfileStore((s) => s.switchTarget);
  const localization = useConfigStore((s) => s.config.localization);
  const leftDockVisible = useConfigStore((s) => s.config.layout.leftPresetDockVisible);
  const bottomPanels = useConfigStore((s) => s.config.layout.bottomPanels);
  useStallRecovery();

  useEffect(() => {
    if (started.current) return;
    started.current = true;
    markStartup('app-mounted');
    void start().then(setPhase);
  }, []);

  const firstDockRender = useRef(true);
  useEffect(() => {
    if (firstDockRender.current) {
      firstDockRender.current = false;
      return;
    }
    sendLayoutSync('left preset dock visibility changed');
  }, [leftDockVisible]);

  const confirmLanguage = async (update: LanguageConfirmation) => {
    await finishLanguageOnboarding(update);
    setPhase('ready');
    await startWorkspace();
  };

  return (
    <main className="hm-app" data-phase={phase}>
      <div className="hm-app-content">
        <TabBar />
        <div className="hm-slot" data-slot="top-presets">
          <PresetBar variant="top" />
        </div>
        <div className="hm-workspace-frame">
          <div className="hm-slot" data-slot="left-dock" data-collapsed={!leftDockVisible}>
            <LeftDock />
          </div>
          <div className="hm-main-area">
            <Group orientation="vertical" className="hm-main-group" onLayoutChanged={() => sendLayoutSync('workspace shell resize')}>
              <Panel id="terminal-panel" defaultSize={`${terminalPanelShare(bottomPanels)}%`} minSize="20%">
                <TerminalWorkspace />
              </Panel>
              <BottomPanels panels={bottomPanels} />
            </Group>
          </div>
        </div>
        <div className="hm-slot" data-slot="status-bar">
          <StatusBar />
        </div>
      </div>
      <FirstRunScreens languagePending={phase === 'language'} localization={localization} onConfirmLanguage={confirmLanguage} />
      {isSwitching ? (
        <div className="hm-switching" role="status" data-testid="switching-profile">
          <div className="hm-switching-card">
            <strong>Switching profile</strong>
            <span>{switchTarget}</span>
          </div>
        </div>
      ) : null}
    </main>
  );
}
