// node --test scripts/import-order.test.mjs
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { checkImportOrder, formatReport, importsOf, readOrder } from './import-order.mjs';

const script = join(dirname(fileURLToPath(import.meta.url)), 'import-order.mjs');
const uiDir = dirname(dirname(script));
const scratch = mkdtempSync(join(tmpdir(), 'import-order-'));
after(() => rmSync(scratch, { recursive: true, force: true }));

const ORDER = `# Order
<!-- import-order:begin -->
1. \`config\`
2. \`stores\`
3. \`tabbar\`, \`statusbar\` (peers)
4. \`workspace\`
5. \`main\`
<!-- import-order:end -->
`;

// A src/ tree that keeps ORDER, plus `extra` files ({ path: text }) over it.
let trees = 0;
function tree(extra = {}) {
  const root = join(scratch, `t${trees++}`);
  const files = {
    'src/config/types.ts': 'export type AppConfig = { a: number };\n',
    'src/config/index.ts': "export * from './types';\n",
    'src/stores/configStore.ts': "import type { AppConfig } from '../config';\nexport const store = {} as AppConfig;\n",
    'src/tabbar/TabBar.tsx': "import { store } from '../stores/configStore';\nexport const TabBar = () => store;\n",
    'src/statusbar/StatusBar.tsx': "import { store } from '../stores/configStore';\nexport const StatusBar = () => store;\n",
    'src/workspace/App.tsx':
      "import { TabBar } from '../tabbar/TabBar';\nimport { StatusBar } from '../statusbar/StatusBar';\n" +
      "import './app.css';\nexport const App = () => [TabBar, StatusBar];\n",
    'src/workspace/app.css': '',
    'src/main.tsx': "const load = () => import('./workspace/App');\nexport default load;\n",
    'order.md': ORDER,
    ...extra,
  };
  for (const [path, text] of Object.entries(files)) {
    mkdirSync(dirname(join(root, path)), { recursive: true });
    writeFileSync(join(root, path), text);
  }
  return root;
}

const check = (root) => checkImportOrder(join(root, 'src'), readOrder(ORDER));
const run = (root) => {
  try {
    return { code: 0, out: execFileSync('node', [script, '--src', join(root, 'src'), '--order', join(root, 'order.md')], { encoding: 'utf8', stdio: 'pipe' }) };
  } catch (err) {
    return { code: err.status, out: `${err.stdout}${err.stderr}` };
  }
};

describe('the import order check', () => {
  test('passes a tree whose folders import only the ones below them', () => {
    const root = tree();
    assert.deepEqual(check(root), { violations: [], cycles: [], unlisted: [] });
    const { code, out } = run(root);
    assert.equal(code, 0, out);
    assert.match(out, /every import keeps the order/);
  });

  test('fails on each kind of import from a lower folder into a higher one, with the file and line', () => {
    const cases = [
      ['a value import', 'src/stores/a.ts', "\nimport { TabBar } from '../tabbar/TabBar';\n", 'tabbar/TabBar.tsx', 2, false],
      ['a type-only import', 'src/stores/a.ts', "import type { App } from '../workspace/App';\n", 'workspace/App.tsx', 1, true],
      ['names that are all types', 'src/stores/a.ts', "import { type App } from '../workspace/App';\n", 'workspace/App.tsx', 1, true],
      ['a re-export', 'src/config/a.ts', "export { store } from '../stores/configStore';\n", 'stores/configStore.ts', 1, false],
      ['a folder index', 'src/config/a.ts', "import { x } from '../stores';\n", 'stores/index.ts', 1, false],
      ['a multi-line import', 'src/config/a.ts', "import {\n  store,\n} from '../stores/configStore';\n", 'stores/configStore.ts', 1, false],
      ['a side-effect import', 'src/tabbar/a.ts', "import '../workspace/app.css';\n", 'workspace/app.css', 1, false],
      ['a dynamic import', 'src/tabbar/a.ts', "export const f = () => import('../workspace/App');\n", 'workspace/App.tsx', 1, false],
      ['an import() type', 'src/tabbar/a.ts', "export let f: import('../workspace/App').Props;\n", 'workspace/App.tsx', 1, true],
      ['a file directly in src/', 'src/workspace/a.ts', "import load from '../main';\n", 'main.tsx', 1, false],
    ];
    for (const [name, file, text, target, line, typeOnly] of cases) {
      const extra = { [file]: text, 'src/stores/index.ts': "export const x = 1;\n" };
      const { violations } = check(tree(extra));
      const from = file.slice('src/'.length);
      assert.deepEqual(violations.map((v) => [v.from, v.to, v.line, v.typeOnly]), [[from, target, line, typeOnly]], name);
    }
  });

  test('fails when peers import each other, and names both folders in the report', () => {
    const root = tree({ 'src/tabbar/peer.ts': "import { StatusBar } from '../statusbar/StatusBar';\nexport { StatusBar };\n" });
    const result = check(root);
    assert.deepEqual(result.violations.map((v) => `${v.fromFolder} -> ${v.toFolder}`), ['tabbar -> statusbar']);
    assert.match(formatReport(result), /^tabbar imports statusbar, which is not below it \(1\):\n {2}tabbar\/peer\.ts:1 -> statusbar\/StatusBar\.tsx$/m);
  });

  test('fails on an import cycle inside one folder, a type-only side included', () => {
    const root = tree({
      'src/stores/agent.ts': "import { ask } from './conversation';\nexport type Task = string;\nexport const go = ask;\n",
      'src/stores/conversation.ts': "import type { Task } from './agent';\nexport const ask = (t: Task) => t;\n",
      'src/stores/leaf.ts': "import { ask } from './conversation';\nexport default ask;\n",
    });
    assert.deepEqual(check(root).cycles, [['stores/agent.ts', 'stores/conversation.ts']]);
    const { code, out } = run(root);
    assert.equal(code, 1);
    assert.match(out, /import cycle: stores\/agent\.ts, stores\/conversation\.ts/);
    assert.match(out, /0 imports against the order, 1 cycles/);
  });

  test('leaves tests, comments, packages and files outside src/ alone', () => {
    const root = tree({
      'src/config/config.test.ts': "import { App } from '../workspace/App';\nimport { x } from 'vitest';\n",
      'src/testSetup.ts': "import '../src/workspace/App';\n",
      'src/config/notes.ts':
        "// import { App } from '../workspace/App';\n/* export * from '../stores/configStore'; */\n" +
        "export const url = 'https://example.invalid/x'; import { a } from '../../scripts/plugin';\nimport React from 'react';\n",
    });
    assert.deepEqual(check(root), { violations: [], cycles: [], unlisted: [] });
  });

  test('reports a folder the order does not list, and fails', () => {
    const root = tree({ 'src/vault/index.ts': "import { store } from '../stores/configStore';\nexport default store;\n" });
    assert.deepEqual(check(root).unlisted, ['vault']);
    const { code, out } = run(root);
    assert.equal(code, 1);
    assert.match(out, /vault: a folder of src\/ that the import order does not list/);
  });

  test('the order must be there once, and each folder in it once', () => {
    assert.deepEqual(readOrder(ORDER), [['config'], ['stores'], ['tabbar', 'statusbar'], ['workspace'], ['main']]);
    assert.throws(() => readOrder('# nothing here'), /no import-order block/);
    assert.throws(() => readOrder('<!-- import-order:begin -->\n- `a`\n- `b`, `a`\n<!-- import-order:end -->'), /a is in the import order twice/);
    const root = tree({ 'order.md': '# no order' });
    const { code, out } = run(root);
    assert.equal(code, 2);
    assert.match(out, /no import-order block/);
  });

  test('reads the kinds of import statements it is given', () => {
    const found = importsOf(
      "import a, { type B } from './a';\nexport type { C } from './c';\nexport * as d from \"./d\";\n" +
      "const e = await import('./e');\nimport('./f').then(() => 0);\nlet g: typeof import('./g');\n",
    );
    assert.deepEqual(found.map((i) => [i.specifier, i.typeOnly]), [
      ['./a', false], ['./c', true], ['./d', false], ['./e', false], ['./f', false], ['./g', false],
    ]);
  });
});

describe('the order in docs/ARCHITECTURE.md', () => {
  test('lists every folder of ui/src once', () => {
    const src = join(uiDir, 'src');
    const folders = readdirSync(src).filter((name) => statSync(join(src, name)).isDirectory());
    const listed = readOrder(readFileSync(join(uiDir, '..', 'docs', 'ARCHITECTURE.md'), 'utf8')).flat();
    assert.deepEqual(folders.filter((f) => !listed.includes(f)), []);
    assert.ok(listed.includes('main'));
  });
});
