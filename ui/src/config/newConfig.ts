// The configuration of a profile that has no config.json yet, or whose file
// cannot be read: the defaults with the default house theme applied.

import { applyDefaultTheme } from './themes/applyDefaultTheme';
import { freshDefaultConfig } from './defaults';
import type { AppConfig } from './types';

export function createNewConfig(): AppConfig {
  return applyDefaultTheme(freshDefaultConfig());
}
