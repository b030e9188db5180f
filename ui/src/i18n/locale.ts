// Which language a window shows: locale tags from the system or the user,
// resolved onto the supported languages.

import { DEFAULT_LOCALE, SUPPORTED_LOCALE_CODES, languageDirection, type TextDirection } from './languages';

export type LocaleSource = 'manual' | 'system' | 'fallback';

export interface ResolvedLocale {
  locale: string;
  dir: TextDirection;
  source: LocaleSource;
}

export type LocalizationMode = 'system' | 'manual';

export interface LocalizationSettings {
  mode: LocalizationMode;
  manualLocale: string;
  firstRunLanguageConfirmed: boolean;
}

/** A locale tag in canonical case ("pt_br" -> "pt-BR"), or null for a blank or non-text value. */
export function canonicalLocaleTag(value: unknown): string | null {
  if (typeof value !== 'string') return null;
  const trimmed = value.trim();
  if (trimmed === '') return null;
  const tag = trimmed.replace(/_/g, '-');
  try {
    return Intl.getCanonicalLocales(tag)[0] ?? tag;
  } catch {
    return tag;
  }
}

/** The supported code a locale tag stands for; "en" when nothing matches. */
export function resolveLocaleCode(value: unknown): string {
  const tag = canonicalLocaleTag(value);
  if (tag === null) return DEFAULT_LOCALE;
  const lower = tag.toLowerCase();
  const exact = SUPPORTED_LOCALE_CODES.find((code) => code.toLowerCase() === lower);
  if (exact) return exact;
  if (lower === 'zh-tw' || lower.includes('hant') || /-(tw|hk|mo)$/.test(lower)) return 'zh-TW';
  if (lower === 'zh' || lower.startsWith('zh-')) return 'zh-CN';
  if (lower === 'pt' || lower.startsWith('pt-')) return 'pt-BR';
  const primary = lower.split('-')[0];
  return SUPPORTED_LOCALE_CODES.find((code) => code.toLowerCase() === primary) ?? DEFAULT_LOCALE;
}

function asRecord(value: unknown): Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : {};
}

/** Reads stored localization settings of any shape into their strict form. */
export function normalizeLocalizationSettings(value: unknown): LocalizationSettings {
  const stored = asRecord(value);
  return {
    mode: stored.mode === 'manual' ? 'manual' : 'system',
    manualLocale: resolveLocaleCode(stored.manualLocale),
    firstRunLanguageConfirmed: stored.firstRunLanguageConfirmed === true,
  };
}

/** The language a window shows, from the stored choice, the system language and the navigator's list. */
export function resolveDisplayLocale(
  settings: unknown,
  systemLocale: string | null | undefined,
  navigatorLanguages: readonly string[] = [],
): ResolvedLocale {
  const normalized = normalizeLocalizationSettings(settings);
  if (normalized.mode === 'manual') {
    return { locale: normalized.manualLocale, dir: languageDirection(normalized.manualLocale), source: 'manual' };
  }
  let raw: string | null = null;
  if (typeof systemLocale === 'string' && systemLocale !== '') raw = systemLocale;
  else raw = navigatorLanguages.find((language) => typeof language === 'string' && language.trim() !== '') ?? null;
  const locale = resolveLocaleCode(raw);
  return { locale, dir: languageDirection(locale), source: raw !== null ? 'system' : 'fallback' };
}
