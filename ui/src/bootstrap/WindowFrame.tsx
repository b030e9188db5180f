// What every window's root sits in: the localisation provider, Mantine's text direction
// following the resolved language, the theming provider inside it, the window's colours
// and its notifications.

import { DirectionProvider, useDirection } from '@mantine/core';
import { useEffect, type ComponentType, type ReactNode } from 'react';
import { getSystemLocale, rebuildAppMenu } from '../backend';
import { setCurrentWindowTitle } from '../bridge/windows';
import { AppLocalizationProvider, useAppLocalization, type LocalizationServices } from '../i18n/AppLocalizationProvider';
import type { TextDirection } from '../i18n/languages';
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

// Keeps Mantine's direction on the resolved one when the language changes under a
// mounted window (remounting the tree instead would drop its terminals).
function FollowDirection({ dir }: { dir: TextDirection }) {
  const { setDirection } = useDirection();
  useEffect(() => setDirection(dir), [dir, setDirection]);
  return null;
}

/** Mantine's components (menus, popovers, sliders) lay out in the language's direction. */
function LanguageDirection({ children }: { children?: ReactNode }) {
  const { dir } = useAppLocalization();
  return (
    <DirectionProvider initialDirection={dir} detectDirection={false}>
      <FollowDirection dir={dir} />
      {children}
    </DirectionProvider>
  );
}

export interface WindowFrameProps {
  label: string;
  ThemeProvider?: ThemeProviderComponent;
  children?: ReactNode;
}

export function WindowFrame({ label, ThemeProvider = PageThemeProvider, children }: WindowFrameProps) {
  const localization = useConfigStore((s) => s.config.localization);
  return (
    <AppLocalizationProvider settings={localization} windowLabel={label} services={windowServices}>
      <LanguageDirection>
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
      </LanguageDirection>
    </AppLocalizationProvider>
  );
}
