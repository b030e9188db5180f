// The Makefile against a small stand-in tree (npm and cmake replaced by recorders): a built
// tree with nothing changed builds no UI and configures nothing; a change to any input of the
// UI (a source, a file added or removed, the lock file, the shared data) builds it once;
// `make run` builds the program alone, never the tests and benchmarks.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, test } from 'node:test';

const source = process.env.HM_SOURCE_DIR ?? join(dirname(new URL(import.meta.url).pathname), '..', '..');
const top = mkdtempSync(join(tmpdir(), 'make-stamps-'));
after(() => rmSync(top, { recursive: true, force: true }));

const repo = join(top, 'repo');
const log = join(top, 'calls.log');
const bin = join(top, 'bin');

function write(path, text = '') {
  mkdirSync(dirname(join(repo, path)), { recursive: true });
  writeFileSync(join(repo, path), text);
}

// Time moves on by a minute at every step, far in the past of the real clock, so that file
// times never tie however fast the steps run.
let clock = Date.now() / 1000 - 100_000;
const tick = () => (clock += 60);
const stamp = (path) => {
  const t = tick();
  utimesSync(join(repo, path), t, t);
};

const inputs = [
  'ui/src/main.tsx', 'ui/src/stores/store.ts', 'ui/scripts/plugin.ts', 'ui/public/logo.svg', 'ui/index.html',
  'ui/package.json', 'ui/package-lock.json', 'ui/tsconfig.json', 'ui/vite.config.ts', '../shared/data/gogh/themes.json',
];

function setUp() {
  mkdirSync(repo, { recursive: true });
  copyFileSync(join(source, 'Makefile'), join(repo, 'Makefile'));
  write('scripts/setup.sh', 'exit 0\n');
  write('scripts/run.sh', `echo "run $*" >> ${log}\n`);
  for (const path of inputs) write(path, 'x');
  write('ui/public/fonts/Font.ttf', 'gathered');
  mkdirSync(bin, { recursive: true });
  // npm run build: records the call and writes ui/dist as the UI build would.
  writeFileSync(join(bin, 'npm'), `#!/bin/sh\necho "npm $*" >> ${log}\nmkdir -p dist && echo built > dist/index.html\n`);
  // cmake: records the call; configuring writes build.ninja.
  writeFileSync(join(bin, 'cmake'),
    `#!/bin/sh\necho "cmake $*" >> ${log}\ncase "$1" in -S) mkdir -p build && : > build/build.ninja;; esac\n`);
  chmodSync(join(bin, 'npm'), 0o755);
  chmodSync(join(bin, 'cmake'), 0o755);
  const t = tick();
  for (const path of [...inputs, 'ui/public/fonts/Font.ttf', 'ui/public/fonts', 'ui/public', 'ui/src', 'ui/src/stores',
    'ui/scripts', '../shared/data', '../shared/data/gogh']) utimesSync(join(repo, path), t, t);
}

// The environment less what a make this test runs under passes to its children.
const outside = Object.fromEntries(Object.entries(process.env).filter(([k]) => !['MAKEFLAGS', 'MAKELEVEL', 'MFLAGS'].includes(k)));

// Runs `make build` (or another goal) and returns what it called; the stamp it wrote is moved
// to the clock.
function makeBuild(env = {}, goal = 'build') {
  writeFileSync(log, '');
  execFileSync('make', ['-s', goal], {
    cwd: repo,
    env: { ...outside, PATH: `${bin}:${process.env.PATH}`, BUILD_DIR: 'build', CMAKE_FLAGS: '', ...env },
    stdio: 'pipe',
  });
  if (existsSync(join(repo, 'build/ui.stamp'))) stamp('build/ui.stamp');
  return readFileSync(log, 'utf8').trim().split('\n').filter(Boolean);
}

const UI_BUILD = 'npm run build';
const NINJA = 'cmake --build build -j 2';

test('the Makefile builds the UI when, and only when, one of its inputs changed', () => {
  setUp();
  const env = { JOBS: '2' };
  assert.deepEqual(makeBuild(env), [UI_BUILD, 'cmake -S . -B build -G Ninja', NINJA], 'the first build');
  assert.deepEqual(makeBuild(env), [NINJA], 'a built tree with nothing changed');

  const changes = [
    ['a UI source', () => stamp('ui/src/stores/store.ts')],
    ['the lock file', () => stamp('ui/package-lock.json')],
    ['the shared data', () => stamp('../shared/data/gogh/themes.json')],
    ['a build script', () => stamp('ui/scripts/plugin.ts')],
    ['a public file', () => stamp('ui/public/logo.svg')],
    ['the Vite config', () => stamp('ui/vite.config.ts')],
    ['a new source file', () => { write('ui/src/stores/added.ts', 'y'); stamp('ui/src/stores/added.ts'); stamp('ui/src/stores'); }],
    ['a removed source file', () => { rmSync(join(repo, 'ui/src/stores/added.ts')); stamp('ui/src/stores'); }],
    ['ui/dist removed', () => rmSync(join(repo, 'ui/dist'), { recursive: true })],
  ];
  for (const [name, change] of changes) {
    change();
    assert.deepEqual(makeBuild(env), [UI_BUILD, NINJA], name);
    assert.deepEqual(makeBuild(env), [NINJA], `${name}, built once`);
  }

  // The fonts step's output is no input.
  write('ui/public/fonts/Other.ttf', 'gathered');
  for (const path of ['ui/public/fonts/Other.ttf', 'ui/public/fonts', 'ui/public']) stamp(path);
  assert.deepEqual(makeBuild(env), [NINJA], 'gathered fonts');

  assert.deepEqual(makeBuild({ ...env, CMAKE_FLAGS: '-DHM_FUZZ=OFF' }), ['cmake -S . -B build -G Ninja -DHM_FUZZ=OFF', NINJA],
    'CMAKE_FLAGS configure again');
});

test('make run builds the program alone and starts it; make build builds everything', () => {
  rmSync(repo, { recursive: true, force: true });
  setUp();
  const env = { JOBS: '2' };
  const APP = 'cmake --build build -j 2 --target harrowmint';
  assert.deepEqual(makeBuild(env, 'run'), [UI_BUILD, 'cmake -S . -B build -G Ninja', APP, 'run build/harrowmint'], 'a fresh tree');
  assert.deepEqual(makeBuild(env, 'run'), [APP, 'run build/harrowmint'], 'a built tree');
  assert.deepEqual(makeBuild(env), [NINJA], 'the rest');
});
