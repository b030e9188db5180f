// The per-user folder in the real app: private modes on a fresh HOME, profiles and config.json.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { statSync, readFileSync, writeFileSync, chmodSync } from 'node:fs';
import { join } from 'node:path';
import { launch, invoke } from '../harness.mjs';

let app;
const mode = (p) => statSync(p).mode & 0o7777;

before(async () => {
  app = await launch(); // a new, empty HOME
});

after(async () => {
  await app?.stop();
});

test('a fresh HOME gets a private ~/.harrowmint whichever part of the program made it first', async () => {
  const base = join(app.home, '.harrowmint');
  // Before any profile command: the folder exists by now (start-up, web data, control file).
  assert.equal(mode(base).toString(8), '700');

  assert.equal(await invoke(app.session, 'get_active_profile'), 'default');
  for (const dir of ['profiles', 'profiles/default', 'profiles/default/themes', 'profiles/default/shaders'])
    assert.equal(mode(join(base, dir)).toString(8), '700', dir);
  assert.equal(mode(join(base, 'active-profile.json')).toString(8), '600');
});

test('config.json is created 0600, read back exactly, and keeps a mode the user chose', async () => {
  const s = app.session;
  const config = join(app.home, '.harrowmint', 'profiles', 'default', 'config.json');
  // The main window writes the first document of a fresh profile itself: it is private too.
  for (let i = 0; i < 100 && (await invoke(s, 'load_config')) === ''; i++) await new Promise((r) => setTimeout(r, 100));
  assert.notEqual(await invoke(s, 'load_config'), '');
  assert.equal(mode(config).toString(8), '600');
  const text = '{\n  "apiKey": "sk-test"\n}';
  assert.equal(await invoke(s, 'save_config', { config: text }), null);
  assert.equal(mode(config).toString(8), '600');
  assert.equal(readFileSync(config, 'utf8'), text);
  assert.equal(await invoke(s, 'load_config'), text);
  assert.equal(await invoke(s, 'get_config_path_display'), config);

  chmodSync(config, 0o640);
  await invoke(s, 'save_config', { config: '{}', keepPrevious: true });
  assert.equal(mode(config).toString(8), '640');
  assert.equal(await invoke(s, 'load_config'), '{}');

  // An unreadable document is an error, never the empty "no configuration" answer.
  writeFileSync(config, Buffer.from([0x7b, 0xff, 0x7d]));
  await assert.rejects(invoke(s, 'load_config'), (e) => e.message === 'stream did not contain valid UTF-8');
});

test('profiles switch and the debug log lands in logs/debug.log', async () => {
  const s = app.session;
  assert.equal(await invoke(s, 'create_profile', { name: 'My Work' }), 'My_Work');
  assert.deepEqual(await invoke(s, 'list_profiles'), ['My_Work', 'default']);
  assert.equal(await invoke(s, 'set_active_profile', { name: 'My Work' }), 'My_Work');
  assert.equal(await invoke(s, 'get_active_profile'), 'My_Work');
  assert.equal(await invoke(s, 'load_config'), '');

  await invoke(s, 'debug_log', { level: 'info', scope: 'e2e', message: 'hello', payload: '{"a":1}' });
  const log = join(app.home, '.harrowmint', 'logs', 'debug.log');
  assert.match(readFileSync(log, 'utf8'), /^\[\d+:harrowmint:info:e2e\] hello \| \{"a":1\}\n/m);
  assert.equal(mode(join(app.home, '.harrowmint', 'logs')).toString(8), '700');
});
