// Visual effects in the real app: the HSync pass with its debug panel over a real shell,
// selection through the warped pane, Shader Lab drafts typed in the settings window,
// a saved shader that does not compile, context churn from strength moves, and the
// animated boot logo, upright.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { launch, waitFor, switchToWindow, activateWindow, captureDisplay, pageOrigin, ELEMENT } from '../harness.mjs';
import { hook, seededHome, waitForTestHook } from '../fixtures/seededProfile.mjs';

const BROKEN_SHADER = 'precision mediump float;\nvoid main() { gl_FragColor = brokenThing; }';

let app;
let session;
let fixture;
let tabId;

before(async () => {
  fixture = seededHome({
    profiles: { default: { window: { defaultShell: '/bin/bash' }, effects: { hsyncEnabled: true, hsyncDebugPanel: true, hsyncSpeed: 0, hsyncShiftRange: 24, hsyncWavePeriod: 60 } } },
  });
  writeFileSync(
    join(fixture.profileDir(), 'shaders', 'broken-glow.json'),
    JSON.stringify({
      version: 1,
      metadata: { id: 'broken-glow', name: 'Broken Glow', description: 'does not compile', defaultStrength: 40, createdAt: '2026-01-01T00:00:00.000Z', updatedAt: '2026-01-01T00:00:00.000Z' },
      shader: { fragmentShaderSource: BROKEN_SHADER },
    }),
  );
  // GL as with a GPU: the terminals draw through WebGL beside the passes' own contexts (the
  // software-gl suite runs the effects where GL is software only).
  app = await launch({ home: fixture.home, env: { HARROWMINT_GL: 'gpu' } });
  session = app.session;
  await waitForTestHook(session);
  await waitFor(() => hook(session, 'terminalPane').then((p) => p?.binding === 'attached'), { what: 'the first pane to spawn' });
  tabId = await hook(session, 'activeTabId');
});

after(async () => {
  await app?.stop();
  await fixture?.remove();
});

const switchTo = (label) => switchToWindow(session, label);

const passState = () =>
  session.execute(`const pane = document.querySelector('.hm-terminal-pane[data-visible="true"]');
    const out = pane && pane.querySelector('canvas.terminal-postprocess-canvas');
    const screen = pane && pane.querySelector('.xterm-screen');
    const panel = pane && pane.querySelector('.hm-postprocess-debug');
    return { output: !!out && !out.hidden, opacity: screen ? screen.style.opacity : null, panel: panel ? panel.innerText : '' };`);

/**
 * Leftmost lit x of each 4-pixel band of rows of the output canvas, and the canvas as PNG. Lit is
 * light and mostly opaque: the one-pixel bars are antialiased over two pixels, the stronger of
 * which counts, and the pass must keep the text's light colour on such partly transparent pixels.
 */
const outputRows = () =>
  session.execute(`const out = document.querySelector('.hm-terminal-pane[data-visible="true"] canvas.terminal-postprocess-canvas');
    const c = document.createElement('canvas'); c.width = out.width; c.height = out.height;
    const g = c.getContext('2d'); g.drawImage(out, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const rows = [];
    for (let y = 0; y < c.height; y += 4) {
      let first = -1;
      for (let x = 0; x < c.width; x += 1) { const i = (y * c.width + x) * 4; if (d[i] + d[i + 1] + d[i + 2] > 300 && d[i + 3] > 128) { first = x; break; } }
      rows.push(first);
    }
    // Lit runs no wider than a bar glyph on nine rows in ten of those with light.
    let wide = 0, litRows = 0;
    for (let y = 0; y < c.height; y += 4) {
      let run = 0, longest = 0;
      for (let x = 0; x < c.width; x += 1) { const i = (y * c.width + x) * 4; run = d[i] + d[i + 1] + d[i + 2] > 300 && d[i + 3] > 128 ? run + 1 : 0; longest = Math.max(longest, run); }
      if (longest > 0) litRows += 1;
      if (longest > 12) wide += 1;
    }
    return { rows, narrow: litRows > 0 && wide <= litRows / 10, png: out.toDataURL('image/png') };`);

async function writeAndWait(text, marker) {
  await hook(session, 'writeToTab', tabId, text);
  await waitFor(async () => (await hook(session, 'terminalPane'))?.screenText.includes(marker), { timeout: 15000, what: marker });
}

test('HSync on the GPU shows its canvas over the near-transparent screen, with the debug panel', async () => {
  await writeAndWait("clear; for i in $(seq 1 40); do echo '|'; done; echo DONE-$((6*7))\r", 'DONE-42');
  await waitFor(async () => {
    const s = await passState();
    return s.output && s.opacity === '0.001' && /Cache\s*✓/.test(s.panel) && /GPU/.test(s.panel);
  }, { timeout: 15000, what: 'the GPU pass with a cached composite' });
  const state = await passState();
  assert.match(state.panel, /POSTPROCESS DEBUG/);
  assert.match(state.panel, /HSync/);
});

test('the column of bars shifts by row, and at speed 0 the picture stands still', async () => {
  // The output follows the emulator's next render and the frame after it.
  // Most of the screen is bars; about half of their rows are shifted off the left edge.
  const enoughBars = (rows) => rows.filter((x) => x >= 0).length > rows.length / 4;
  let first;
  await waitFor(async () => enoughBars((first = await outputRows()).rows), { timeout: 15000, what: 'the bars on the output' }).catch((e) => {
    throw new Error(`${e.message}; lit rows: ${JSON.stringify(first?.rows)}`);
  });
  if (process.env.HM_EFFECTS_DUMP) {
    const { writeFileSync: w } = await import('node:fs');
    w('/tmp/hm-effects-out.png', Buffer.from(first.png.split(',')[1], 'base64'));
    console.log((await hook(session, 'terminalPane')).screenText);
  }
  const lit = first.rows.filter((x) => x >= 0);
  assert.ok(new Set(lit).size > 3, `the bars should sit at several offsets: ${JSON.stringify(lit)}`);
  // The cursor may blink meanwhile; where each row's bar sits must not move. A later render of the
  // same screen may still replace the first capture (its antialiased edges come out fainter), so
  // the picture must settle: two readings half a second apart agree, which a moving wave (at the
  // least speed, several pixels in that time) never gives.
  const bars = (rows) => JSON.stringify(rows.map((x) => (x >= 0 && x < 80 ? x : -1)));
  let previous = first;
  const readings = [];
  await waitFor(async () => {
    await new Promise((resolve) => setTimeout(resolve, 500));
    const next = await outputRows();
    readings.push(bars(next.rows));
    const same = bars(next.rows) === bars(previous.rows);
    previous = next;
    return same;
  }, { what: 'the picture standing still' }).catch((e) => {
    throw new Error(`${e.message}: ${readings.join('\n')}`);
  });
  assert.ok(readings.length <= 3, `the picture kept changing: ${readings.join('\n')}`);
});

test('a moving wave on a page open for ten hours still shows the bars, each row shifted, none smeared', async () => {
  await hook(session, 'effectsClockOffset', 10 * 3_600_000 + 12_345);
  await hook(session, 'updateConfig', { effects: { hsyncSpeed: 60 } });
  // A bar is a glyph a few pixels wide; a broken phase smears rows across the whole width.
  const barRows = (rows) => rows.filter((x) => x >= 0 && x < 80);
  let last;
  try {
    await waitFor(async () => {
      last = await outputRows();
      return barRows(last.rows).length > last.rows.length / 4 && new Set(barRows(last.rows)).size > 3 && last.narrow;
    }, { timeout: 15000, what: 'the moving bars' });
  } catch (e) {
    throw new Error(`${e.message}; lit rows: ${JSON.stringify(last?.rows)}, narrow: ${last?.narrow}`);
  } finally {
    await hook(session, 'effectsClockOffset', 0);
    await hook(session, 'updateConfig', { effects: { hsyncSpeed: 0 } });
  }
});

test('dragging over the warped pane selects the text under the pointer', async () => {
  await writeAndWait("clear; printf 'SELECT-%s\\n' ME-PLEASE\r", 'SELECT-ME-PLEASE');
  const row = await session.execute(`const pane = document.querySelector('.hm-terminal-pane[data-visible="true"] .xterm-screen');
    const r = pane.getBoundingClientRect();
    const h = window.__HARROWMINT_TEST__.terminalPane();
    const cellW = r.width / h.cols, cellH = r.height / h.rows;
    const line = h.screenText.split('\\n').findIndex((l) => l.startsWith('SELECT-ME-PLEASE'));
    return { x: Math.round(r.left + cellW * 0.3), x2: Math.round(r.left + cellW * 15.7), y: Math.round(r.top + cellH * (line + 0.5)) };`);
  await session.cmd('POST', '/actions', {
    actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: [
      { type: 'pointerMove', x: row.x, y: row.y, duration: 0 },
      { type: 'pointerDown', button: 0 },
      { type: 'pointerMove', x: Math.round((row.x + row.x2) / 2), y: row.y, duration: 50 },
      { type: 'pointerMove', x: row.x2, y: row.y, duration: 50 },
      { type: 'pointerUp', button: 0 },
    ] }],
  });
  await session.cmd('DELETE', '/actions');
  assert.equal(await hook(session, 'effectsSelection', tabId), 'SELECT-ME-PLEASE');
});

test('with the GPU renderer off the pass runs on the CPU', async () => {
  await hook(session, 'updateConfig', { effects: { hsyncUseGpu: false } });
  await waitFor(async () => /CPU/.test((await passState()).panel) && (await passState()).output, { timeout: 10000, what: 'the CPU pass shown' });
});

test('Shader Lab: a typed compile error keeps the live shader, the fix applies, a broken saved shader never goes live', async () => {
  await hook(session, 'updateConfig', { effects: { hsyncEnabled: false, hsyncDebugPanel: false, shaderLabEnabled: true } });
  const live = (await hook(session, 'config')).effects.shaderLabFragmentShader;
  await hook(session, 'openSettingsWindow', 'effects');
  await switchTo('settings');
  await waitForTestHook(session);
  const field = await waitFor(() => session.cmd('POST', '/element', { using: 'css selector', value: 'textarea[name="shaderLabDraft"]' }).catch(() => null), { what: 'the draft editor' });
  const title = () => session.execute(`return document.querySelector('[data-testid="shader-lab-status-title"]').textContent;`);
  const typedAt = Date.now();
  await session.cmd('POST', `/element/${field[ELEMENT]}/value`, { text: '@' });
  await waitFor(async () => (await title()) === 'Compile error', { what: '"Compile error"' });
  const errorShownAfter = Date.now() - typedAt;
  console.log(`compile error shown ${errorShownAfter} ms after typing (figure; 300 ms asked)`);
  assert.equal((await hook(session, 'config')).effects.shaderLabFragmentShader, live);

  await session.cmd('POST', `/element/${field[ELEMENT]}/value`, { text: '\uE003 // tuned' });
  await waitFor(async () => (await title()) === 'Live preview active', { what: 'the fix applied' });
  await switchTo('main');
  let mainSource = '';
  await waitFor(async () => (mainSource = (await hook(session, 'config')).effects.shaderLabFragmentShader) === `${live} // tuned`, { what: 'the main window on the fixed shader' }).catch((e) => {
    throw new Error(`${e.message}: ${JSON.stringify(mainSource.slice(-40))}`);
  });
  await waitFor(async () => (await passState()).output, { what: 'the Shader Lab pass in the main window' });

  await switchTo('settings');
  const load = await waitFor(() => session.cmd('POST', '/element', { using: 'css selector', value: '[data-shader-id="broken-glow"] button[name="loadSavedShader"]' }).catch(() => null), { what: 'the saved shader' });
  await session.cmd('POST', `/element/${load[ELEMENT]}/click`, {});
  await waitFor(async () => (await title()) === 'Compile error', { what: 'the broken shader rejected' });
  await switchTo('main');
  assert.equal((await hook(session, 'config')).effects.shaderLabFragmentShader, `${live} // tuned`);
});

test('300 strength moves leave every terminal on WebGL', async () => {
  await hook(session, 'splitPane', 'horizontal');
  const ids = (await hook(session, 'workspace')).visibleTabIds;
  assert.equal(ids.length, 2);
  await waitFor(async () => (await Promise.all(ids.map((id) => hook(session, 'terminalPane', id)))).every((p) => p?.binding === 'attached'), { what: 'both panes' });
  await hook(session, 'updateConfig', { effects: { shaderLabPreviewScope: 'all-visible-panes' } });
  await session.run(async () => {
    const h = window.__HARROWMINT_TEST__;
    for (let i = 0; i < 300; i += 1) {
      h.updateConfig({ effects: { shaderLabStrength: i % 101 } });
      if (i % 5 === 0) await new Promise((resolve) => requestAnimationFrame(resolve));
    }
  });
  await new Promise((resolve) => setTimeout(resolve, 500));
  for (const id of ids) assert.equal((await hook(session, 'terminalPane', id))?.renderer, 'webgl', id);
});

/**
 * Which way up the logo is on the display: the sine of the turn from the direction "icon to
 * name" to the direction "icon to its blue bars". The logo has its name right of the icon and
 * the long blue bar along the icon's top, so upright (at any rotation of the logo's spin) the
 * answer is near -1 on screen (y grows downwards); mirrored top to bottom it is near +1. Null
 * while the logo is too small to tell. The splash's panels over the canvas are left out.
 */
async function logoTurn(origin) {
  const page = await session.execute(`return { w: innerWidth, h: innerHeight, skip: [...document.querySelectorAll('.hm-boot-splash > :not(canvas)')]
    .map((e) => { const r = e.getBoundingClientRect(); return [r.left - 4, r.top - 4, r.right + 4, r.bottom + 4]; }) };`);
  const shot = captureDisplay();
  const sums = { blue: [0, 0, 0], name: [0, 0, 0], icon: [0, 0, 0] };
  for (let y = 0; y < page.h; y += 1) {
    for (let x = 0; x < page.w; x += 1) {
      if (page.skip.some(([l, t, r, b]) => x >= l && x <= r && y >= t && y <= b)) continue;
      const p = shot.pixel(origin.x + x, origin.y + y);
      const [r, g, b] = [(p >> 16) & 255, (p >> 8) & 255, p & 255];
      const hi = Math.max(r, g, b);
      const lo = Math.min(r, g, b);
      const kind = b > 170 && b - r > 100 && g > 80 && g < 180 ? 'blue' : lo > 170 && hi - lo < 30 ? 'name' : lo >= 22 && hi <= 80 && hi - lo < 12 ? 'icon' : null;
      if (kind) sums[kind] = [sums[kind][0] + x, sums[kind][1] + y, sums[kind][2] + 1];
    }
  }
  const [blue, name, icon] = [sums.blue, sums.name, sums.icon].map(([sx, sy, n]) => [sx / n, sy / n, n]);
  if (blue[2] < 50 || name[2] < 200 || icon[2] < 500) return { turn: null, shot, origin, page };
  const toName = [name[0] - icon[0], name[1] - icon[1]];
  const toBlue = [blue[0] - icon[0], blue[1] - icon[1]];
  const turn = (toName[0] * toBlue[1] - toName[1] * toBlue[0]) / (Math.hypot(...toName) * Math.hypot(...toBlue));
  return { turn, size: icon[2], shot, origin, page };
}

test('the boot splash draws the logo on its canvas, not the still image, also hours after it started', async () => {
  await hook(session, 'effectsShowBootSplash');
  // The renderer writes its frame count on the canvas every tenth frame. A loaded machine draws
  // few frames a second: these waits count frames, the time limits only end a wait that fails.
  const frameCount = async () => Number(await session.execute(`return document.querySelector('canvas.hm-boot-splash-canvas')?.dataset.frames || 0;`));
  await waitFor(() => session.execute(`const c = document.querySelector('canvas.hm-boot-splash-canvas'); return !!c && !c.hidden && Number(c.dataset.frames || 0) > 10;`), { timeout: 60000, what: 'the animated logo' });
  assert.equal(await session.execute(`return !!document.querySelector('.hm-boot-splash-still img');`), false);
  // The logo on the display: coloured pixels inside the splash's black, where the logo sits
  // (the settings window of the tests above, which stays over it, is closed first).
  await session.run(() => window.__HARROWMINT__.invoke('plugin:window|request_close', { label: 'settings' }));
  await waitFor(async () => (await session.cmd('GET', '/window/handles')).length === 1, { what: 'the settings window closed' });
  activateWindow('^Harrowmint$');
  const logoPixels = async () => {
    const win = await session.windowRect();
    const shot = captureDisplay();
    if (process.env.HM_EFFECTS_DUMP) (await import('node:fs')).writeFileSync('/tmp/hm-boot.png', shot.png());
    let lit = 0;
    const cx = Math.round(win.x + win.width / 2);
    const cy = Math.round(win.y + win.height / 2);
    for (let y = cy - Math.round(win.height * 0.1); y < cy + win.height * 0.1; y += 1) {
      for (let x = cx - Math.round(win.width * 0.1); x < cx + win.width * 0.1; x += 1) {
        const p = shot.pixel(x, y);
        if (((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255) > 150) lit += 1;
      }
    }
    return { lit, win };
  };
  await waitFor(async () => (await logoPixels()).lit > 50, { timeout: 60000, what: 'the logo on the display' });
  // Upright through its spin, as the icon is: the wave is stilled from the splash's own panel
  // (Shift Range 0), so the logo keeps its shape while it turns and grows.
  await session.execute(`const s = document.querySelector('.hm-boot-splash input[name="shiftRange"]');
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(s, '0');
    s.dispatchEvent(new Event('input', { bubbles: true })); return null;`);
  const origin = await pageOrigin(session);
  const turns = [];
  let largest = null;
  await waitFor(async () => {
    const seen = await logoTurn(origin);
    if (seen.turn !== null) {
      turns.push(Math.round(seen.turn * 100) / 100);
      if (!largest || seen.size > largest.size) largest = seen;
    }
    return turns.length >= 6;
  }, { timeout: 90000, what: 'six views of the logo' });
  assert.ok(turns.every((t) => t < -0.5), `the logo mirrored top to bottom: ${turns.join(', ')}`);
  if (process.env.HARROWMINT_SCREENSHOTS) {
    const dir = resolve(process.env.HARROWMINT_SCREENSHOTS);
    mkdirSync(dir, { recursive: true });
    writeFileSync(join(dir, 'boot-splash.png'), largest.shot.png({ x: largest.origin.x, y: largest.origin.y, width: largest.page.w, height: largest.page.h }));
  }
  // Hours later (the splash's clock moved on by 5 h 3 s): still drawn, frame after frame. The
  // count is read once the clock has moved, so every frame counted after it was drawn hours
  // later; two counts further on, at least eleven such frames have been drawn.
  await hook(session, 'effectsClockOffset', 5 * 3_600_000 + 3_000);
  try {
    const frames = await frameCount();
    await waitFor(async () => (await frameCount()) > frames + 10, { timeout: 120000, what: 'more frames of the logo' });
    let seen;
    await waitFor(async () => (seen = await logoPixels()).lit > 50, { timeout: 60000, what: 'the logo on the display hours later' })
      .catch((e) => { throw new Error(`${e.message}: ${JSON.stringify(seen)}`); });
  } finally {
    await hook(session, 'effectsClockOffset', 0);
  }
});
