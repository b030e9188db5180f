// The cost of a profile's first start, when the 94 house themes are copied into its
// themes folder, beside a start that finds them in place (same run, launches alternated):
//   xvfb-run -a -s "-screen 0 1920x1080x24" node bench/themes/run.mjs [--write]
// Each launch is plain (no WebDriver) on a seeded HOME with bash as the shell; the figure is
// the page's "Startup timings" mark of the first shell output drawn, in ms after the spawn,
// and, for the first start, when the 94th theme file appeared.
// --write puts the figures into docs/performance.md (between the themes markers).
import { cpSync, existsSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { cpus, loadavg } from 'node:os';
import { spawn } from 'node:child_process';
import { appBinary, waitFor } from '../../ui/e2e/harness.mjs';
import { seededHome } from '../../ui/e2e/fixtures/seededProfile.mjs';

const root = resolve(new URL('.', import.meta.url).pathname, '../..');
const LAUNCHES = Number(process.env.LAUNCHES || 5);
const PROFILE = { default: { window: { defaultShell: '/bin/bash' } } };
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

/** One launch; `themes` is a folder of theme files to put in place first, or null. */
async function launchOnce(themes) {
  const fixture = seededHome({ profiles: PROFILE });
  const themesDir = join(fixture.profileDir(), 'themes');
  if (themes) cpSync(themes, themesDir, { recursive: true });
  const logFile = join(fixture.home, '.harrowmint', 'logs', 'debug.log');
  const started = Date.now();
  const child = spawn(appBinary(), [], { env: { ...process.env, HOME: fixture.home, HARROWMINT_LOG: 'off' }, stdio: 'ignore' });
  const count = () => readdirSync(themesDir).filter((f) => f.endsWith('.json')).length;
  try {
    let drawn = null;
    let allThemes = count() >= 94 ? 0 : null;
    await waitFor(
      () => {
        if (allThemes === null && count() >= 94) allThemes = Date.now() - started;
        if (drawn === null && existsSync(logFile)) {
          const line = readFileSync(logFile, 'utf8').split('\n').find((l) => l.includes('] Startup timings | '));
          if (line) drawn = JSON.parse(line.slice(line.indexOf(' | ') + 3))['first-output-drawn'] - started;
        }
        return drawn !== null && allThemes !== null;
      },
      { timeout: 30000, interval: 5, what: 'the first output and the theme files' },
    );
    return { drawn, allThemes };
  } finally {
    child.kill('SIGTERM');
    await new Promise((r) => (child.exitCode !== null ? r() : child.once('exit', r)));
    if (!themes) cpSync(themesDir, join(root, 'build', 'bench-themes'), { recursive: true });
    await fixture.remove();
  }
}

const fresh = [];
const inPlace = [];
// One warm-up first start also gives the 94 files the other starts find in place.
await launchOnce(null);
const stock = join(root, 'build', 'bench-themes');
for (let i = 0; i < LAUNCHES; i += 1) {
  fresh.push(await launchOnce(null));
  inPlace.push(await launchOnce(stock));
}
const f1 = (v) => v.toFixed(1);
const first = median(fresh.map((r) => r.drawn));
const second = median(inPlace.map((r) => r.drawn));
const lines = [
  `Measured ${new Date().toISOString().slice(0, 10)} on ${cpus().length} cores (load ${loadavg()[0].toFixed(2)}), ${LAUNCHES} launches each, alternated; medians in ms after the spawn.`,
  '',
  '| start | first output drawn | 94 theme files present |',
  '|---|---|---|',
  `| first start (themes copied in) | ${f1(first)} | ${f1(median(fresh.map((r) => r.allThemes)))} |`,
  `| themes already in place | ${f1(second)} | (before the start) |`,
  '',
  `Ratio first start / themes in place, first output drawn: ${(first / second).toFixed(2)}.`,
];
console.log(lines.join('\n'));

if (process.argv.includes('--write')) {
  const file = join(root, 'docs', 'performance.md');
  const begin = '<!-- themes:begin -->';
  const end = '<!-- themes:end -->';
  const block = `${begin}\n${lines.join('\n')}\n${end}`;
  let text = existsSync(file) ? readFileSync(file, 'utf8') : '# Performance\n';
  if (text.includes(begin)) text = text.replace(new RegExp(`${begin}[\\s\\S]*?${end}`), block);
  else text += `\n## First start with the house themes (bench/themes)\n\n${block}\n`;
  writeFileSync(file, text);
}
