// Quick Secrets in the real app: the set-up fields keep every key typed into them with real X
// keys on a stalled page; a vault made and used through its panel in the left dock, a secret
// typed into a shell that reads it without echo, kept out of the control records, never found
// in clear in HOME or in the program's output, locked again after a restart.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createDecipheriv, createHash, pbkdf2Sync, randomBytes } from 'node:crypto';
import { chmodSync, existsSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { activateWindow, appBinary, findElement as findAny, launch, tempDir, removeDir, waitFor } from '../harness.mjs';
import { setTimeout as sleep } from 'node:timers/promises';
import { hook, seededHome, waitForTestHook } from '../fixtures/seededProfile.mjs';
import { click as clickAt, pageScreen, xdotool } from '../fixtures/xInput.mjs';

const PANEL = `//section[@data-testid='vault-panel']`;
const tag = randomBytes(6).toString('hex');
// Leading spaces and a shell-special character: typed exactly as saved.
const SECRET = `  Pl4nted$ecret-${tag}`;
const CODE = `vault-code-${tag}`;

let fixture;
let app;
let session;
let outputDir;
let outputLog;

before(async () => {
  fixture = seededHome({ profiles: { default: { window: { defaultShell: '/bin/bash' } } } });
  // The program started through a wrapper that keeps everything it prints.
  outputDir = tempDir('hm-vault-out-');
  outputLog = join(outputDir, 'output.log');
  const wrapper = join(outputDir, 'harrowmint');
  writeFileSync(wrapper, `#!/bin/sh\nexec '${appBinary()}' "$@" >>'${outputLog}' 2>&1\n`);
  chmodSync(wrapper, 0o755);
  app = await launch({ home: fixture.home, binary: wrapper, env: { HARROWMINT_LOG: 'debug' } });
  session = app.session;
  await openPanel();
});

after(async () => {
  await app?.stop();
  await fixture?.remove();
  if (outputDir) removeDir(outputDir);
});

async function openPanel() {
  await waitForTestHook(session);
  assert.equal(await hook(session, 'enableQuickSecrets'), true);
  await hook(session, 'updateConfig', { features: { secretVaultEnabled: true } });
  await findElement(PANEL);
}

const findElement = (xpath) => findAny(session, { xpath }, { timeout: 20000 });

async function click(xpath) {
  await session.cmd('POST', `/element/${await findElement(xpath)}/click`, {});
}

/** Types into the field of the panel whose label starts with `label`, as the keyboard would. */
async function typeInto(label, text) {
  const id = await findElement(`${PANEL}//label[starts-with(normalize-space(), '${label}')]//*[self::input or self::textarea]`);
  await session.cmd('POST', `/element/${id}/value`, { text });
}

const vaultStatus = async () => (await hook(session, 'vaultState')).status;
const waitStatus = (status) => waitFor(async () => (await vaultStatus()) === status, { what: `the vault ${status}` });
const panelButton = (text) => `${PANEL}//button[.//span[normalize-space()='${text}']]`;

function decryptRecord(record, code) {
  const key = pbkdf2Sync(code, Buffer.from(record.salt, 'base64'), 250000, 32, 'sha256');
  const sealed = Buffer.from(record.ciphertext, 'base64');
  const decipher = createDecipheriv('aes-256-gcm', key, Buffer.from(record.iv, 'base64'));
  decipher.setAuthTag(sealed.subarray(-16));
  return JSON.parse(Buffer.concat([decipher.update(sealed.subarray(0, -16)), decipher.final()]).toString('utf8'));
}

function controlRequest(path) {
  const connection = JSON.parse(readFileSync(join(fixture.baseDir, 'control-api.json'), 'utf8'));
  return fetch(`${connection.baseUrl}${path}`, { headers: { Authorization: `Bearer ${connection.authToken}` } }).then((r) => r.json());
}

function* filesUnder(dir) {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) yield* filesUnder(path);
    else if (entry.isFile()) yield path;
  }
}

/** Where the text occurs as UTF-8 or UTF-16 bytes. */
function holders(files, texts) {
  const needles = texts.flatMap((t) => [Buffer.from(t, 'utf8'), Buffer.from(t, 'utf16le')]);
  return files.filter((file) => {
    const bytes = readFileSync(file);
    return needles.some((n) => bytes.includes(n));
  });
}

test('the set-up fields keep every key typed into them with the keyboard, in order, on a slow page too', async () => {
  await waitStatus('setup');
  activateWindow('^Harrowmint$');
  const page = pageScreen(session);
  const fields = [1, 2].map((n) => `[data-testid="vault-panel"] label:nth-of-type(${n}) input`);
  const values = () => session.execute(`return [...document.querySelectorAll('[data-testid="vault-panel"] input[type=password]')].map((f) => f.value);`);
  const [choose, confirm] = [await page.centre(fields[0]), await page.centre(fields[1])];
  clickAt(choose);
  // Typed at 20 ms a key while the page is held; the click into the second field comes right after the first code.
  await hook(session, 'stallPage', 1500, 100);
  await sleep(200);
  xdotool('type', '--delay', 20, ' hunter22 ');
  clickAt(confirm);
  xdotool('type', '--delay', 20, ' hunter22 ');
  try {
    await waitFor(async () => (await values()).join('|').length >= 21, { what: 'both codes typed' }).catch(() => {});
    assert.deepEqual(await values(), [' hunter22 ', ' hunter22 ']);
  } finally {
    // Emptied again for the test that makes the vault.
    for (const point of [choose, confirm]) {
      clickAt(point);
      xdotool('key', 'ctrl+a', 'BackSpace');
    }
    await waitFor(async () => (await values()).every((v) => v === ''), { what: 'the fields emptied again' });
  }
});

test('a vault made in the panel types its secret into a shell that reads it silently, and no control record holds it', async () => {
  await waitStatus('setup');
  await typeInto('Choose unlock code', CODE);
  await typeInto('Confirm unlock code', CODE);
  await click(`${PANEL}//button[normalize-space()='Create vault']`);
  await waitStatus('unlocked');

  await typeInto('Label', 'prod');
  await click(`${PANEL}//label[normalize-space()='Press Enter after pasting']/input`);
  // The secret, then Ctrl+Enter (Control down, Enter, all keys up).
  await typeInto('Secret text', `${SECRET}\uE009\uE007\uE000`);
  await waitFor(async () => (await hook(session, 'vaultState')).labels.join() === 'prod', { what: 'the entry saved' });

  await click(`${PANEL}//button[@aria-label='Lock secret vault']`);
  await waitStatus('locked');
  await typeInto('Unlock code', CODE);
  await click(`${PANEL}//button[normalize-space()='Unlock vault']`);
  await waitStatus('unlocked');

  const tabId = await hook(session, 'activeTabId');
  await waitFor(async () => (await hook(session, 'terminalPane', tabId))?.binding === 'attached', { what: 'the shell attached' });
  await hook(session, 'writeToTab', tabId, `IFS= read -rs X; printf '%s' "$X" | sha256sum\r`);
  await waitFor(async () => /sha256sum\s*$/m.test((await hook(session, 'terminalPane', tabId))?.screenText ?? ''), { what: 'the read waiting' });
  await click(panelButton('prod'));
  const hash = createHash('sha256').update(SECRET).digest('hex');
  let screen = '';
  await waitFor(async () => /\b[0-9a-f]{64}\b/.test((screen = (await hook(session, 'terminalPane', tabId))?.screenText ?? '')), {
    timeout: 15000,
    what: 'the printed hash',
  }).catch((e) => assert.fail(`${e.message}\n${screen}`));
  assert.ok(screen.includes(`${hash}  -`), screen);
  assert.ok(!screen.includes(SECRET.trim()), 'the secret is not echoed');

  const listed = await controlRequest('/v1/tabs');
  assert.ok(listed.tabs.length > 0);
  assert.ok(!JSON.stringify(listed).includes(SECRET.trim()), JSON.stringify(listed));
  assert.ok(listed.tabs.every((t) => !String(t.lastInput ?? '').includes(SECRET.trim())));

  const record = JSON.parse(await session.execute(`return localStorage.getItem('harrowmint.secret-vault.v1')`));
  assert.equal(record.version, 1);
  assert.deepEqual(
    decryptRecord(record, CODE).map(({ label, secret, sendEnter }) => ({ label, secret, sendEnter })),
    [{ label: 'prod', secret: SECRET, sendEnter: true }],
  );
});

test('after a restart the panel shows the vault locked, and unlocking shows the entry', async () => {
  await app.restart();
  session = app.session;
  await openPanel();
  await waitStatus('locked');
  await typeInto('Unlock code', CODE);
  await click(`${PANEL}//button[normalize-space()='Unlock vault']`);
  await waitStatus('unlocked');
  await findElement(panelButton('prod'));
  assert.deepEqual((await hook(session, 'vaultState')).labels, ['prod']);
});

test('after quitting, neither the secret nor the unlock code is in HOME or in what the program printed', async () => {
  await app.stop();
  app = null;
  const files = [...filesUnder(fixture.home)];
  for (const wanted of [fixture.configPath(), join(fixture.baseDir, 'logs', 'debug.log')]) assert.ok(files.includes(wanted), `${wanted} was read`);
  assert.ok(files.some((f) => f.startsWith(join(fixture.baseDir, 'webview'))), 'the web storage was read');
  assert.ok(existsSync(outputLog) && readFileSync(outputLog, 'utf8').length > 0, 'the program printed something');
  assert.deepEqual(holders([...files, outputLog], [SECRET.trim(), CODE]), []);
});
