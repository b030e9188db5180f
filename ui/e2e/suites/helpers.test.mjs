// The helper programs in the real app: installed at start beside the connection file,
// reinstalled by the page's commands, and working against the running app.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { launch, invoke } from '../harness.mjs';

let app;
let base;

before(async () => {
  app = await launch();
  base = join(app.home, '.harrowmint');
});

after(async () => {
  await app?.stop();
});

test('start-up installs the four files, and the installed tools reach the running app', async () => {
  const launcher = join(base, 'harrowmintctl');
  assert.equal(statSync(launcher).size, 121);
  assert.equal(statSync(launcher).mode & 0o777, 0o755);
  assert.match(readFileSync(join(base, 'harrowmintctl.mjs'), 'utf8'), /^import /);
  assert.equal(readFileSync(join(base, 'harrowmintctl-help.txt'), 'utf8').split('\n')[5], `"${launcher}" -h`);
  assert.match(readFileSync(join(base, 'control', 'harrowmint-mcp.mjs'), 'utf8'), /^#!\/usr\/bin\/env node\n/);

  const env = { ...process.env, HOME: app.home };
  const { baseUrl } = JSON.parse(readFileSync(join(base, 'control-api.json'), 'utf8'));
  const status = spawnSync(launcher, ['status'], { env, encoding: 'utf8' });
  assert.equal(status.stderr, '');
  assert.equal(status.stdout.split('\n')[0], `baseUrl: ${baseUrl}`);

  // One MCP session: initialize and a tools/call of status; the input ends after the answer.
  const mcp = spawn(process.execPath, [join(base, 'control', 'harrowmint-mcp.mjs')], { env, stdio: ['pipe', 'pipe', 'inherit'] });
  const answers = [];
  let pending = '';
  mcp.stdout.setEncoding('utf8');
  mcp.stdout.on('data', (chunk) => {
    pending += chunk;
    const lines = pending.split('\n');
    pending = lines.pop();
    for (const line of lines) answers.push(JSON.parse(line));
    if (answers.some((a) => a.id === 2)) mcp.stdin.end();
  });
  const exited = new Promise((resolve) => mcp.on('exit', resolve));
  for (const message of [
    { jsonrpc: '2.0', id: 1, method: 'initialize', params: {} },
    { jsonrpc: '2.0', id: 2, method: 'tools/call', params: { name: 'status', arguments: {} } },
  ]) mcp.stdin.write(`${JSON.stringify(message)}\n`);
  assert.equal(await exited, 0);
  assert.equal(answers.find((a) => a.id === 1).result.protocolVersion, '2025-06-18');
  assert.equal(answers.find((a) => a.id === 2).result.structuredContent.baseUrl, baseUrl);
});

test('the page reinstalls both helpers and gets their paths', async () => {
  const cli = await app.session.run(async () => {
    const answer = await window.__HARROWMINT__.invoke('install_control_cli_helper');
    return { keys: Object.keys(answer), answer };
  });
  assert.deepEqual(cli.keys, ['commandPath', 'scriptPath', 'instructionsPath']);
  assert.equal(cli.answer.commandPath, join(base, 'harrowmintctl'));
  assert.equal(await invoke(app.session, 'install_control_mcp_helper'), join(base, 'control', 'harrowmint-mcp.mjs'));
});
