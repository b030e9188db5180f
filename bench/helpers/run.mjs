// Wall time of one helper call from a fresh process against the headless test host (the
// real core with a real shell), beside the baseline of the same run: starting `node` with
// an empty script, which every helper call pays first.
//
//   node bench/helpers/run.mjs [build folder] [runs=20]

import { spawn, spawnSync } from "node:child_process";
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

// One MCP session from a fresh client: start the server, initialize, one tools/call of
// status, close its input and wait for it to end.
function mcpStatusOnce(script, env) {
  return new Promise((resolve, reject) => {
    const start = process.hrtime.bigint();
    const child = spawn(process.execPath, [script], { env, stdio: ["pipe", "pipe", "inherit"] });
    let seen = "";
    child.stdout.setEncoding("utf8");
    child.stdout.on("data", (chunk) => {
      seen += chunk;
      for (const line of seen.split("\n").slice(0, -1)) {
        const message = JSON.parse(line);
        if (message.id !== 2) continue;
        if (message.result?.isError !== false) reject(new Error(`status failed: ${line}`));
        child.stdin.end();
      }
    });
    child.on("exit", () => resolve(Number(process.hrtime.bigint() - start) / 1e6));
    const send = (message) => child.stdin.write(`${JSON.stringify({ jsonrpc: "2.0", ...message })}\n`);
    send({ id: 1, method: "initialize", params: { protocolVersion: "2025-06-18", capabilities: {}, clientInfo: { name: "bench", version: "0" } } });
    send({ method: "notifications/initialized" });
    send({ id: 2, method: "tools/call", params: { name: "status", arguments: {} } });
  });
}

async function timeMcp(script, env) {
  const times = [];
  for (let i = 0; i < runs; i++) times.push(await mcpStatusOnce(script, env));
  return median(times);
}

const home = makeHome();
installHelpers(home.home);
const host = await startHost(home.home, [["bench", "/bin/sh"]]);
try {
  const env = { ...process.env, HOME: home.home };
  const baseline = timeRuns(process.execPath, ["-e", "0"], env);
  const rows = [
    ["harrowmintctl status", timeRuns(join(home.base, "harrowmintctl"), ["status"], env)],
    ["harrowmint-mcp: initialize + tools/call status", await timeMcp(join(home.base, "control", "harrowmint-mcp.mjs"), env)],
  ];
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
