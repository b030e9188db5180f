#!/usr/bin/env node
// Checks that the UI's imports run one way: each folder of src/ imports only the folders
// below it in the order written in docs/ARCHITECTURE.md (between the import-order
// markers), and the modules of one folder import each other without a cycle. Type-only
// imports count: a type two folders share belongs in the lower one. Tests (*.test.*,
// testSetup.ts) may import anything and are not checked.
//
//   node scripts/import-order.mjs [--src DIR] [--order FILE]
//
// Exits 0 when every import keeps the order, 1 with the list of those that do not
// (grouped by the two folders), 2 when the order itself cannot be read.

import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, relative, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

/** The files directly in src/ (main.tsx and the like) form this entry of the order. */
const ROOT_FILES = 'main';

const SOURCE = /\.(ts|tsx|mts|js|jsx|mjs)$/;
const TEST = /\.test\.[a-z]+$|^testSetup\.[a-z]+$/;
const RESOLVED_EXTENSIONS = ['', '.ts', '.tsx', '.d.ts', '.mts', '.js', '.jsx', '.mjs'];

/**
 * The order from a Markdown text: the list items between `<!-- import-order:begin -->` and
 * `<!-- import-order:end -->`, lowest first; each item names one folder in backticks, or
 * several peers that import none of each other. Returns a list of lists of folder names.
 */
export function readOrder(markdown) {
  const block = /<!--\s*import-order:begin\s*-->([\s\S]*?)<!--\s*import-order:end\s*-->/.exec(markdown);
  if (!block) throw new Error('no import-order block (<!-- import-order:begin --> ... <!-- import-order:end -->)');
  const layers = [];
  const seen = new Set();
  for (const line of block[1].split('\n')) {
    if (!/^\s*(?:[-*]|\d+\.)\s/.test(line)) continue;
    const names = [...line.matchAll(/`([^`]+)`/g)].map((m) => m[1].replace(/^(?:ui\/)?src\//, '').replace(/\/$/, ''));
    if (names.length === 0) continue;
    for (const name of names) {
      if (seen.has(name)) throw new Error(`${name} is in the import order twice`);
      seen.add(name);
    }
    layers.push(names);
  }
  if (layers.length === 0) throw new Error('the import-order block lists no folders');
  return layers;
}

// Comments out of the way (well enough for import statements: a "//" counts only at a line's
// start or after a space, so URLs in strings stay whole).
function withoutComments(text) {
  return text.replace(/\/\*[\s\S]*?\*\//g, (c) => c.replace(/[^\n]/g, ' ')).replace(/(^|\s)\/\/.*$/gm, '$1');
}

/**
 * The relative imports of one module's text: { specifier, typeOnly, line }. Static imports and
 * re-exports (`import type` and `export type` are type-only, as is an `import { type A }` whose
 * names are all types), side-effect imports, `import('...')` calls, and `import('...').Name`
 * types.
 */
export function importsOf(text) {
  const code = withoutComments(text);
  const found = [];
  const lineAt = (index) => code.slice(0, index).split('\n').length;
  const statement = /^[ \t]*(import|export)\s+(type\s+)?([^;'"`]*?)\s*from\s*(['"])([^'"\n]+)\4/gm;
  for (const m of code.matchAll(statement)) {
    const names = m[3].trim();
    const allTypes = /^\{[\s\S]*\}$/.test(names) &&
      names.slice(1, -1).split(',').map((n) => n.trim()).filter(Boolean).every((n) => /^type\s/.test(n));
    found.push({ specifier: m[5], typeOnly: Boolean(m[2]) || allTypes, line: lineAt(m.index) });
  }
  for (const m of code.matchAll(/^[ \t]*import\s*(['"])([^'"\n]+)\1/gm)) {
    found.push({ specifier: m[2], typeOnly: false, line: lineAt(m.index) });
  }
  for (const m of code.matchAll(/\bimport\(\s*(['"])([^'"\n]+)\1\s*\)(\s*\.\s*([A-Za-z_$][\w$]*))?/g)) {
    const member = m[4];
    const typeOnly = member !== undefined && !['then', 'catch', 'finally'].includes(member);
    found.push({ specifier: m[2], typeOnly, line: lineAt(m.index) });
  }
  return found.filter((i) => i.specifier.startsWith('.'));
}

function walk(dir, out = []) {
  for (const name of readdirSync(dir).sort()) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) walk(path, out);
    else if (SOURCE.test(name)) out.push(path);
  }
  return out;
}

// The file an import names (with the usual extensions and index files), else the path as written.
function resolveImport(fromFile, specifier) {
  const base = resolve(dirname(fromFile), specifier);
  for (const ext of RESOLVED_EXTENSIONS) {
    const path = base + ext;
    if (existsSync(path) && statSync(path).isFile()) return path;
  }
  for (const ext of RESOLVED_EXTENSIONS.slice(1)) {
    const path = join(base, `index${ext}`);
    if (existsSync(path)) return path;
  }
  return base;
}

// The folder of src/ a path is in; ROOT_FILES for a file directly in src/; null outside src/.
function folderOf(srcDir, path) {
  const rel = relative(srcDir, path);
  if (rel.startsWith('..') || rel === '') return null;
  const parts = rel.split(sep);
  return parts.length > 1 ? parts[0] : ROOT_FILES;
}

// Every cycle among `nodes` along `edges` (Map node -> Set of nodes), each as the nodes of one
// strongly connected component (Tarjan), sorted.
function cyclesOf(nodes, edges) {
  let counter = 0;
  const index = new Map();
  const low = new Map();
  const stack = [];
  const onStack = new Set();
  const cycles = [];
  const visit = (v) => {
    index.set(v, counter);
    low.set(v, counter++);
    stack.push(v);
    onStack.add(v);
    for (const w of edges.get(v) ?? []) {
      if (!index.has(w)) {
        visit(w);
        low.set(v, Math.min(low.get(v), low.get(w)));
      } else if (onStack.has(w)) {
        low.set(v, Math.min(low.get(v), index.get(w)));
      }
    }
    if (low.get(v) === index.get(v)) {
      const component = [];
      let w;
      do {
        w = stack.pop();
        onStack.delete(w);
        component.push(w);
      } while (w !== v);
      if (component.length > 1 || edges.get(v)?.has(v)) cycles.push(component.sort());
    }
  };
  for (const v of nodes) if (!index.has(v)) visit(v);
  return cycles.sort((a, b) => a[0].localeCompare(b[0]));
}

/**
 * Checks srcDir against `layers` (from readOrder). Returns
 * { violations: [{ from, to, fromFolder, toFolder, line, typeOnly }], cycles: [[file, ...]],
 *   unlisted: [folder] } with paths relative to srcDir; all empty when the imports keep the order.
 */
export function checkImportOrder(srcDir, layers) {
  const rank = new Map();
  layers.forEach((names, i) => names.forEach((name) => rank.set(name, i)));
  const files = walk(srcDir).filter((f) => !TEST.test(f.split(sep).pop()));
  const rel = (p) => relative(srcDir, p).split(sep).join('/');
  const violations = [];
  const unlisted = new Set();
  const sameFolder = new Map();
  for (const file of files) {
    const fromFolder = folderOf(srcDir, file);
    if (!rank.has(fromFolder)) unlisted.add(fromFolder);
    for (const imp of importsOf(readFileSync(file, 'utf8'))) {
      const target = resolveImport(file, imp.specifier);
      const toFolder = folderOf(srcDir, target);
      if (toFolder === null) continue;
      if (toFolder === fromFolder) {
        if (!sameFolder.has(rel(file))) sameFolder.set(rel(file), new Set());
        sameFolder.get(rel(file)).add(rel(target));
        continue;
      }
      if (!rank.has(toFolder)) {
        unlisted.add(toFolder);
        continue;
      }
      if (!rank.has(fromFolder) || rank.get(toFolder) < rank.get(fromFolder)) continue;
      violations.push({ from: rel(file), to: rel(target), fromFolder, toFolder, line: imp.line, typeOnly: imp.typeOnly });
    }
  }
  const cycles = cyclesOf([...sameFolder.keys()].sort(), sameFolder);
  return { violations, cycles, unlisted: [...unlisted].sort() };
}

/** The report the command prints: violations grouped by folder pair, then the cycles. */
export function formatReport({ violations, cycles, unlisted }) {
  const lines = [];
  for (const folder of unlisted) lines.push(`${folder}: a folder of src/ that the import order does not list`);
  const groups = new Map();
  for (const v of violations) {
    const key = `${v.fromFolder} -> ${v.toFolder}`;
    if (!groups.has(key)) groups.set(key, []);
    groups.get(key).push(v);
  }
  for (const [key, list] of [...groups].sort(([a], [b]) => a.localeCompare(b))) {
    const [fromFolder, toFolder] = key.split(' -> ');
    lines.push(`${fromFolder} imports ${toFolder}, which is not below it (${list.length}):`);
    for (const v of list) lines.push(`  ${v.from}:${v.line} -> ${v.to}${v.typeOnly ? ' (types only)' : ''}`);
  }
  for (const cycle of cycles) lines.push(`import cycle: ${cycle.join(', ')}`);
  return lines.join('\n');
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const uiDir = resolve(dirname(fileURLToPath(import.meta.url)), '..');
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const at = args.indexOf(name);
    return at >= 0 && args[at + 1] ? resolve(args[at + 1]) : fallback;
  };
  const srcDir = option('--src', join(uiDir, 'src'));
  const orderFile = option('--order', join(uiDir, '..', 'docs', 'ARCHITECTURE.md'));
  let layers;
  try {
    layers = readOrder(readFileSync(orderFile, 'utf8'));
  } catch (err) {
    console.error(`import order: ${orderFile}: ${err.message}`);
    process.exit(2);
  }
  const result = checkImportOrder(srcDir, layers);
  const report = formatReport(result);
  if (report) {
    console.error(report);
    console.error(`import order: ${result.violations.length} imports against the order, ${result.cycles.length} cycles` +
      (result.unlisted.length ? `, ${result.unlisted.length} folders not in the order` : ''));
    process.exit(1);
  }
  console.log('import order: every import keeps the order');
}
