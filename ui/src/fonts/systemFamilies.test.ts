import { afterEach, describe, expect, it } from 'vitest';
import { freshDefaultConfig } from '../config/defaults';
import { themeFontStacks, themeVariables, themeWebFonts } from '../theme/pageTheme';
import { componentTheme } from '../theme/ThemeProvider';
import { drawableStack, learnUnavailableFamilies, parseStack, resetUnavailableFamilies } from './systemFamilies';

/** A native host whose `unavailable_font_families` answers with `missing` (of what was asked). */
function hostMissing(missing: string[] | Error) {
  const asked: string[][] = [];
  window.__HARROWMINT__ = {
    label: 'main',
    invoke: (command: string, args: unknown) => {
      if (command !== 'unavailable_font_families') return Promise.reject(`unexpected ${command}`);
      const families = (args as { families: string[] }).families;
      asked.push(families);
      if (missing instanceof Error) return Promise.reject(missing.message);
      return Promise.resolve(families.filter((name) => missing.includes(name)));
    },
    listen: () => 1,
    unlisten: () => undefined,
  };
  return asked;
}

afterEach(() => {
  delete window.__HARROWMINT__;
  resetUnavailableFamilies();
});

describe('font stacks', () => {
  it.each([
    ["'Segoe UI', Tahoma, sans-serif", ['Segoe UI', 'Tahoma', 'sans-serif'], [false, false, true]],
    ['"Go, Noto", Helvetica   Neue ,monospace', ['Go, Noto', 'Helvetica Neue', 'monospace'], [false, false, true]],
    ["'It\\'s', serif", ["It's", 'serif'], [false, true]],
    ['system-ui, -apple-system, -webkit-body, Inherit', ['system-ui', 'system-ui', '-webkit-body', 'Inherit'], [false, false, true, true]],
    ["'sans-serif'", ['sans-serif'], [false]],
    [' , Arial,, ', ['Arial'], [false]],
    ['var(--font-x), Arial', ['var(--font-x)', 'Arial'], [true, false]],
  ])('%s', (stack, names, generic) => {
    const entries = parseStack(stack);
    expect(entries.map((e) => e.name)).toEqual(names);
    expect(entries.map((e) => e.generic)).toEqual(generic);
  });
});

describe('families the system lacks', () => {
  it('are asked about once each and left out of the stacks; generics, built-in and web fonts are kept', async () => {
    const asked = hostMissing(['Segoe UI', 'Tahoma', 'system-ui', 'Lobster Local']);
    const stack = "'Roboto Bundled', 'Segoe UI', Tahoma, system-ui, -apple-system, Arial, sans-serif";
    expect(drawableStack(stack)).toBe(stack); // nothing known yet

    await learnUnavailableFamilies([stack, "'Lobster', 'Lobster Local', Tahoma, cursive", undefined], ['Lobster']);
    expect(asked).toEqual([['Segoe UI', 'Tahoma', 'system-ui', 'Arial', 'Lobster Local']]);
    expect(drawableStack(stack)).toBe("'Roboto Bundled', Arial, sans-serif");
    expect(drawableStack("'Lobster', 'Lobster Local', Tahoma, cursive")).toBe("'Lobster', cursive");

    // Asked once: a stack of known names asks nothing more.
    await learnUnavailableFamilies(["Tahoma, 'segoe ui', serif"]);
    expect(asked).toHaveLength(1);
    // A stack of nothing but missing families stays as it is: the web view's own fallback draws it.
    expect(drawableStack("'Segoe UI', Tahoma")).toBe("'Segoe UI', Tahoma");
  });

  it('change nothing when the host cannot answer, and are asked again later', async () => {
    const failing = hostMissing(new Error('no fontconfig'));
    await learnUnavailableFamilies(["'Segoe UI', sans-serif"]);
    expect(failing).toHaveLength(1);
    expect(drawableStack("'Segoe UI', sans-serif")).toBe("'Segoe UI', sans-serif");

    hostMissing(['Segoe UI']);
    await learnUnavailableFamilies(["'Segoe UI', sans-serif"]);
    expect(drawableStack("'Segoe UI', sans-serif")).toBe('sans-serif');
  });

  it('outside the native host nothing is asked and nothing changes', async () => {
    await learnUnavailableFamilies(["'Segoe UI', sans-serif"]);
    expect(drawableStack("'Segoe UI', sans-serif")).toBe("'Segoe UI', sans-serif");
  });

  it("reach the page's custom properties and the component theme, not the stored configuration", async () => {
    const config = freshDefaultConfig();
    const shell = config.theme.typography.shell.fontFamily;
    hostMissing(['Segoe UI', 'Tahoma', 'Geneva', 'Verdana']);
    await learnUnavailableFamilies(themeFontStacks(config.theme), themeWebFonts(config.theme));
    const dropped = (value: string | undefined) => parseStack(value ?? '').map((e) => e.name);
    expect(dropped(themeVariables(config)['--font-shell'])).not.toContain('Segoe UI');
    expect(dropped(themeVariables(config)['--font-status'])).not.toContain('Tahoma');
    expect(dropped(componentTheme(config.theme).fontFamily)).not.toContain('Verdana');
    expect(config.theme.typography.shell.fontFamily).toBe(shell);
  });
});
