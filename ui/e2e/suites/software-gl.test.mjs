// The real app where GL can only be software (no GPU, as on this project's machines and CI):
// web views draw without GL compositing, the panes draw on the 2D canvas add-on while WebGL
// stays requested, and what drew through WebGL still does: the text reaches the X display,
// the preview image, the HSync pass on its own GPU context, Shader Lab and the boot logo.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { captureDisplay, waitFor } from '../harness.mjs';
import { readFileSync } from 'node:fs';
import { hook, launchSeeded, waitForTestHook } from '../fixtures/seededProfile.mjs';
import { appPid, processTree } from '../fixtures/processes.mjs';

let app;
let session;
let tabId;

before(async () => {
  app = await launchSeeded({
    profiles: {
      default: {
        window: { defaultShell: '/bin/bash' },
        theme: { terminal: { cursorBlink: false, ansiColors: { red: '#ff0000' } } },
        effects: { hsyncEnabled: false, hsyncDebugPanel: true },
      },
    },
    // Software GL on any machine (the check would find a GPU where there is one).
    launch: { env: { HARROWMINT_GL: 'software', HARROWMINT_LOG: 'off,host=info' } },
  });
  session = app.session;
  await waitForTestHook(session);
  await waitFor(() => hook(session, 'terminalPane').then((p) => p?.binding === 'attached'), { what: 'the first pane to spawn' });
  tabId = await hook(session, 'activeTabId');
});

after(async () => {
  await app?.stop();
});

const pane = () => hook(session, 'terminalPane', tabId);

async function writeAndWait(text, marker) {
  await hook(session, 'writeToTab', tabId, text);
  await waitFor(async () => (await pane())?.screenText.includes(marker), { what: marker });
}

/** How many pixels of the X display are pure red. */
function redPixels() {
  const shot = captureDisplay();
  let count = 0;
  for (let y = 0; y < shot.height; y += 2) {
    for (let x = 0; x < shot.width; x += 2) {
      const p = shot.pixel(x, y);
      if (p >> 16 > 240 && ((p >> 8) & 0xff) < 16 && (p & 0xff) < 16) count += 1;
    }
  }
  return count;
}

const passState = () =>
  session.execute(`const pane = document.querySelector('.hm-terminal-pane[data-visible="true"]');
    const out = pane && pane.querySelector('canvas.terminal-postprocess-canvas');
    const panel = pane && pane.querySelector('.hm-postprocess-debug');
    let lit = 0;
    if (out && !out.hidden && out.width > 0) {
      const c = document.createElement('canvas'); c.width = out.width; c.height = out.height;
      const g = c.getContext('2d'); g.drawImage(out, 0, 0);
      const d = g.getImageData(0, 0, c.width, c.height).data;
      for (let i = 0; i < d.length; i += 16) if (d[i] + d[i + 1] + d[i + 2] > 300 && d[i + 3] > 128) lit += 1;
    }
    return { output: !!out && !out.hidden, lit, panel: panel ? panel.innerText : '' };`);

test('the host finds software GL, the web view draws uncomposited and the pane on the canvas add-on', async () => {
  assert.equal(await session.execute('return window.__HARROWMINT__.softwareGl;'), true);
  assert.match(app.driverLog(), /GL is software only: web views draw without GL compositing/);
  const state = await pane();
  assert.deepEqual([state.renderer, state.runtime.renderer, state.runtime.webglRequested], ['canvas', 'canvas', true]);
  assert.ok(state.canvasClasses.includes('xterm-text-layer'), JSON.stringify(state.canvasClasses));
  // The add-on started within xterm.js's opening and holds wide glyphs to their cells.
  assert.equal(state.glyphsFitted, true);
  // The page's drawing reaches the display: rows with a red background show up red on it.
  await writeAndWait("clear; for i in 1 2 3; do printf '\\e[41m%s\\e[K\\e[0m\\n' RED-ROW; done; echo SHOWN-$((2*3))\r", 'SHOWN-6');
  await waitFor(() => redPixels() > 1000, { what: 'the red rows on the X display' });
  assert.match((await hook(session, 'terminalPreview', tabId)) ?? '', /^data:image\/png;base64,/, 'a preview from the canvas layers');
});

test("WebKit's DMABuf renderer is off for the web processes and the variable that says so stays out of the shells", async () => {
  const environ = (pid) => readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0');
  const pid = await waitFor(() => appPid(app.home), { what: 'the app process' });
  const web = processTree(pid).filter((p) => p.name.startsWith('WebKitWebProces'));
  assert.ok(web.length > 0, 'a web process under the app');
  for (const p of web) assert.ok(environ(p.pid).includes('WEBKIT_DISABLE_DMABUF_RENDERER=1'), `web process ${p.pid}`);
  await writeAndWait('echo "DMABUF-[${WEBKIT_DISABLE_DMABUF_RENDERER-unset}]"\r', 'DMABUF-[unset]');
});

test('the HSync pass runs on its GPU context over the canvas screen, and Shader Lab after it', async () => {
  await writeAndWait("clear; for i in $(seq 1 30); do echo '||||||||||||||||||||'; done; echo BARS-$((5*5))\r", 'BARS-25');
  await hook(session, 'updateConfig', { effects: { hsyncEnabled: true } });
  await waitFor(async () => {
    const s = await passState();
    return s.output && s.lit > 50 && /HSync/.test(s.panel) && /GPU/.test(s.panel);
  }, { what: 'the HSync pass drawing the text on the GPU' });
  await hook(session, 'updateConfig', { effects: { hsyncEnabled: false, shaderLabEnabled: true } });
  await waitFor(async () => {
    const s = await passState();
    return s.output && s.lit > 50 && /Shader Lab/i.test(s.panel);
  }, { what: 'the Shader Lab pass drawing the text' });
  await hook(session, 'updateConfig', { effects: { shaderLabEnabled: false } });
  assert.equal((await pane()).renderer, 'canvas');
});

test('the boot splash draws the logo on its canvas', async () => {
  await hook(session, 'effectsShowBootSplash');
  await waitFor(() => session.execute(`const c = document.querySelector('canvas.hm-boot-splash-canvas'); return !!c && !c.hidden && Number(c.dataset.frames || 0) > 10;`), { what: 'the animated logo' });
  assert.equal(await session.execute(`return !!document.querySelector('.hm-boot-splash-still img');`), false);
});
