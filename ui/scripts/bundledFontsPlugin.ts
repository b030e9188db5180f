// The module "virtual:bundled-font-files": the names of the font files gathered into
// public/fonts/ (licence files included; the registry skips them), read when the UI
// is built or tested, so the registry holds exactly the fonts that ship.

import { readdirSync } from 'node:fs';
import type { Plugin } from 'vite';

const MODULE_ID = 'virtual:bundled-font-files';
const RESOLVED_ID = `\0${MODULE_ID}`;

export function bundledFontFiles(fontsDir: string): Plugin {
  return {
    name: 'harrowmint-bundled-font-files',
    resolveId(id) {
      return id === MODULE_ID ? RESOLVED_ID : undefined;
    },
    load(id) {
      if (id !== RESOLVED_ID) return undefined;
      let names: string[] = [];
      try {
        names = readdirSync(fontsDir).filter((name) => !name.startsWith('.')).sort();
      } catch {
        // No fonts gathered: the registry is empty and every stack falls back.
      }
      return `export default ${JSON.stringify(names)};`;
    },
  };
}
