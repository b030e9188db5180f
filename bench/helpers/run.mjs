// Wall time of one helper call from a fresh process against the headless test host (the
// real core with a real shell), beside the baseline of the same run: starting `node` with
// an empty script, which every helper call pays first.
//
//   node bench/helpers/run.mjs [build folder] [runs=20]

import { spawnSync } from "node:child_process";
import { join } from "node:path";

import { installHelpers, makeHome, startHost } from "../../helpers/testing/host.mjs";

const runs = Number(process.argv[3] ?? 20);

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

function timeRuns(file, args, env) {
  const times = [];
  for (let i = 0; i < runs; i++) {
    const start = process.hrtime.bigint();
    const done = spawnSync(file, args, { env, encoding: "utf8" });
    times.push(Number(process.hrtime.bigint() - start) / 1e6);
    if (done.status !== 0) throw new Error(`${file} ${args.join(" ")} failed: ${done.stderr}`);
  }
  return median(times);
}

const home = makeHome();
installHelpers(home.home);
const host = await startHost(home.home, [["bench", "/bin/sh"]]);
try {
  const env = { ...process.env, HOME: home.home };
  const baseline = timeRuns(process.execPath, ["-e", "0"], env);
  const rows = [["harrowmintctl status", timeRuns(join(home.base, "harrowmintctl"), ["status"], env)]];
  console.log(`median of ${runs}, node ${process.version}`);
  console.log(`| call | median wall time | node -e 0 (baseline) | ratio |`);
  console.log(`|---|---|---|---|`);
  for (const [name, ms] of rows) {
    console.log(`| ${name} | ${ms.toFixed(1)} ms | ${baseline.toFixed(1)} ms | ${(ms / baseline).toFixed(2)} |`);
  }
} finally {
  await host.stop();
  home.remove();
}
