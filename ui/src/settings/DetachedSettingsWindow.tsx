// The settings window's root: one view filling the window, its eight tabs and the footer.

import { useEffect, useRef, type ComponentType } from 'react';
import { useTranslation } from 'react-i18next';
import { EffectsPage } from './EffectCards';
import { FontsPage } from '../fonts/FontsPage';
import { ThemesPage } from '../theme/ThemesPage';
import { track } from '../reporting/usage';
import { AdvancedPage } from './AdvancedPage';
import { AppLookPage } from './AppLookPage';
import { AssistantPage } from './AssistantPage';
import { LayoutPage } from './LayoutPage';
import { SETTINGS_SURFACE, SETTINGS_TABS, type SettingsTabId } from './settingsLogic';
import { registerOpenSettings, revertAndClose, saveAndClose, startSettingsPage } from './settingsWindow';
import { useConfigStore } from '../stores/configStore';
import { TerminalPage } from './TerminalPage';
import { useSettingsViewStore } from './viewStore';
import './settings.css';

const PAGES: Record<SettingsTabId, ComponentType> = {
  themes: ThemesPage,
  'app-look': AppLookPage,
  terminal: TerminalPage,
  fonts: FontsPage,
  layout: LayoutPage,
  effects: () => <EffectsPage />,
  assistant: AssistantPage,
  advanced: AdvancedPage,
};

const LABEL_KEYS: Record<SettingsTabId, string> = {
  themes: 'settings.tabs.themes',
  'app-look': 'settings.tabs.appLook',
  terminal: 'settings.tabs.terminal',
  fonts: 'settings.tabs.fonts',
  layout: 'settings.tabs.layout',
  effects: 'settings.tabs.effects',
  assistant: 'settings.tabs.assistant',
  advanced: 'settings.tabs.advanced',
};

export function SettingsView() {
  const { t } = useTranslation();
  const open = useSettingsViewStore((s) => s.open);
  const tab = useSettingsViewStore((s) => s.tab);
  const lastTracked = useRef<string | null>(null);

  useEffect(() => {
    if (!open) {
      lastTracked.current = null;
      return;
    }
    if (lastTracked.current === tab) return;
    lastTracked.current = tab;
    track('settings_tab_opened', { surface: SETTINGS_SURFACE, panelName: tab });
  }, [open, tab]);

  useEffect(() => {
    if (!open) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || event.defaultPrevented) return;
      event.preventDefault();
      void saveAndClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [open]);

  if (!open) return null;
  const Page = (PAGES as Record<string, ComponentType | undefined>)[tab];
  return (
    <div className="hm-settings-view" role="dialog" aria-label={t('windowTitle.settings')} data-testid="settings-view">
      <nav className="hm-settings-tabs" role="tablist" aria-label={t('windowTitle.settings')}>
        {SETTINGS_TABS.map((id) => (
          <button
            type="button"
            role="tab"
            key={id}
            data-tab={id}
            aria-selected={id === tab}
            className={id === tab ? 'active' : undefined}
            onClick={() => useSettingsViewStore.getState().setTab(id)}
          >
            {t(LABEL_KEYS[id])}
          </button>
        ))}
      </nav>
      <div className="hm-settings-content" data-testid="settings-tab" data-tab={tab}>
        {Page ? <Page /> : null}
      </div>
      <footer className="hm-settings-footer">
        <button type="button" onClick={() => void revertAndClose()}>
          {t('settings.footer.revertClose')}
        </button>
        <button type="button" className="primary" onClick={() => void saveAndClose()}>
          {t('settings.footer.saveClose')}
        </button>
      </footer>
    </div>
  );
}

// Until the first load ends the window holds the defaults, not the user's settings: it
// shows neither their look nor a control that could change them.
function SettingsLoading() {
  return (
    <div className="hm-settings-loading" role="status" data-testid="settings-loading">
      Loading settings…
    </div>
  );
}

export default function DetachedSettingsWindow() {
  const loaded = useConfigStore((s) => s.loaded);
  useEffect(() => {
    const unregister = registerOpenSettings();
    let stop: (() => void) | null = null;
    let active = true;
    void startSettingsPage().then((s) => (active ? (stop = s) : s()));
    return () => {
      active = false;
      unregister();
      stop?.();
    };
  }, []);
  return (
    <main className="hm-root-settings">
      {loaded ? <SettingsView /> : <SettingsLoading />}
    </main>
  );
}
