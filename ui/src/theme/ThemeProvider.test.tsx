import { act, renderHook } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { freshDefaultConfig } from '../config/defaults';
import type { ThemeMode } from '../config/types';
import { componentTheme, useColorScheme } from './ThemeProvider';

/** A platform preference that tests can flip. */
function platform(dark: boolean) {
  const listeners = new Set<() => void>();
  const query = {
    get matches() {
      return dark;
    },
    addEventListener: (_: string, fn: () => void) => listeners.add(fn),
    removeEventListener: (_: string, fn: () => void) => listeners.delete(fn),
  } as unknown as MediaQueryList;
  return {
    media: () => query,
    flip(next: boolean) {
      dark = next;
      listeners.forEach((fn) => fn());
    },
  };
}

describe('colour scheme', () => {
  it('"system" follows the platform while the window is open; "dark" and "light" ignore it', () => {
    const desktop = platform(true);
    const { result, rerender } = renderHook(({ mode }: { mode: ThemeMode }) => useColorScheme(mode, desktop.media), {
      initialProps: { mode: 'system' as ThemeMode },
    });
    expect(result.current).toBe('dark');
    act(() => desktop.flip(false));
    expect(result.current).toBe('light');
    rerender({ mode: 'dark' });
    act(() => desktop.flip(false));
    expect(result.current).toBe('dark');
    rerender({ mode: 'light' });
    act(() => desktop.flip(true));
    expect(result.current).toBe('light');
  });

  it('"system" renders in the platform\'s scheme from the first render, with no second one', () => {
    for (const dark of [false, true]) {
      const seen: string[] = [];
      const desktop = platform(dark);
      renderHook(() => {
        const scheme = useColorScheme('system', desktop.media);
        seen.push(scheme);
        return scheme;
      });
      expect(seen).toEqual([dark ? 'dark' : 'light']);
    }
  });

  it('gives the component library the configured fonts', () => {
    const theme = freshDefaultConfig().theme;
    theme.typography.shell.fontFamily = '';
    theme.typography.settings.fontFamily = "'Roboto Bundled', sans-serif";
    const mantine = componentTheme(theme);
    expect(mantine.fontFamily).toBe(theme.terminal.fontFamily);
    expect(mantine.fontFamilyMonospace).toBe(theme.terminal.fontFamily);
    expect(mantine.headings?.fontFamily).toBe("'Roboto Bundled', sans-serif");
    expect([mantine.primaryColor, mantine.defaultRadius]).toEqual(['blue', 'sm']);
  });
});
