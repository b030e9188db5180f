// Preset buttons and the status bar in the real app: a top preset and an SSH preset of the
// left dock typed into the active shell, the status bar's zoom reaching config.json, and
// "Agent Inst." putting the live instructions on the X clipboard.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { findElement, waitFor } from '../harness.mjs';
import { hook, launchSeeded, waitForTestHook } from '../fixtures/seededProfile.mjs';


let app;
let session;
let tabId;

before(async () => {
  app = await launchSeeded({
    profiles: {
      default: {
        window: { defaultShell: '/bin/bash' },
        theme: { terminal: { fontSize: 14 } },
        // No sendEnter: Enter follows because the stored command ends with LF.
        presets: [{ label: 'Answer', command: 'echo top-preset-$((6*7))\n' }],
        sshPresets: [{ label: 'Jump host', command: 'echo dock-preset-$((2+3))', sendEnter: true }],
      },
    },
  });
  session = app.session;
  await waitForTestHook(session);
  await waitFor(async () => (tabId = await hook(session, 'activeTabId')) !== null, { what: 'the first tab' });
  await waitFor(async () => (await hook(session, 'terminalPane', tabId))?.binding === 'attached', { what: 'the shell attached' });
});

after(async () => {
  await app?.stop();
});

/** Clicks the element an XPath finds, as the user's pointer would. */
async function click(xpath) {
  const id = await findElement(session, { xpath }, { timeout: 20000 });
  await session.cmd('POST', `/element/${id}/click`, {});
}

async function screenShows(pattern, what) {
  let last = '';
  try {
    await waitFor(async () => pattern.test((last = (await hook(session, 'terminalPane', tabId))?.screenText ?? '')), { timeout: 15000, what });
  } catch (e) {
    throw new Error(`${e.message}\n--- screen ---\n${last}`);
  }
}

test('a top preset and an SSH preset of the left dock type their commands into the active shell, which runs them', async () => {
  await click(`//*[@data-slot='top-presets']//button[normalize-space()='Answer']`);
  await screenShows(/^top-preset-42\s*$/m, 'the top preset run');
  await click(`//*[@data-slot='left-dock']//button[normalize-space()='Jump host']`);
  await screenShows(/^dock-preset-5\s*$/m, 'the dock preset run');
});

test('zooming in from the status bar changes the terminal font size in config.json', async () => {
  await click(`//button[@aria-label='Zoom in terminal text']`);
  await waitFor(() => app.fixture.readConfig().theme.terminal.fontSize === 15, { what: 'fontSize 15 in config.json' });
  assert.equal((await hook(session, 'config')).theme.terminal.fontSize, 15);
  await click(`//*[@data-slot='status-bar']//button[normalize-space()='15px']`);
  await waitFor(() => app.fixture.readConfig().theme.terminal.fontSize === 14, { what: 'the reset in config.json' });
});

test('"Agent Inst." puts the instructions built from the live connection details on the X clipboard', async () => {
  const infoPath = join(app.home, '.harrowmint', 'control-api.json');
  assert.ok(existsSync(infoPath));
  await click(`//button[@aria-label='Copy agent CLI instructions to the clipboard']`);
  await waitFor(async () => (await hook(session, 'state')).notifications.length > 0, { what: 'the notification' });
  const message = await session.execute('return document.body.innerText');
  assert.match(message, /Agent instructions copied to the clipboard\./);
  let text = '';
  await waitFor(() => {
    try {
      text = execFileSync('xclip', ['-o', '-selection', 'clipboard'], { encoding: 'utf8', timeout: 5000 });
    } catch {
      text = '';
    }
    return text.startsWith('Harrowmint local control CLI');
  }, { what: 'the instructions on the clipboard' });
  assert.ok(text.includes(`- Connection file: ${infoPath}`), text);
  const command = /^- CLI command: (.+)$/m.exec(text)?.[1];
  assert.ok(command && existsSync(command), `the CLI command exists: ${command}`);
  assert.ok(text.includes(`"${command}" -h`));
  const mcp = /^- Optional MCP helper: (.+)$/m.exec(text)?.[1];
  assert.ok(mcp && existsSync(mcp), `the MCP helper exists: ${mcp}`);
  // The command the instructions name reaches this very instance and lists its tab.
  const listed = JSON.parse(execFileSync(command, ['tabs', '--json'], { encoding: 'utf8', env: { ...process.env, HOME: app.home }, timeout: 10000 }));
  assert.deepEqual((listed.tabs ?? listed).map((t) => t.tabId), [tabId]);
});
