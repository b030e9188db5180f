// hm_asset_pack writes its table only when it would come out different, so that Ninja
// (restat) compiles and links nothing after a UI build that produced the same files.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';

const pack = process.env.HM_ASSET_PACK;
const dir = mkdtempSync(join(tmpdir(), 'asset-pack-'));
after(() => rmSync(dir, { recursive: true, force: true }));

test('a second pack of the same files leaves both outputs untouched; a changed file rewrites them', () => {
  assert.ok(pack, 'HM_ASSET_PACK names the packer');
  const folder = join(dir, 'dist');
  mkdirSync(join(folder, 'assets'), { recursive: true });
  writeFileSync(join(folder, 'index.html'), '<!doctype html><p>one</p>');
  writeFileSync(join(folder, 'assets', 'app.js'), 'console.log(1);\n'.repeat(100));
  const cpp = join(dir, 'table.cpp');
  const bin = join(dir, 'table.bin');
  const run = () => execFileSync(pack, [folder, cpp, bin, 'test_table'], { stdio: 'pipe' });
  run();
  const firstCpp = readFileSync(cpp, 'utf8');
  assert.match(firstCpp, /"\/index\.html"/);
  const old = new Date('2001-01-01T00:00:00Z');
  for (const p of [cpp, bin]) utimesSync(p, old, old);

  // The UI build rewrote every file with the same contents.
  writeFileSync(join(folder, 'index.html'), '<!doctype html><p>one</p>');
  run();
  for (const p of [cpp, bin]) assert.equal(statSync(p).mtimeMs, old.getTime(), `${p} was rewritten`);

  writeFileSync(join(folder, 'index.html'), '<!doctype html><p>two, longer</p>');
  run();
  assert.ok(statSync(bin).mtimeMs > old.getTime(), 'the blob follows a changed file');
  assert.ok(statSync(cpp).mtimeMs > old.getTime(), 'the table follows a changed size');
  assert.notEqual(readFileSync(cpp, 'utf8'), firstCpp);
});
