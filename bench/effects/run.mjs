// One 120x30 pane scrolling 100 lines a second, measured for 10 s per case in one app
// launch under Xvfb's software GL: animation frames and emulator renders per second with
// no effect, then HSync on the GPU, HSync on the CPU, Shader Lab "retro-crt" and the noise
// overlay at 24 fps, each as a ratio to the no-effect figures of the same run.
//   xvfb-run -a -s "-screen 0 1920x1080x24" node bench/effects/run.mjs [--write]
// --write puts the figures into docs/performance.md (between the effects markers).
import { readFileSync, writeFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { cpus, loadavg } from 'node:os';
import { waitFor } from '../../ui/e2e/harness.mjs';
import { hook, launchSeeded, waitForTestHook } from '../../ui/e2e/fixtures/seededProfile.mjs';

const root = resolve(new URL('.', import.meta.url).pathname, '../..');
const SECONDS = Number(process.env.SECONDS_PER_CASE || 10);
const OFF = { hsyncEnabled: false, hsyncDebugPanel: false, shaderLabEnabled: false, simpleNoiseEnabled: false };
const CASES = [
  ['no effect', {}],
  ['HSync GPU', { hsyncEnabled: true, hsyncUseGpu: true }],
  ['HSync CPU', { hsyncEnabled: true, hsyncUseGpu: false }],
  ['Shader Lab retro-crt', { shaderLabEnabled: true, shaderLabPreset: 'retro-crt' }],
  ['noise at 24 fps', { simpleNoiseEnabled: true, simpleNoiseFps: 24 }],
];

const app = await launchSeeded({ profiles: { default: { window: { defaultShell: '/bin/bash', defaultCols: 120, defaultRows: 30 } } } });
const rows = [];
try {
  const { session } = app;
  await waitForTestHook(session);
  await waitFor(() => hook(session, 'terminalPane').then((p) => p?.binding === 'attached'), { what: 'the pane' });
  const tabId = await hook(session, 'activeTabId');
  // Fit the window to about 120x30 cells.
  const pane = await hook(session, 'terminalPane');
  const rect = await session.windowRect();
  const cell = await session.execute(`const r = document.querySelector('.xterm-screen').getBoundingClientRect(); return [r.width, r.height];`);
  const [cw, ch] = [cell[0] / pane.cols, cell[1] / pane.rows];
  await session.setWindowRect({ width: Math.round(rect.width + (120 - pane.cols) * cw), height: Math.round(rect.height + (30 - pane.rows) * ch) });
  await new Promise((r) => setTimeout(r, 1000));
  const retro = await hook(session, 'effectsPresetSource', 'retro-crt');
  await hook(session, 'writeToTab', tabId, 'while :; do for i in 1 2 3 4 5 6 7 8 9 10; do echo "scroll line $i $RANDOM $RANDOM $RANDOM"; done; sleep 0.1; done\r');
  for (const [name, effects] of CASES) {
    const patch = { ...OFF, ...effects, ...(effects.shaderLabEnabled ? { shaderLabFragmentShader: retro, shaderLabStrength: 38 } : {}) };
    await hook(session, 'updateConfig', { effects: patch });
    await new Promise((r) => setTimeout(r, 1500));
    const counted = await hook(session, 'effectsCountFrames', tabId, SECONDS * 1000);
    const size = await hook(session, 'terminalPane', tabId);
    rows.push({ name, fps: counted.frames / counted.seconds, renders: counted.renders / counted.seconds, cols: size.cols, rows: size.rows });
  }
  await hook(session, 'writeToTab', tabId, '\x03');
} finally {
  await app.stop();
}

const base = rows[0];
const load = loadavg().map((v) => v.toFixed(2)).join(' / ');
const lines = [
  `Measured ${new Date().toISOString().slice(0, 10)} on ${cpus().length} cores, load average ${load} (1 / 5 / 15 min) at the end; pane ${base.cols}×${base.rows}, ${SECONDS} s per case, Xvfb with Mesa llvmpipe.`,
  '',
  '| case | frames/s | ratio | emulator renders/s | ratio |',
  '|---|---|---|---|---|',
  ...rows.map((r) => `| ${r.name} | ${r.fps.toFixed(1)} | ${(r.fps / base.fps).toFixed(2)} | ${r.renders.toFixed(1)} | ${(r.renders / base.renders).toFixed(2)} |`),
];
console.log(lines.join('\n'));
if (process.argv.includes('--write')) {
  const file = resolve(root, 'docs/performance.md');
  const text = readFileSync(file, 'utf8');
  const start = '<!-- effects:begin -->';
  const end = '<!-- effects:end -->';
  const block = `${start}\n${lines.join('\n')}\n${end}`;
  writeFileSync(file, text.includes(start) ? text.replace(new RegExp(`${start}[\\s\\S]*?${end}`), block) : `${text.trimEnd()}\n\n${block}\n`);
}
