// The module "virtual:gogh-schemes": the Gogh colour-scheme collection (MIT), read from the
// shared data folder when the UI is built or tested, with only the fields the preset library
// uses. Nothing of the collection is kept in the repository. The build stops with a message
// naming the problem when a file is missing or unreadable, when the collection is not exactly
// 364 schemes with distinct slugs, or when a scheme has no variant or a colour that is not hex.
// The collection's licence is emitted beside the bundle as licenses/gogh-LICENSE.txt.

import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Plugin } from 'vite';

const MODULE_ID = 'virtual:gogh-schemes';
const RESOLVED_ID = `\0${MODULE_ID}`;

export const GOGH_SCHEME_COUNT = 364;
const COLLECTION_FILE = 'themes.json';
const VARIANTS_FILE = 'themes-with-variants-365.json';
const LICENCE_FILE = 'LICENSE';
const HEX = /^#[0-9a-fA-F]{6}$/;

/** One scheme as the UI receives it; colours lower-case "#rrggbb", ANSI 0..15 in `ansi`. */
export interface GoghSchemeData {
  name: string;
  slug: string;
  author: string;
  variant: 'dark' | 'light';
  background: string;
  foreground: string;
  cursor: string;
  ansi: string[];
}

/** Name with accents stripped (NFKD), lower-cased, runs outside [a-z0-9] as "-", trimmed of "-". */
export function goghSlug(name: string): string {
  return name
    .normalize('NFKD')
    .replace(/\p{M}/gu, '')
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-+|-+$/g, '');
}

class GoghDataError extends Error {
  constructor(message: string) {
    super(`Gogh colour schemes: ${message}`);
  }
}

function readJson(dir: string, file: string): unknown {
  const path = join(dir, file);
  let text: string;
  try {
    text = readFileSync(path, 'utf8');
  } catch (error) {
    throw new GoghDataError(`cannot read ${path} (${(error as Error).message}); the build needs the shared data folder, see README.md`);
  }
  try {
    return JSON.parse(text);
  } catch (error) {
    throw new GoghDataError(`${path} is not JSON (${(error as Error).message})`);
  }
}

function record(value: unknown, where: string): Record<string, unknown> {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) throw new GoghDataError(`${where} is not an object`);
  return value as Record<string, unknown>;
}

function text(item: Record<string, unknown>, key: string, where: string): string {
  const value = item[key];
  if (typeof value !== 'string') throw new GoghDataError(`${where} has no text "${key}"`);
  return value;
}

function colour(item: Record<string, unknown>, key: string, where: string): string {
  const value = text(item, key, where);
  if (!HEX.test(value)) throw new GoghDataError(`${where}: "${key}" is ${JSON.stringify(value)}, not "#" and six hex digits`);
  return value.toLowerCase();
}

/** Reads and checks the collection in its own order; throws a GoghDataError naming the fault. */
export function loadGoghSchemes(dataDir: string): GoghSchemeData[] {
  const collection = readJson(dataDir, COLLECTION_FILE);
  const later = readJson(dataDir, VARIANTS_FILE);
  if (!Array.isArray(collection)) throw new GoghDataError(`${COLLECTION_FILE} is not a list`);
  if (!Array.isArray(later)) throw new GoghDataError(`${VARIANTS_FILE} is not a list`);
  if (collection.length !== GOGH_SCHEME_COUNT) {
    throw new GoghDataError(`${COLLECTION_FILE} holds ${collection.length} schemes, expected ${GOGH_SCHEME_COUNT}`);
  }
  // Only the variant is read from the later state (which also holds schemes the collection lacks).
  const variants = new Map<string, unknown>();
  later.forEach((item, index) => {
    const entry = record(item, `${VARIANTS_FILE}[${index}]`);
    variants.set(text(entry, 'name', `${VARIANTS_FILE}[${index}]`), entry.variant);
  });
  const seen = new Map<string, string>();
  return collection.map((item, index) => {
    const where = `${COLLECTION_FILE}[${index}]`;
    const entry = record(item, where);
    const name = text(entry, 'name', where);
    const slug = goghSlug(name);
    if (!slug) throw new GoghDataError(`${where}: the name ${JSON.stringify(name)} gives an empty slug`);
    const other = seen.get(slug);
    if (other !== undefined) throw new GoghDataError(`"${other}" and "${name}" have the same slug "${slug}"`);
    seen.set(slug, name);
    const variant = String(variants.get(name) ?? '').toLowerCase();
    if (variant !== 'dark' && variant !== 'light') {
      throw new GoghDataError(`${VARIANTS_FILE} gives no variant "dark" or "light" for "${name}"`);
    }
    const ansi = Array.from({ length: 16 }, (_, i) => colour(entry, `color_${String(i + 1).padStart(2, '0')}`, where));
    return {
      name,
      slug,
      author: typeof entry.author === 'string' ? entry.author : '',
      variant,
      background: colour(entry, 'background', where),
      foreground: colour(entry, 'foreground', where),
      cursor: colour(entry, 'cursor', where),
      ansi,
    };
  });
}

export function goghSchemes(dataDir: string): Plugin {
  let source: string | null = null;
  return {
    name: 'harrowmint-gogh-schemes',
    resolveId(id) {
      return id === MODULE_ID ? RESOLVED_ID : undefined;
    },
    load(id) {
      if (id !== RESOLVED_ID) return undefined;
      source ??= `export default ${JSON.stringify(loadGoghSchemes(dataDir))};`;
      return source;
    },
    generateBundle() {
      let licence: string;
      try {
        licence = readFileSync(join(dataDir, LICENCE_FILE), 'utf8');
      } catch (error) {
        throw new GoghDataError(`cannot read ${join(dataDir, LICENCE_FILE)} (${(error as Error).message})`);
      }
      this.emitFile({ type: 'asset', fileName: 'licenses/gogh-LICENSE.txt', source: licence });
    },
  };
}
