// The control routes that change the workspace, in the real app, driven the way a script
// drives it: curl with the address and token of the connection file. A named tab with its
// own working folder, typed into at once; renames; a grid of four named tabs; a missing
// folder, and a shell that names no program, that leave no tab behind.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { appBinary, waitFor } from '../harness.mjs';
import { hook, launchSeeded, waitForTestHook } from '../fixtures/seededProfile.mjs';

let app;
let session;
let connection;
// Outside HOME and outside the temporary folder (beside the program under test), with a space.
const folder = mkdtempSync(join(dirname(appBinary()), 'ctl work '));

/** One request with curl: { status, body }. */
function curl(method, path, body) {
  const args = ['-sS', '-X', method, '-H', `Authorization: Bearer ${connection.authToken}`, '-w', '\n%{http_code}'];
  if (body !== undefined) args.push('-H', 'Content-Type: application/json', '--data-binary', JSON.stringify(body));
  args.push(`${connection.baseUrl}${path}`);
  return new Promise((resolve, reject) => {
    execFile('curl', args, { timeout: 30000 }, (error, stdout, stderr) => {
      if (error) return reject(new Error(`curl ${method} ${path}: ${error.message} ${stderr}`));
      const cut = stdout.lastIndexOf('\n');
      resolve({ status: Number(stdout.slice(cut + 1)), body: JSON.parse(stdout.slice(0, cut)) });
    });
  });
}

async function ok(method, path, body) {
  const res = await curl(method, path, body);
  assert.equal(res.status, 200, `${method} ${path} ${JSON.stringify(body)} -> ${JSON.stringify(res.body)}`);
  return res.body;
}

const workspace = () => hook(session, 'workspace');
// Lines of raw terminal output as a terminal shows them: control sequences dropped, and what
// follows a carriage return written over what came before it.
const lines = (text) =>
  text
    .replace(/\x1b\[[0-9;?]*[ -\/]*[@-~]/g, '')
    .split('\n')
    .map((line) => line.replace(/\r$/, '').split('\r').at(-1));

before(async () => {
  app = await launchSeeded({ profiles: { default: { window: { defaultShell: '/bin/bash' } } } });
  session = app.session;
  await waitForTestHook(session);
  connection = JSON.parse(readFileSync(join(app.home, '.harrowmint', 'control-api.json'), 'utf8'));
  await waitFor(async () => (await ok('GET', '/v1/tabs')).tabs.some((t) => t.title === 'term1'), { what: 'the first tab listed' });
});

after(async () => {
  await app?.stop();
  rmSync(folder, { recursive: true, force: true });
});

test('create a tab in a folder and run in it at once; rename and run under the new name', async () => {
  const created = await ok('POST', '/v1/tabs', { name: ' build ', cwd: folder });
  assert.equal(created.detail, "Created tab 'build'.");
  assert.equal(created.tab.title, 'build');
  assert.equal(created.tab.isActive, true);

  const pwd = await ok('POST', '/v1/tabs/build/run', { text: 'pwd' });
  assert.ok(lines(pwd.text).includes(folder), `no line equal to ${folder} in ${JSON.stringify(pwd.text)}`);

  const renamed = await ok('POST', '/v1/tabs/build/rename', { name: 'deploy' });
  assert.equal(renamed.detail, "Renamed tab to 'deploy'.");
  assert.equal(renamed.tab.tabId, created.tab.tabId);
  assert.equal(renamed.tab.lastInput, 'pwd\r');
  const echoed = await ok('POST', '/v1/tabs/deploy/run', { text: 'echo renamed-$((6*7))', waitForText: 'renamed-42' });
  assert.equal(echoed.completionReason, 'matched-text');
  const ui = await workspace();
  assert.deepEqual(
    ui.tabs.map((t) => t.title),
    ['term1', 'deploy'],
  );

  const taken = await curl('POST', '/v1/tabs/deploy/rename', { name: 'TERM1' });
  assert.equal(taken.status, 400);
  assert.deepEqual(taken.body, { error: "A tab named 'TERM1' already exists. Use unique names so CLI selectors stay reliable." });
});

test('open-layout grid with four names: four visible panes, the names in order, the last one runs at once', async () => {
  const names = ['north', 'east', 'south', 'west'];
  const opened = await ok('POST', '/v1/layout/open', { names, layout: 'grid' });
  assert.equal(opened.detail, 'Opened 4 tabs in a grid layout.');
  assert.equal(opened.columns, 2);
  assert.deepEqual(
    opened.tabs.map((t) => t.title),
    names,
  );
  assert.deepEqual(opened.visibleTabIds, opened.tabs.map((t) => t.tabId));
  assert.equal(opened.activeTabId, opened.tabs[0].tabId);

  const last = await ok('POST', '/v1/tabs/west/run', { text: 'echo last-$((2+2))', waitForText: 'last-4' });
  assert.equal(last.completionReason, 'matched-text');

  const ui = await workspace();
  assert.equal(ui.split, true);
  assert.deepEqual(ui.visibleTabIds, opened.visibleTabIds);
  for (const id of ui.visibleTabIds) assert.equal(ui.tabs.find((t) => t.id === id)?.mounted, true, `pane of ${id} mounted`);
  const shown = await session.execute(
    'return [...document.querySelectorAll(".hm-terminal-pane")].filter((e) => e.getBoundingClientRect().width > 0 && e.getBoundingClientRect().height > 0).length;',
  );
  assert.equal(shown, 4);
});

test('a create-tab with a missing folder answers an error and leaves no tab', async () => {
  const missing = join(folder, 'missing');
  const before = (await workspace()).tabs.map((t) => t.id);
  const res = await curl('POST', '/v1/tabs', { name: 'ghost', cwd: missing });
  assert.equal(res.status, 400);
  assert.deepEqual(res.body, {
    error: `The shell of tab 'ghost' could not start: Working folder '${missing}' is not an existing absolute folder.`,
  });
  assert.deepEqual(
    (await workspace()).tabs.map((t) => t.id),
    before,
  );
  const listed = await ok('GET', '/v1/tabs');
  assert.equal(listed.tabs.some((t) => t.title === 'ghost'), false, JSON.stringify(listed.tabs.map((t) => t.title)));
  // The name is free again.
  assert.equal((await ok('POST', '/v1/tabs', { name: 'ghost' })).tab.title, 'ghost');
});

test('a create-tab whose shell cannot run what it was given is refused with what it printed and leaves no tab', async () => {
  const before = (await workspace()).tabs.map((t) => t.id);
  const res = await curl('POST', '/v1/tabs', { name: 'badshell', shell: '/nonexistent/shell' });
  assert.equal(res.status, 400, JSON.stringify(res.body));
  assert.match(res.body.error, /^The shell of tab 'badshell' could not start: it exited with status 127\. [^]*sh: 1: \/nonexistent\/shell: not found$/);
  assert.deepEqual(
    (await workspace()).tabs.map((t) => t.id),
    before,
  );
  const listed = await ok('GET', '/v1/tabs');
  assert.equal(listed.tabs.some((t) => t.title === 'badshell'), false, JSON.stringify(listed.tabs.map((t) => t.title)));
});
