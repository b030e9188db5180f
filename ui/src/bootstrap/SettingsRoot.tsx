// The settings window's root until the settings view takes its place: the tab it was
// asked to show and the configuration it holds, kept in step with the other windows.

import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { FontsPage } from '../fonts/FontsPage';
import { listenSettingsOpenTab } from '../stores/configStore';
import { ThemesPage } from '../theme/ThemesPage';
import { ConfigSummary } from './ConfigSummary';
import { startDetachedWindow } from './detachedStartup';

export function initialSettingsTab(search: string = typeof location === 'undefined' ? '' : location.search): string {
  const tab = new URLSearchParams(search).get('settingsTab');
  return tab && tab.trim() ? tab : 'themes';
}

export default function SettingsRoot() {
  const { t } = useTranslation();
  const [tab, setTab] = useState(() => initialSettingsTab());

  useEffect(() => {
    let unlisten: (() => void) | null = null;
    let active = true;
    listenSettingsOpenTab(setTab).then(
      (stop) => {
        if (active) unlisten = stop;
        else stop();
      },
      () => undefined,
    );
    void startDetachedWindow();
    return () => {
      active = false;
      unlisten?.();
    };
  }, []);

  return (
    <main className="hm-root-settings">
      <h1>{t('windowTitle.settings')}</h1>
      <dl>
        <dt>Tab</dt>
        <dd data-testid="settings-tab">{tab}</dd>
      </dl>
      {/* The settings view will place these pages in its own tabs. */}
      {tab === 'themes' ? <ThemesPage /> : tab === 'fonts' ? <FontsPage /> : null}
      <ConfigSummary />
    </main>
  );
}
