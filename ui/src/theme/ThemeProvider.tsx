// The theming provider every window's root sits in: the component library's theme
// and colour scheme, and the page's custom properties and fonts, kept in step with
// the configuration.

// Layered, so the window's own style sheets keep the last word; the plain controls' layer
// is named first, so it lies below the library's. Only the styles of the library's components
// that the windows use, in the library's own order (the whole set is most of a window's style
// sheet, and the first layout of every window pays for each of its rules).
import './controls.css';
import '@mantine/core/styles/baseline.layer.css';
import '@mantine/core/styles/default-css-variables.layer.css';
import '@mantine/core/styles/global.layer.css';
import '@mantine/core/styles/UnstyledButton.layer.css';
import '@mantine/core/styles/Paper.layer.css';
import '@mantine/core/styles/Loader.layer.css';
import '@mantine/core/styles/CloseButton.layer.css';
import '@mantine/core/styles/Group.layer.css';
import '@mantine/core/styles/Input.layer.css';
import '@mantine/core/styles/Text.layer.css';
import '@mantine/core/styles/Combobox.layer.css';
import '@mantine/core/styles/InlineInput.layer.css';
import '@mantine/core/styles/CheckboxCard.layer.css';
import '@mantine/core/styles/CheckboxIndicator.layer.css';
import '@mantine/core/styles/Checkbox.layer.css';
import '@mantine/core/styles/Badge.layer.css';
import '@mantine/core/styles/Button.layer.css';
import '@mantine/core/styles/Card.layer.css';
import '@mantine/core/styles/Chip.layer.css';
import '@mantine/core/styles/NumberInput.layer.css';
import '@mantine/core/styles/Slider.layer.css';
import '@mantine/core/styles/Stack.layer.css';
import '@mantine/core/styles/Switch.layer.css';
import '@mantine/core/styles/Title.layer.css';
import './theme.css';
import { MantineProvider, createTheme, type MantineThemeOverride } from '@mantine/core';
import { useEffect, useMemo, useState, type ReactNode, type RefObject } from 'react';
import type { AppConfig, TerminalTheme, ThemeMode } from '../config/types';
import { useConfigStore } from '../stores/configStore';
import { drawableStack, learnUnavailableFamilies, useDrawableStacksVersion } from '../fonts/systemFamilies';
import { applyThemeVariables, applyWorkspaceGradient, loadConfiguredFonts, themeFontStacks, themeWebFonts } from './pageTheme';

export type ColorScheme = 'dark' | 'light';

const DARK_QUERY = '(prefers-color-scheme: dark)';

/** The component library's theme for a configuration. */
export function componentTheme(theme: AppConfig['theme']): MantineThemeOverride {
  const fontFamily = drawableStack(theme.typography.shell.fontFamily || theme.terminal.fontFamily);
  return createTheme({
    fontFamily,
    fontFamilyMonospace: drawableStack(theme.terminal.fontFamily),
    headings: { fontFamily: theme.typography.settings.fontFamily ? drawableStack(theme.typography.settings.fontFamily) : fontFamily },
    primaryColor: 'blue',
    defaultRadius: 'sm',
    components: { Button: { defaultProps: { variant: 'default' } } },
  });
}

/** The platform's preference where the mode follows it; dark where it cannot be asked. */
function platformScheme(mode: ThemeMode, media: ((query: string) => MediaQueryList) | undefined): ColorScheme {
  if (mode !== 'system' || typeof media !== 'function') return 'dark';
  return media.call(globalThis, DARK_QUERY).matches ? 'dark' : 'light';
}

/** "dark" and "light" force their scheme; "system" follows the platform's preference and its changes. */
export function useColorScheme(mode: ThemeMode, media: ((query: string) => MediaQueryList) | undefined = globalThis.matchMedia): ColorScheme {
  // The platform's preference from the first render on: a first frame in the other scheme
  // would be restyled and painted again right after it is shown.
  const [systemScheme, setSystemScheme] = useState<ColorScheme>(() => platformScheme(mode, media));
  useEffect(() => {
    if (mode !== 'system' || typeof media !== 'function') return undefined;
    const query = media.call(globalThis, DARK_QUERY);
    const update = () => setSystemScheme(query.matches ? 'dark' : 'light');
    update();
    query.addEventListener('change', update);
    return () => query.removeEventListener('change', update);
  }, [mode, media]);
  return mode === 'system' ? systemScheme : mode;
}

/** Applies the theme variables and fonts whenever web fonts, the chrome, the terminal or the typography change. */
export function usePageTheme(): void {
  const googleFontsEnabled = useConfigStore((s) => s.config.features.googleFontsEnabled);
  const app = useConfigStore((s) => s.config.theme.app);
  const terminal = useConfigStore((s) => s.config.theme.terminal);
  const typography = useConfigStore((s) => s.config.theme.typography);
  const stacksVersion = useDrawableStacksVersion();
  useEffect(() => {
    const { config } = useConfigStore.getState();
    applyThemeVariables(config);
    loadConfiguredFonts(config);
  }, [googleFontsEnabled, app, terminal, typography, stacksVersion]);
  // Families of a stack chosen later are asked about too; the answer applies them again.
  useEffect(() => {
    void learnUnavailableFamilies(themeFontStacks({ typography, terminal }), themeWebFonts({ typography, terminal }));
  }, [terminal, typography]);
}

/** The main window's gradient hook: the workspace element wears `theme.terminal`'s background. */
export function useWorkspaceGradient(element: RefObject<HTMLElement | null>): void {
  const terminal: TerminalTheme = useConfigStore((s) => s.config.theme.terminal);
  useEffect(() => {
    if (element.current) applyWorkspaceGradient(element.current, terminal);
  }, [element, terminal]);
}

export function ThemeProvider({ children }: { children?: ReactNode }) {
  const theme = useConfigStore((s) => s.config.theme);
  const scheme = useColorScheme(theme.mode);
  const stacksVersion = useDrawableStacksVersion();
  const mantineTheme = useMemo(
    () => componentTheme(theme),
    // Only the fonts feed the component theme (and which of their families the system lacks).
    [theme.typography.shell.fontFamily, theme.typography.settings.fontFamily, theme.terminal.fontFamily, stacksVersion],
  );
  usePageTheme();
  useEffect(() => {
    document.documentElement.dataset.colorScheme = scheme;
  }, [scheme]);
  return (
    <MantineProvider theme={mantineTheme} forceColorScheme={scheme}>
      {children}
    </MantineProvider>
  );
}
