// Builds the two installed helper programs from helpers/src/: each entry module with the
// shared modules it imports folded in, so that each installed script is one self-contained
// ES module that needs nothing but Node's built-ins. Also writes the C++ source that holds
// both texts for the native installer.
//
//   node helpers/build.mjs --out DIR [--cpp FILE]
//
// Rules the shared modules follow (checked here): they import only "node:" built-ins
// (named imports) and other shared modules; they export only top-level declarations
// (`export function|async function|const|class`); entry modules import shared names
// without renaming. Top-level names must be unique across the modules of one program.

import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join, relative, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const sourceDir = join(here, "src");

export const PROGRAMS = [
  { entry: "harrowmintctl.mjs", output: "harrowmintctl.mjs", shebang: false, accessor: "control_cli_script" },
  { entry: "harrowmint-mcp.mjs", output: "harrowmint-mcp.mjs", shebang: true, accessor: "control_mcp_script" },
];

const IMPORT = /^import\s*\{([^}]*)\}\s*from\s*"([^"]+)";[ \t]*\n/gm;
const ANY_IMPORT = /^import\b/m;
const TOP_LEVEL = /^(?:export\s+)?(?:async\s+)?(?:function\*?|const|let|class)\s+([A-Za-z_$][\w$]*)/gm;

function fail(file, message) {
  throw new Error(`${relative(here, file)}: ${message}`);
}

// Splits a module into its import lines (parsed) and the rest.
function parseModule(file) {
  const text = readFileSync(file, "utf8").replace(/^#!.*\n/, "");
  const imports = [];
  const body = text.replace(IMPORT, (_, names, from) => {
    imports.push({ names: names.split(",").map((n) => n.trim()).filter(Boolean), from });
    return "";
  });
  if (ANY_IMPORT.test(body)) fail(file, "only `import { ... } from \"...\";` lines are supported");
  return { file, imports, body: body.replace(/^\n+/, "") };
}

// The program's modules, shared ones first (each once, dependencies before dependants).
function collect(entryFile) {
  const order = [];
  const seen = new Map();
  const visit = (file, stack) => {
    if (stack.includes(file)) fail(file, "import cycle");
    if (seen.has(file)) return seen.get(file);
    const module = parseModule(file);
    seen.set(file, module);
    for (const item of module.imports) {
      if (item.from.startsWith("node:")) continue;
      if (!item.from.startsWith(".")) fail(file, `"${item.from}" is neither a built-in nor a shared module`);
      for (const name of item.names) if (/\sas\s/.test(name)) fail(file, `renamed import "${name}"`);
      visit(resolve(dirname(file), item.from), [...stack, file]);
    }
    order.push(module);
    return module;
  };
  visit(entryFile, []);
  return order;
}

export function bundle(program) {
  const entryFile = join(sourceDir, program.entry);
  const modules = collect(entryFile);
  const builtins = new Map();
  const names = new Map();
  for (const module of modules) {
    for (const item of module.imports) {
      if (!item.from.startsWith("node:")) continue;
      const set = builtins.get(item.from) ?? new Set();
      item.names.forEach((n) => set.add(n));
      builtins.set(item.from, set);
    }
    for (const match of module.body.matchAll(TOP_LEVEL)) {
      const earlier = names.get(match[1]);
      if (earlier && earlier !== module.file) fail(module.file, `top-level name "${match[1]}" is also in ${relative(here, earlier)}`);
      names.set(match[1], module.file);
    }
  }
  const lines = [];
  if (program.shebang) lines.push("#!/usr/bin/env node");
  for (const [from, set] of [...builtins].sort(([a], [b]) => a.localeCompare(b))) {
    lines.push(`import { ${[...set].sort().join(", ")} } from "${from}";`);
  }
  lines.push("");
  lines.push(`// Built from helpers/src/${program.entry} and the shared modules it imports.`);
  for (const module of modules) {
    lines.push("");
    lines.push(`// ---- ${relative(sourceDir, module.file)}`);
    lines.push("");
    const body = module.file === entryFile ? module.body : module.body.replace(/^export\s+(?=(?:async\s+)?(?:function|const|let|class)\b)/gm, "");
    if (module.file !== entryFile && /^export\b/m.test(body)) fail(module.file, "only exported declarations are supported");
    lines.push(body.replace(/\n{3,}/g, "\n\n").trimEnd());
  }
  return `${lines.join("\n")}\n`;
}

// One C++ string literal per line of text; bytes outside printable ASCII as octal escapes.
function cppLiteral(text) {
  const bytes = Buffer.from(text, "utf8");
  const out = [];
  let line = '"';
  for (const byte of bytes) {
    if (byte === 0x5c) line += "\\\\";
    else if (byte === 0x22) line += '\\"';
    else if (byte === 0x0a) {
      out.push(`${line}\\n"`);
      line = '"';
      continue;
    } else if (byte >= 0x20 && byte < 0x7f) line += String.fromCharCode(byte);
    else line += `\\${byte.toString(8).padStart(3, "0")}`;
  }
  if (line !== '"') out.push(`${line}"`);
  return out.map((l) => `    ${l}`).join("\n");
}

export function cppSource(texts) {
  const parts = [
    "// Generated by helpers/build.mjs from helpers/src/: edit those, not this file.",
    '#include "helpers_install/helper_texts.h"',
    "",
    "namespace hm::helpers_install {",
    "",
    "namespace {",
  ];
  for (const program of PROGRAMS) {
    parts.push(`constexpr char k_${program.accessor}[] =`, `${cppLiteral(texts.get(program.output))};`);
  }
  parts.push("}  // namespace", "");
  for (const { accessor } of PROGRAMS) {
    parts.push(`std::string_view ${accessor}() { return {k_${accessor}, sizeof k_${accessor} - 1}; }`);
  }
  parts.push("", "}  // namespace hm::helpers_install", "");
  return parts.join("\n");
}

function writeIfChanged(file, text) {
  let old;
  try {
    old = readFileSync(file, "utf8");
  } catch {
    old = undefined;
  }
  if (old !== text) writeFileSync(file, text);
}

function main(argv) {
  const at = (flag) => {
    const i = argv.indexOf(flag);
    return i >= 0 ? argv[i + 1] : undefined;
  };
  const out = at("--out");
  if (!out) throw new Error("usage: node helpers/build.mjs --out DIR [--cpp FILE]");
  mkdirSync(out, { recursive: true });
  const texts = new Map();
  for (const program of PROGRAMS) {
    const text = bundle(program);
    texts.set(program.output, text);
    writeIfChanged(join(out, program.output), text);
  }
  const cpp = at("--cpp");
  if (cpp) {
    mkdirSync(dirname(cpp), { recursive: true });
    writeIfChanged(cpp, cppSource(texts));
  }
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  try {
    main(process.argv.slice(2));
  } catch (error) {
    process.stderr.write(`helpers/build.mjs: ${error.message}\n`);
    process.exitCode = 1;
  }
}
