// The default house theme on its own: a fresh configuration takes its look, so every window
// needs it at once, while the rest of the house themes load only where they are shown or seeded.

import basic2 from './house/basic2.json';
import { readThemeDocument, type CustomThemeFile } from './documents';

export const DEFAULT_HOUSE_THEME_ID = 'basic2';

/** The default house theme's document, as the library reads it (null only if the shipped file were unreadable). */
export const DEFAULT_HOUSE_THEME: CustomThemeFile | null = readThemeDocument(JSON.stringify(basic2));
