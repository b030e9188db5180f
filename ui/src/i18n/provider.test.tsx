import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { AppLocalizationProvider, createAppI18n, useAppLocalization } from './index';
import { loadTranslationTable } from './locales';

afterEach(() => {
  cleanup();
  document.documentElement.removeAttribute('lang');
  document.documentElement.removeAttribute('dir');
  document.title = '';
});

async function settle() {
  await act(async () => {
    await new Promise((resolve) => setTimeout(resolve, 0));
  });
}

/** Waits for the languages' tables to load (however long a busy machine takes), then for what follows. */
async function loaded(...codes: string[]) {
  await act(async () => {
    await Promise.all(codes.map((code) => loadTranslationTable(code)));
  });
  await settle();
}

function Probe() {
  const value = useAppLocalization();
  return <output data-testid="probe">{`${value.locale}|${value.source}|${value.rawSystemLocale}|${value.systemLocaleLabel}`}</output>;
}

describe('applying a language to a window', () => {
  it('sets lang and dir on the document, right to left for Arabic', async () => {
    const i18n = createAppI18n();
    const { rerender } = render(
      <AppLocalizationProvider settings={{ mode: 'manual', manualLocale: 'ar' }} windowLabel="main" i18n={i18n} />,
    );
    await settle();
    expect(document.documentElement.lang).toBe('ar');
    expect(document.documentElement.dir).toBe('rtl');
    await loaded('ar');
    expect(i18n.language).toBe('ar');

    rerender(<AppLocalizationProvider settings={{ mode: 'manual', manualLocale: 'fr' }} windowLabel="main" i18n={i18n} />);
    await settle();
    expect(document.documentElement.lang).toBe('fr');
    expect(document.documentElement.dir).toBe('ltr');
  });

  it('follows the system language when the user has not chosen', async () => {
    const getSystemLocale = vi.fn().mockResolvedValue('pt_BR');
    render(
      <AppLocalizationProvider settings={{ mode: 'system' }} windowLabel="main" i18n={createAppI18n()} services={{ getSystemLocale }}>
        <Probe />
      </AppLocalizationProvider>,
    );
    await settle();
    expect(getSystemLocale).toHaveBeenCalledOnce();
    expect(screen.getByTestId('probe').textContent).toBe('pt-BR|system|pt_BR|Português (Brasil) - Portuguese (Brazil)');
    expect(document.documentElement.lang).toBe('pt-BR');
  });

  it('keeps the navigator language when the system locale cannot be read', async () => {
    const getSystemLocale = vi.fn().mockRejectedValue(new Error('no locale'));
    render(
      <AppLocalizationProvider settings={undefined} windowLabel="main" i18n={createAppI18n()} services={{ getSystemLocale }}>
        <Probe />
      </AppLocalizationProvider>,
    );
    await settle();
    expect(screen.getByTestId('probe').textContent).toBe(`en|system|${navigator.language}|English`);
  });

  it('titles the page and the window after its kind, and survives native failures', async () => {
    const setWindowTitle = vi.fn().mockResolvedValue(undefined);
    const rebuildAppMenu = vi.fn().mockRejectedValue('menu failed');
    render(
      <AppLocalizationProvider
        settings={{ mode: 'manual', manualLocale: 'de' }}
        windowLabel="settings"
        i18n={createAppI18n()}
        services={{ setWindowTitle, rebuildAppMenu }}
      />,
    );
    // The German table loads first, then the titles follow.
    await loaded('de');
    expect(setWindowTitle).toHaveBeenCalledWith('Einstellungen');
    expect(rebuildAppMenu).toHaveBeenCalledWith('de');
    expect(document.title).toBe('Einstellungen');

    cleanup();
    render(
      <AppLocalizationProvider
        settings={{ mode: 'manual', manualLocale: 'de' }}
        windowLabel="assistant"
        i18n={createAppI18n()}
        services={{ setWindowTitle: vi.fn().mockRejectedValue(new Error('no window')) }}
      />,
    );
    await settle();
    expect(document.title).toBe('Harrowmint');
  });

  it('a language chosen while another one loads wins, and its texts show', async () => {
    // Italian's table is at hand, Japanese's still loads when Italian is chosen: Japanese's
    // arrives last, and must not win.
    await loadTranslationTable('it');
    const i18n = createAppI18n();
    const { rerender } = render(<AppLocalizationProvider settings={{ mode: 'manual', manualLocale: 'ja' }} windowLabel="main" i18n={i18n} />);
    rerender(<AppLocalizationProvider settings={{ mode: 'manual', manualLocale: 'it' }} windowLabel="main" i18n={i18n} />);
    await loaded('ja', 'it');
    expect(i18n.language).toBe('it');
    expect(i18n.t('windowTitle.settings')).toBe('Impostazioni');
  });

  it('refuses the localisation hook outside the provider', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    expect(() => render(<Probe />)).toThrow('useAppLocalization must be used inside AppLocalizationProvider.');
  });
});
