// The saved custom shader document (one JSON file per shader in the profile's shaders
// folder) and the saved-shader library.

import { themeIdentifier } from '../config/themes/documents';

export interface CustomShaderFile {
  version: 1;
  metadata: {
    id: string;
    name: string;
    description: string;
    defaultStrength: number;
    createdAt: string;
    updatedAt: string;
  };
  shader: {
    fragmentShaderSource: string;
  };
}

export function customShaderIdentifier(name: string): string {
  return themeIdentifier(name, 'custom-shader');
}

const clampStrength = (value: number) => Math.min(100, Math.max(0, Math.round(value)));

export function buildCustomShaderFile(
  name: string,
  description: string,
  source: string,
  strength: number,
  existing: CustomShaderFile | null = null,
  now: Date = new Date(),
): CustomShaderFile {
  const stamp = now.toISOString();
  return {
    version: 1,
    metadata: {
      id: existing?.metadata.id ?? customShaderIdentifier(name),
      name: name.trim(),
      description: description.trim(),
      defaultStrength: clampStrength(Number.isFinite(strength) ? strength : 0),
      createdAt: existing?.metadata.createdAt ?? stamp,
      updatedAt: stamp,
    },
    shader: { fragmentShaderSource: source },
  };
}

/**
 * The id a shader named `name` is saved under: the id of the library's shader of that
 * exact name (which it replaces), else the name's identifier, or the first free
 * "{id}-2", "{id}-3", ... when a shader of another name already holds that identifier.
 */
export function libraryShaderId(name: string, library: readonly CustomShaderFile[]): string {
  const trimmed = name.trim();
  const same = library.find((file) => file.metadata.name === trimmed);
  if (same) return same.metadata.id;
  const taken = new Set(library.map((file) => file.metadata.id));
  const base = customShaderIdentifier(trimmed);
  if (!taken.has(base)) return base;
  let n = 2;
  while (taken.has(`${base}-${n}`)) n += 1;
  return `${base}-${n}`;
}

export function serializeCustomShaderFile(file: CustomShaderFile): string {
  return JSON.stringify(file, null, 2);
}

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null && !Array.isArray(value);
const text = (value: unknown) => (typeof value === 'string' ? value : '');

/** A stored document, normalised; null when it is not one. */
export function readCustomShaderFile(raw: string): CustomShaderFile | null {
  let value: unknown;
  try {
    value = JSON.parse(raw);
  } catch {
    return null;
  }
  if (!isRecord(value) || value.version !== 1 || !isRecord(value.metadata)) return null;
  const metadata = value.metadata;
  const shader = isRecord(value.shader) ? value.shader : {};
  const id = text(metadata.id);
  const name = text(metadata.name);
  const source = text(shader.fragmentShaderSource);
  if (!id || !name || !source) return null;
  if (typeof metadata.defaultStrength !== 'number' || !Number.isFinite(metadata.defaultStrength)) return null;
  return {
    version: 1,
    metadata: {
      id,
      name,
      description: text(metadata.description),
      defaultStrength: clampStrength(metadata.defaultStrength),
      createdAt: text(metadata.createdAt),
      updatedAt: text(metadata.updatedAt),
    },
    shader: { fragmentShaderSource: source },
  };
}

/** The readable documents of `texts`, newest first. */
export function readShaderLibrary(texts: readonly string[], collator = new Intl.Collator()): CustomShaderFile[] {
  return texts
    .map(readCustomShaderFile)
    .filter((file): file is CustomShaderFile => file !== null)
    .sort((a, b) => collator.compare(b.metadata.updatedAt, a.metadata.updatedAt));
}
