// The secret vault's unlock (PBKDF2-SHA-256, 250,000 iterations, then AES-256-GCM decryption of
// the entry list) timed in the real app's page, beside node:crypto's PBKDF2 with the same
// parameters in the same run:
//   xvfb-run -a -s "-screen 0 1920x1080x24" node bench/vault/run.mjs [runs=10]
import { pbkdf2, randomBytes } from 'node:crypto';
import { cpus, loadavg } from 'node:os';
import { promisify } from 'node:util';
import { launchSeeded, hook, waitForTestHook } from '../../ui/e2e/fixtures/seededProfile.mjs';

// Even, so that the two interleaved rounds split it.
const RUNS = Math.max(2, 2 * Math.round(Number(process.argv[2] || 10) / 2));
const CODE = 'bench-unlock-code';

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

async function nodeRuns(count) {
  const derive = promisify(pbkdf2);
  const salt = randomBytes(16);
  const times = [];
  for (let i = 0; i < count; i += 1) {
    const started = performance.now();
    await derive(CODE, salt, 250000, 32, 'sha256');
    times.push(performance.now() - started);
  }
  return times;
}

const app = await launchSeeded();
try {
  const session = app.session;
  await waitForTestHook(session);
  if (!(await hook(session, 'vaultCreate', CODE))) throw new Error('the vault was not created');
  const appTimes = [];
  const nodeTimes = [];
  // Interleaved rounds, so both sides see the same machine load.
  for (let round = 0; round < 2; round += 1) {
    for (let i = 0; i < RUNS / 2; i += 1) {
      await hook(session, 'vaultLock');
      const { ok, ms } = await hook(session, 'vaultUnlock', CODE);
      if (!ok) throw new Error('unlock failed');
      appTimes.push(ms);
    }
    nodeTimes.push(...(await nodeRuns(RUNS / 2)));
  }
  const a = median(appTimes);
  const n = median(nodeTimes);
  console.log(`machine: ${cpus().length} cores, load average ${loadavg()[0].toFixed(1)}`);
  console.log(`unlock in the app, median of ${appTimes.length}: ${a.toFixed(1)} ms (runs ${appTimes.map((t) => t.toFixed(0)).join(', ')})`);
  console.log(`node:crypto pbkdf2, median of ${nodeTimes.length}: ${n.toFixed(1)} ms (runs ${nodeTimes.map((t) => t.toFixed(0)).join(', ')})`);
  console.log(`ratio app / node: ${(a / n).toFixed(2)}`);
} finally {
  await app.stop();
}
