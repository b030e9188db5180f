// Test support for the helper programs: a temporary HOME with the helpers installed by the
// native installer (as the app does at start) and the headless test host (the real core
// with real shells and a scripted main window) serving the control API from that HOME.

import { spawn, spawnSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const repo = resolve(dirname(fileURLToPath(import.meta.url)), "..", "..");
export const buildDir = process.env.HARROWMINT_BUILD_DIR ? resolve(process.env.HARROWMINT_BUILD_DIR) : join(repo, "build");

function program(relativePath) {
  const path = join(buildDir, relativePath);
  if (!existsSync(path)) throw new Error(`${path} is missing: build first (make build), or set HARROWMINT_BUILD_DIR`);
  return path;
}

// A fresh HOME (with a blank in its name, so every quoting path is exercised).
export function makeHome() {
  const root = mkdtempSync(join(tmpdir(), "hm-helpers-"));
  const home = join(root, "my home");
  mkdirSync(home);
  // Shells that were hung up can still write into HOME (their history) for a moment after the host
  // ended: removal retries, and a clean-up never fails a test.
  const remove = () => {
    try {
      rmSync(root, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
    } catch (error) {
      console.warn(`could not remove ${root}: ${error.message}`);
    }
  };
  return { root, home, base: join(home, ".harrowmint"), remove };
}

// Installs the helpers into HOME/.harrowmint; answers the installer's standard error.
export function installHelpers(home) {
  const done = spawnSync(program("tests/helpers_install/install_helpers"), ["--home", home], { encoding: "utf8" });
  if (done.status !== 0) throw new Error(`install_helpers failed: ${done.stderr}`);
  return done.stderr;
}

// Starts the headless host with `tabs` ([name, shell] pairs; the last one is active).
export async function startHost(home, tabs) {
  const args = ["--home", home];
  for (const [name, shell] of tabs) args.push("--tab", shell ? `${name}=${shell}` : name);
  const child = spawn(program("tests/headless_host/headless_host"), args, {
    stdio: ["pipe", "pipe", "inherit"],
    env: { ...process.env, HOME: home },
  });
  const baseUrl = await new Promise((resolveReady, reject) => {
    let seen = "";
    child.stdout.setEncoding("utf8");
    child.stdout.on("data", (chunk) => {
      seen += chunk;
      const match = /^ready (\S+)$/m.exec(seen);
      if (match) resolveReady(match[1]);
    });
    child.on("exit", (code) => reject(new Error(`headless host ended (${code}) before it was ready: ${seen}`)));
  });
  return {
    baseUrl,
    // Stops the host as the app exits (the connection file goes).
    stop: () =>
      new Promise((resolveStop) => {
        if (child.exitCode !== null) return resolveStop(child.exitCode);
        child.once("exit", (code) => resolveStop(code));
        child.stdin.end();
      }),
  };
}

// Runs `file` with `args`; answers {code, stdout, stderr}.
export function runProgram(file, args, { env, input, cwd } = {}) {
  return new Promise((resolveRun, reject) => {
    const child = spawn(file, args, { env, cwd, stdio: ["pipe", "pipe", "pipe"] });
    const out = [];
    const err = [];
    child.stdout.on("data", (c) => out.push(c));
    child.stderr.on("data", (c) => err.push(c));
    child.on("error", reject);
    child.on("close", (code) =>
      resolveRun({ code, stdout: Buffer.concat(out).toString("utf8"), stderr: Buffer.concat(err).toString("utf8") }),
    );
    child.stdin.end(input);
  });
}

// The environment of a helper run under `home`: the caller's PATH (for node), nothing of
// the caller's control settings.
export function helperEnv(home, extra = {}) {
  const env = { ...process.env, HOME: home };
  for (const name of ["HARROWMINT_CONTROL_INFO_PATH", "HARROWMINT_CONTROL_BASE_URL", "HARROWMINT_CONTROL_TOKEN"]) delete env[name];
  return { ...env, ...extra };
}
