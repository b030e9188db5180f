// Putting a language onto a window: the document's language and direction,
// the page title and the native window title.

import { getWindowTitle, windowKindForLabel } from './instance';
import type { ResolvedLocale } from './locale';

export function applyLanguageToDocument(resolved: Pick<ResolvedLocale, 'locale' | 'dir'>, doc: Document = document): void {
  doc.documentElement.lang = resolved.locale;
  doc.documentElement.dir = resolved.dir;
}

export interface WindowTitleServices {
  /** Sets the native window's own title. */
  setWindowTitle?: (title: string) => Promise<unknown> | unknown;
  /** Relabels the native menu for a locale. */
  rebuildAppMenu?: (locale: string) => Promise<unknown> | unknown;
}

/**
 * Re-titles a window for a locale: the page title first becomes the main
 * title, the native menu is relabelled, then the page and the window take the
 * title of their own kind. Native failures never stop the page title.
 */
export async function applyWindowTitles(
  locale: string,
  windowLabel: string,
  services: WindowTitleServices,
  doc: Document = document,
): Promise<void> {
  const mainTitle = getWindowTitle('main', locale);
  doc.title = mainTitle;
  try {
    await services.rebuildAppMenu?.(locale);
  } catch {
    // The native menu keeps its previous labels.
  }
  try {
    const title = getWindowTitle(windowKindForLabel(windowLabel), locale);
    await services.setWindowTitle?.(title);
    doc.title = title;
  } catch {
    doc.title = mainTitle;
  }
}
