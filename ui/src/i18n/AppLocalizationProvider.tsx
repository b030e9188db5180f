// Keeps a window in its resolved language: the provider wraps every window's root.

import { createContext, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { I18nextProvider } from 'react-i18next';
import type { i18n as I18nInstance } from 'i18next';
import { getSystemLocale as nativeSystemLocale } from '../backend';
import { applyLanguageToDocument, applyWindowTitles, type WindowTitleServices } from './apply';
import { appI18n, switchLanguage } from './instance';
import { SUPPORTED_LANGUAGES, localeLabel, type LanguageOption } from './languages';
import { resolveDisplayLocale, resolveLocaleCode, type ResolvedLocale } from './locale';

export interface AppLocalizationContextValue extends ResolvedLocale {
  availableLocales: readonly LanguageOption[];
  rawSystemLocale: string | null;
  systemLocale: string;
  systemLocaleLabel: string;
}

export interface LocalizationServices extends WindowTitleServices {
  /** The system's first preferred language tag, or null. */
  getSystemLocale?: () => Promise<string | null>;
}

export interface AppLocalizationProviderProps {
  /** The configuration's localization section, as stored. */
  settings: unknown;
  windowLabel: string;
  services?: LocalizationServices;
  i18n?: I18nInstance;
  children?: ReactNode;
}

/** What a window uses when it is given nothing else: the native system locale. */
export const defaultLocalizationServices: LocalizationServices = { getSystemLocale: nativeSystemLocale };

const LocalizationContext = createContext<AppLocalizationContextValue | null>(null);

function navigatorLanguages(): readonly string[] {
  if (typeof navigator === 'undefined') return [];
  return Array.isArray(navigator.languages) ? navigator.languages : [];
}

function navigatorLanguage(): string | null {
  if (typeof navigator === 'undefined') return null;
  return navigator.language || navigatorLanguages()[0] || null;
}

export function AppLocalizationProvider({ settings, windowLabel, services, i18n, children }: AppLocalizationProviderProps) {
  const instance = i18n ?? appI18n();
  const [rawSystemLocale, setRawSystemLocale] = useState<string | null>(navigatorLanguage);
  const servicesRef = useRef(services ?? defaultLocalizationServices);
  servicesRef.current = services ?? defaultLocalizationServices;

  useEffect(() => {
    let mounted = true;
    const getSystemLocale = servicesRef.current.getSystemLocale;
    if (getSystemLocale) {
      getSystemLocale().then(
        (locale) => {
          if (mounted && typeof locale === 'string') setRawSystemLocale(locale);
        },
        () => undefined,
      );
    }
    return () => {
      mounted = false;
    };
  }, []);

  const resolved = useMemo(
    () => resolveDisplayLocale(settings, rawSystemLocale, navigatorLanguages()),
    [settings, rawSystemLocale],
  );

  useEffect(() => {
    applyLanguageToDocument(resolved);
  }, [resolved.locale, resolved.dir]);

  // The language's table loads first (English is always there); the titles follow it.
  useEffect(() => {
    let wanted = true;
    const code = resolved.locale;
    void switchLanguage(instance, code, () => wanted).then(() => {
      if (wanted) void applyWindowTitles(code, windowLabel, servicesRef.current);
    });
    return () => {
      wanted = false;
    };
  }, [instance, resolved.locale, windowLabel]);

  const value = useMemo<AppLocalizationContextValue>(() => {
    const systemLocale = resolveLocaleCode(rawSystemLocale);
    return {
      ...resolved,
      availableLocales: SUPPORTED_LANGUAGES,
      rawSystemLocale,
      systemLocale,
      systemLocaleLabel: localeLabel(systemLocale),
    };
  }, [resolved, rawSystemLocale]);

  return (
    <I18nextProvider i18n={instance}>
      <LocalizationContext.Provider value={value}>{children}</LocalizationContext.Provider>
    </I18nextProvider>
  );
}

export function useAppLocalization(): AppLocalizationContextValue {
  const value = useContext(LocalizationContext);
  if (!value) throw new Error('useAppLocalization must be used inside AppLocalizationProvider.');
  return value;
}
