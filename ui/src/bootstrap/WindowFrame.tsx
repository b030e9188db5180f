// What every window's root sits in: the localisation provider, the theming provider
// inside it, the window's colours and its notifications.

import type { ComponentType, ReactNode } from 'react';
import { getSystemLocale, rebuildAppMenu } from '../backend';
import { setCurrentWindowTitle } from '../bridge/windows';
import { AppLocalizationProvider, type LocalizationServices } from '../i18n/AppLocalizationProvider';
import { useConfigStore } from '../stores/configStore';
import { ThemeProvider as PageThemeProvider } from '../theme/ThemeProvider';
import { NotificationStack } from './NotificationStack';

export type ThemeProviderComponent = ComponentType<{ children?: ReactNode }>;

/** A provider that adds nothing (tests that want no theming). */
export function PassThroughTheme({ children }: { children?: ReactNode }) {
  return <>{children}</>;
}

const windowServices: LocalizationServices = {
  getSystemLocale,
  setWindowTitle: setCurrentWindowTitle,
  // Every window relabels the native menu when its language changes, so a change made
  // in any window reaches the menu even before the others have taken it.
  rebuildAppMenu,
};

export interface WindowFrameProps {
  label: string;
  ThemeProvider?: ThemeProviderComponent;
  children?: ReactNode;
}

export function WindowFrame({ label, ThemeProvider = PageThemeProvider, children }: WindowFrameProps) {
  const localization = useConfigStore((s) => s.config.localization);
  return (
    <AppLocalizationProvider settings={localization} windowLabel={label} services={windowServices}>
      <ThemeProvider>
        <div
          className="hm-window"
          data-window-label={label}
          style={{ background: 'var(--app-bg)', color: 'var(--text-main)', fontFamily: 'var(--font-shell)' }}
        >
          {children}
          <NotificationStack />
        </div>
      </ThemeProvider>
    </AppLocalizationProvider>
  );
}
