#!/usr/bin/env node
// Gathers the font files the UI ships into public/fonts/ (served at /fonts/), each
// under the name the font registry reads, with each font's licence beside it as
// license_<font>.txt. Sources: Debian font packages, npm packages (converted with
// fontTools) and the project's shared data folder. Files already in place are kept,
// so a run after the first one costs next to nothing.
//
//   node scripts/gather-fonts.mjs [--out DIR] [--data DIR] [--force]

import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, readFileSync, readdirSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const uiDir = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 && args[at + 1] ? resolve(args[at + 1]) : fallback;
};
const outDir = option('--out', join(uiDir, 'public', 'fonts'));
const dataDir = option('--data', resolve(uiDir, '..', '..', 'shared', 'data', 'fonts'));
const force = args.includes('--force');
const modules = join(uiDir, 'node_modules');

// Debian's own interpreter: python3-fonttools and python3-brotli are installed for it.
const PYTHON = existsSync('/usr/bin/python3') ? '/usr/bin/python3' : 'python3';
const DEB = '/usr/share/fonts/truetype';
const DOC = '/usr/share/doc';

// [file name served, how to make it]; a maker writes the file at the path it is given.
const copy = (source) => (target) => copyFileSync(source, target);
const decompress = (source) => (target) => python(['decompress', source, target]);
const recursive = (mono, casl) => (target) =>
  python(['instance', join(modules, '@fontsource-variable/recursive/files/recursive-latin-full-normal.woff2'), target,
    `MONO=${mono}`, `CASL=${casl}`, 'wght=300', 'slnt=0', 'CRSV=0.5']);

const FONTS = [
  ['FiraCode-Regular.ttf', copy(`${DEB}/firacode/FiraCode-Regular.ttf`)],
  ...['Thin', 'ExtraLight', 'Light', 'Regular'].map((style) => [
    `JetBrainsMono-${style}.ttf`, copy(`${DEB}/jetbrains-mono/JetBrainsMono-${style}.ttf`)]),
  ['monof55.ttf', copy(`${DEB}/monofur/monof55.ttf`)],
  ['monof56.ttf', copy(`${DEB}/monofur/monof56.ttf`)],
  ['NotoColorEmoji.ttf', copy(`${DEB}/noto/NotoColorEmoji.ttf`)],
  ...['Thin', 'Light', 'LightItalic', 'Regular', 'Medium'].map((style) => [
    `Roboto-${style}.ttf`, copy(`${DEB}/roboto/unhinted/RobotoTTF/Roboto-${style}.ttf`)]),
  ['CommitMono-200-Regular.otf', decompress(join(modules, '@fontsource/commit-mono/files/commit-mono-latin-200-normal.woff2'))],
  ['iAWriterMonoS-Regular.ttf', decompress(join(modules, '@fontsource/ia-writer-mono/files/ia-writer-mono-latin-400-normal.woff2'))],
  ['RecursiveMonoCslSt-Light.ttf', recursive(1, 1)],
  ['RecursiveMonoLnrSt-Light.ttf', recursive(1, 0)],
  ['RecursiveSansCslSt-Light.ttf', recursive(0, 1)],
  ['RecursiveSansLnrSt-Light.ttf', recursive(0, 0)],
  ['SymbolsNerdFontMono-Regular.ttf', decompress(join(modules, '@azurity/pure-nerd-font/PureNerdFont.woff2'))],
  ['DaddyTimeMono.otf', copy(join(dataDir, 'DaddyTimeMono.otf'))],
  ['Monoisome-Regular.ttf', copy(join(dataDir, 'Monoisome-Regular.ttf'))],
  ['SeriousShanns-Light.otf', copy(join(dataDir, 'SeriousShanns-Light.otf'))],
];

const NERD_FONTS_MIT = `pure-nerd-font (npm @azurity/pure-nerd-font), the icon glyphs of Nerd Fonts.
Licence: MIT (as the package declares).

The MIT License (MIT)

Copyright (c) 2014 Ryan L McIntyre

Permission is hereby granted, free of charge, to any person obtaining a copy
of this software and associated documentation files (the "Software"), to deal
in the Software without restriction, including without limitation the rights
to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
copies of the Software, and to permit persons to whom the Software is
furnished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in all
copies or substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE
SOFTWARE.
`;

// [licence file, where its text comes from]
const LICENSES = [
  ['license_FiraCode.txt', `${DOC}/fonts-firacode/copyright`],
  ['license_JetBrainsMono.txt', `${DOC}/fonts-jetbrains-mono/copyright`],
  ['license_monofur.txt', `${DOC}/fonts-monofur/copyright`],
  ['license_NotoColorEmoji.txt', `${DOC}/fonts-noto-color-emoji/copyright`],
  ['license_Roboto.txt', `${DOC}/fonts-roboto-unhinted/copyright`],
  ['license_CommitMono.txt', join(modules, '@fontsource/commit-mono/LICENSE')],
  ['license_iAWriterMonoS.txt', join(modules, '@fontsource/ia-writer-mono/LICENSE')],
  ['license_Recursive.txt', join(modules, '@fontsource-variable/recursive/LICENSE')],
  ['license_SymbolsNerdFontMono.txt', null],
  ['license_DaddyTimeMono.txt', join(dataDir, 'licenses/DaddyTimeMono.LICENSE.md')],
  ['license_Monoisome.txt', join(dataDir, 'licenses/Monoid-Monoisome.license-section.md')],
  ['license_SeriousShanns.txt', join(dataDir, 'licenses/SeriousShanns.LICENSE')],
];

const CONVERTER = `
import sys
from fontTools.ttLib import TTFont
job, source, target = sys.argv[1:4]
font = TTFont(source)
if job == 'instance':
    from fontTools.varLib import instancer
    axes = {}
    for pair in sys.argv[4:]:
        tag, value = pair.split('=')
        axes[tag] = float(value)
    font = instancer.instantiateVariableFont(font, axes, updateFontNames=False)
font.flavor = None
font.save(target)
`;

function python(argv) {
  execFileSync(PYTHON, ['-c', CONVERTER, ...argv], { stdio: ['ignore', 'ignore', 'inherit'] });
}

function main() {
  mkdirSync(outDir, { recursive: true });
  const wanted = new Set([...FONTS.map(([name]) => name), ...LICENSES.map(([name]) => name)]);
  // Files of an earlier set that no longer ship are dropped, so the registry sees only these.
  for (const name of readdirSync(outDir)) {
    if (!wanted.has(name)) rmSync(join(outDir, name), { recursive: true, force: true });
  }
  let made = 0;
  for (const [name, make] of FONTS) {
    const target = join(outDir, name);
    if (!force && existsSync(target)) continue;
    // Written under a temporary name and renamed, so an interrupted run leaves no half file.
    const partial = join(outDir, `.partial-${name}`);
    try {
      make(partial);
      renameSync(partial, target);
    } catch (error) {
      rmSync(partial, { force: true });
      throw new Error(`gather-fonts: could not make ${name}: ${error instanceof Error ? error.message : error}`);
    }
    made += 1;
  }
  for (const [name, source] of LICENSES) {
    const target = join(outDir, name);
    if (!force && existsSync(target)) continue;
    writeFileSync(target, source ? readFileSync(source) : NERD_FONTS_MIT);
  }
  if (made > 0) console.log(`gather-fonts: ${made} font file(s) written to ${outDir}`);
}

main();
