// The installed harrowmintctl (launcher + script written by the native installer) against
// the headless test host with real shells.

import assert from "node:assert/strict";
import { createServer } from "node:net";
import { copyFileSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { pathToFileURL } from "node:url";

import { helperEnv, installHelpers, makeHome, runProgram, startHost } from "../testing/host.mjs";

const home = makeHome();
let host;
let cli;

before(async () => {
  assert.equal(installHelpers(home.home), "");
  cli = await import(pathToFileURL(join(home.base, "harrowmintctl.mjs")).href);
  host = await startHost(home.home, [
    ["one", "/bin/bash"],
    ["two", "/bin/bash"],
  ]);
});

after(async () => {
  await host?.stop();
  home.remove();
});

const launcher = () => join(home.base, "harrowmintctl");

function ctl(args, { env = {}, input, cwd = "/" } = {}) {
  return runProgram(launcher(), args, { env: helperEnv(home.home, env), input, cwd });
}

async function ok(args, options) {
  const result = await ctl(args, options);
  assert.equal(result.stderr, "", `${args.join(" ")}: ${result.stderr}`);
  assert.equal(result.code, 0);
  return result.stdout;
}

// A failure is exit status 1, one line on stderr and nothing on stdout.
async function fails(args, options) {
  const result = await ctl(args, options);
  assert.equal(result.code, 1, `${args.join(" ")} should fail: ${result.stdout}`);
  assert.equal(result.stdout, "");
  assert.ok(result.stderr.endsWith("\n"));
  assert.equal(result.stderr.indexOf("\n"), result.stderr.length - 1, `one line: ${JSON.stringify(result.stderr)}`);
  return result.stderr.slice(0, -1);
}

// The marker shows as output, not only inside the echoed command line.
function printed(text, marker) {
  return text.split("\n").some((line) => line.includes(marker) && !line.includes("echo"));
}

function connectionFile() {
  return JSON.parse(readFileSync(join(home.base, "control-api.json"), "utf8"));
}

describe("installation", () => {
  test("the launcher, the script and the instructions file", () => {
    const launcherStat = statSync(launcher());
    assert.equal(launcherStat.size, 121);
    assert.equal(launcherStat.mode & 0o777, 0o755);
    const text = readFileSync(join(home.base, "harrowmintctl-help.txt"), "utf8");
    const lines = text.split("\n");
    assert.equal(lines.length, 26);
    assert.ok(!text.endsWith("\n"));
    assert.equal(lines[5], `"${launcher()}" -h`);
  });

  test("a user's edits are replaced at the next start", () => {
    writeFileSync(launcher(), "#!/bin/sh\necho edited\n");
    writeFileSync(join(home.base, "harrowmintctl.mjs"), "edited");
    const installed = readFileSync(join(home.base, "harrowmintctl-help.txt"), "utf8");
    writeFileSync(join(home.base, "harrowmintctl-help.txt"), "edited");
    installHelpers(home.home);
    assert.equal(statSync(launcher()).size, 121);
    assert.match(readFileSync(join(home.base, "harrowmintctl.mjs"), "utf8"), /^import /);
    assert.equal(readFileSync(join(home.base, "harrowmintctl-help.txt"), "utf8"), installed);
  });
});

describe("help", () => {
  test("every form prints the help text without reading the connection file", async () => {
    const missing = { HARROWMINT_CONTROL_INFO_PATH: join(home.root, "missing.json") };
    for (const args of [[], ["help"], ["--help"], ["-h"], ["--json"]]) {
      assert.equal(await ok(args, { env: missing }), cli.HELP_TEXT, args.join(" "));
    }
    const lines = cli.HELP_TEXT.split("\n");
    assert.equal(lines[0], "harrowmintctl - local control CLI for a running Harrowmint app");
    const section = (name) => {
      const start = lines.indexOf(`${name}:`) + 1;
      return lines.slice(start, lines.indexOf("", start));
    };
    assert.equal(section("Usage").length, 13);
    assert.equal(section("Selectors").length, 4);
    const examples = section("Examples");
    assert.equal(examples.length, 18);
    for (const source of [/send --tab active docker ps/, /--text /, /--base64 /, /--file /, /\| harrowmintctl send .*--stdin/]) {
      assert.ok(examples.some((line) => source.test(line)), String(source));
    }
  });

  test("the exports of the module", () => {
    assert.equal(cli.defaultControlInfoPath(), join(process.env.HOME ?? "", ".harrowmint", "control-api.json"));
    assert.equal(typeof cli.run, "function");
  });
});

describe("argument rules", () => {
  const cases = [
    [["send", "--tab", "active", "docker", "ps", "--enter"], { text: undefined, positional: "docker ps", enter: true, tab: "active" }],
    [["run", "ls", "--no-enter", "--json"], { positional: "ls", enter: false }],
    [["--json", "send", "--json"], "Unexpected argument '--json'."],
    [["send", "--tab", "active"], "send requires exactly one payload source: positional text, --text, --base64, --file, or --stdin."],
    [["run", "--text", "a", "--stdin"], "run requires exactly one payload source: positional text, --text, --base64, --file, or --stdin."],
    [["send", "--text", "a", "--bogus"], "Unexpected argument '--bogus'."],
    [["send", "x", "--bogus"], "Unexpected argument '--bogus'."],
    [["run", "--delay-ms", "0", "ls"], "--delay-ms must be a positive number."],
    [["read", "--chars", "abc"], "--chars must be a positive number."],
    [["read", "--lines", "Infinity"], "--lines must be a positive number."],
    [["read", "--chars", "1e3"], { chars: 1000, from: "bottom", tab: "active" }],
    [["send", "--text"], "--text requires a value."],
    [["send", "--text", ""], "--text requires a value."],
    [["send", "--text", "--enter"], "--text requires a value."],
    [["send", "--delivery", "fast", "x"], "--delivery must be one of: raw, slow-typed."],
    [["create-tab"], "create-tab requires --name."],
    [["create-tab", "--name", "a", "extra"], "Unexpected argument 'extra'."],
    [["rename-tab", "--tab", "3"], "rename-tab requires --name."],
    [["open-layout", "--name", "a"], "open-layout requires --layout."],
    [["open-layout", "--layout", "diagonal"], "--layout must be one of: horizontal, vertical, grid."],
    [["open-layout", "--layout", "grid", "--name", "a"], "open-layout requires at least two --name values."],
    [["open-layout", "--layout", "grid", "--name", "a", "--columns", "3", "--name", "b"], { names: ["a", "b"], columns: 3 }],
    [["wait-for-text", "--tab", "x"], "wait-for-text requires --text."],
    [["wait-for-text", "--text", "x"], { chars: undefined, timeoutMs: 15000, intervalMs: 250, ignoreCase: false }],
    [["wait-for-quiet"], { chars: 12000, quietMs: 1200, timeoutMs: 15000, intervalMs: 250 }],
    [["key"], "key requires a key name like ctrl+c."],
    [["key", "ctrl+c", "ctrl+d"], "Unexpected argument 'ctrl+d'."],
    [["preset-run", "--tab", "x"], "preset-run requires --label."],
    [["preset-run", "--label", "a"], { label: "a", tab: "active" }],
    [["status", "whatever", "--else"], {}],
    [["launch"], "Unknown command 'launch'. Use --help to see available commands."],
  ];
  for (const [argv, expected] of cases) {
    test(argv.join(" ") || "(none)", () => {
      if (typeof expected === "string") {
        assert.throws(() => cli.parseArgs(argv), { message: expected });
      } else {
        const { options } = cli.parseArgs(argv);
        for (const [key, value] of Object.entries(expected)) assert.deepEqual(options[key], value, key);
      }
    });
  }

  test("a refused command line makes no request", async () => {
    assert.equal(await fails(["run", "--delay-ms", "0", "ls"]), "--delay-ms must be a positive number.");
  });
});

describe("against the running core", () => {
  test("status and tabs", async () => {
    const info = connectionFile();
    const status = await ok(["status"]);
    assert.equal(status, `baseUrl: ${info.baseUrl}\ninfoPath: ${join(home.base, "control-api.json")}\nconnectedTabs: 2\n`);
    const json = JSON.parse(await ok(["--json", "status"]));
    assert.equal(json.ok, true);
    assert.equal(json.connectedTabs, 2);
    assert.equal(await ok(["status", "--json"]), `${JSON.stringify(json, null, 2)}\n`);

    const lines = (await ok(["tabs"])).split("\n");
    assert.equal(lines[0], "A  PTY    TITLE                    SHELL            STORED   TAB ID");
    assert.match(lines[1], /^\*  \d+\s+two\s+\/bin\/bash\s+\d+\s+\S+$/);
    assert.match(lines[2], /^   \d+\s+one\s+/);
    assert.equal(lines[3], "");
    const tabs = JSON.parse(await ok(["tabs", "--json"])).tabs;
    assert.deepEqual(tabs.map((t) => t.title), ["two", "one"]);
  });

  test("send from every payload source, waited for by computed markers", async () => {
    const file = join(home.root, "payload.sh");
    writeFileSync(file, "echo $((2*21))FILE\n");
    const sends = [
      [["send", "--tab", "one", "echo", "$((6*7))POS", "--enter"], "42POS"],
      [["send", "--tab", "one", "--text", "echo $((6*7))TXT", "--enter"], "42TXT"],
      [["send", "--tab", "one", "--base64", Buffer.from("echo $((6*7))B64\n").toString("base64")], "42B64"],
      [["send", "--tab", "one", "--file", file], "42FILE"],
      [["send", "--tab", "one", "--stdin", "--delivery", "slow-typed", "--delay-ms", "1"], "42STDIN", "echo $((6*7))STDIN\n"],
    ];
    for (const [args, marker, input] of sends) {
      const line = await ok(args, { input });
      assert.match(line, /^Sent .* one\n$/, line);
      const found = await ok(["wait-for-text", "--tab", "one", "--text", marker, "--timeout-ms", "10000"]);
      assert.match(found, new RegExp(`^Matched '${marker}' on one after \\d+ms\\.\n`));
      assert.ok(printed(found, marker), found);
    }
    const sent = JSON.parse(await ok(["send", "--tab", "one", "--text", "true", "--enter", "--json"]));
    assert.equal(sent.bytesSent, 5);
    assert.equal(sent.tab.lastInput, "true\r");
  });

  test("wait-for-text with --ignore-case, read and wait-for-quiet", async () => {
    await ok(["send", "--tab", "two", "--text", "echo $((10+5))MiXeD", "--enter"]);
    const found = JSON.parse(
      await ok(["wait-for-text", "--tab", "two", "--text", "15mixed", "--ignore-case", "--json", "--interval-ms", "50"]),
    );
    assert.deepEqual(
      { ok: found.ok, type: found.type, needle: found.needle, ignoreCase: found.ignoreCase, title: found.tab.title },
      { ok: true, type: "wait-for-text", needle: "15mixed", ignoreCase: true, title: "two" },
    );
    assert.ok(found.text.includes("15MiXeD"));

    const quiet = await ok(["wait-for-quiet", "--tab", "two", "--quiet-ms", "300", "--interval-ms", "50"]);
    assert.match(quiet, /^two stayed quiet for 300ms after \d+ms total\.\n/);
    assert.ok(quiet.includes("15MiXeD"));

    const read = await ok(["read", "--tab", "two", "--lines", "2"]);
    assert.equal(read.split("\n").length, 3, JSON.stringify(read));
    assert.equal(await ok(["read", "--tab", "two", "--chars", "3", "--from", "top"]), (await ok(["read", "--tab", "two", "--lines", "1", "--from", "top"])).slice(0, 3) + "\n");

    assert.equal(await fails(["read", "--chars", "10", "--lines", "2"]), "Choose either chars or lines, not both.");
    assert.equal(
      await fails(["wait-for-text", "--tab", "two", "--text", "never-shown-marker", "--timeout-ms", "300"]),
      "Timed out after 300ms waiting for text 'never-shown-marker' on tab 'two'.",
    );
    await ok(["send", "--tab", "two", "--text", "while :; do date +%N; sleep 0.05; done", "--enter"]);
    assert.equal(
      await fails(["wait-for-quiet", "--tab", "two", "--quiet-ms", "2000", "--timeout-ms", "600"]),
      "Timed out after 600ms waiting for quiet on tab 'two'.",
    );
    assert.match(await ok(["key", "ctrl+c", "--tab", "two"]), /^Sent .* two\n$/);
  });

  test("run: matched text, time-out, and the key that ends it", async () => {
    const matched = await ok(["run", "--tab", "one", "--wait-for-text", "7RUN", "echo", "$((3+4))RUN"]);
    assert.match(matched, /^Matched '7RUN' on one after \d+ms\.\nbytes sent: \d+\ndelivery: raw\n/);
    assert.ok(printed(matched, "7RUN"), matched);

    const slow = await ok(["run", "--tab", "one", "--text", "sleep 30", "--quiet-ms", "5000", "--timeout-ms", "800"]);
    assert.match(slow, /^one timed out after \d+ms\. Returning the latest captured output\.\n/);
    const stopped = JSON.parse(await ok(["key", "--tab", "one", "ctrl+c", "--json"]));
    assert.equal(stopped.tab.title, "one");
    const quiet = JSON.parse(await ok(["run", "--tab", "one", "--json", "--quiet-ms", "300", "echo done"]));
    assert.equal(quiet.completionReason, "quiet");
  });

  test("presets and preset-run", async () => {
    writeFileSync(
      join(home.base, "config.json"),
      JSON.stringify({ presets: [{ label: "Hello", command: "echo $((5*5))PRE", sendEnter: true }], sshPresets: [{ label: "box", command: "ssh box" }] }),
    );
    assert.equal(
      await ok(["presets"]),
      "KIND         ENTER   LABEL                    COMMAND\n" +
        "preset       yes     Hello                    echo $((5*5))PRE\n" +
        "sshPreset    no      box                      ssh box\n",
    );
    assert.match(await ok(["preset-run", "--label", " hello ", "--tab", "one"]), /^Ran preset 'Hello' one\n$/);
    await ok(["wait-for-text", "--tab", "one", "--text", "25PRE"]);
    assert.equal(await fails(["preset-run", "--label", "nope"]), "Preset 'nope' was not found.");
  });

  test("refusals: a missing tab, a wrong token, the environment, a stale file", async () => {
    assert.equal(await fails(["read", "--tab", "nosuch"]), "Tab 'nosuch' was not found. Try the tabs command to see available selectors.");
    assert.equal(await fails(["tabs"], { env: { HARROWMINT_CONTROL_TOKEN: "wrong" } }), "Missing or invalid control API token.");

    const info = connectionFile();
    const elsewhere = join(home.root, "elsewhere.json");
    writeFileSync(elsewhere, JSON.stringify({ baseUrl: "http://127.0.0.1:9", authToken: "bad", updatedAtMs: 1 }));
    const overridden = { HARROWMINT_CONTROL_INFO_PATH: elsewhere, HARROWMINT_CONTROL_BASE_URL: info.baseUrl, HARROWMINT_CONTROL_TOKEN: info.authToken };
    assert.match(await ok(["status"], { env: overridden }), /^baseUrl: /);
    const missing = join(home.root, "missing.json");
    assert.match(
      await fails(["status"], { env: { ...overridden, HARROWMINT_CONTROL_INFO_PATH: missing } }),
      new RegExp(`^Could not read control connection info at ${missing}\\. Start Harrowmint first\\. ENOENT`),
    );
    writeFileSync(elsewhere, "{not json");
    assert.match(await fails(["tabs"], { env: { HARROWMINT_CONTROL_INFO_PATH: elsewhere } }), /JSON/);

    const port = await new Promise((resolve) => {
      const server = createServer();
      server.listen(0, "127.0.0.1", () => {
        const { port: free } = server.address();
        server.close(() => resolve(free));
      });
    });
    const stale = join(home.root, "stale.json");
    const recorded = new Date(2026, 0, 2, 3, 4, 5).getTime();
    writeFileSync(stale, JSON.stringify({ baseUrl: `http://127.0.0.1:${port}`, authToken: "x", updatedAtMs: recorded }));
    assert.equal(
      await fails(["tabs"], { env: { HARROWMINT_CONTROL_INFO_PATH: stale } }),
      `Failed to reach Harrowmint control API at http://127.0.0.1:${port}. Connection info: ${stale}. ` +
        "Recorded at: 2026-01-02 03:04:05. The local connection file is probably stale or Harrowmint is not currently running. " +
        "Start or restart Harrowmint so it rewrites the control API listener info. " +
        `Fetch error: connect ECONNREFUSED 127.0.0.1:${port}.`,
    );
  });

  test("the file is found wherever the launcher is started from, and through a copied launcher path", async () => {
    const copy = join(home.base, "harrowmintctl copy");
    copyFileSync(launcher(), copy);
    const result = await runProgram(copy, ["tabs", "--json"], { env: helperEnv(home.home), cwd: home.root });
    assert.equal(result.code, 0, result.stderr);
    assert.equal(JSON.parse(result.stdout).tabs.length >= 2, true);
  });
});

describe("workspace commands", () => {
  test("create-tab, rename-tab and open-layout through the main window", async () => {
    const created = await ok(["create-tab", "--name", "made", "--shell", "/bin/sh"]);
    assert.match(created, /^Created tab 'made'\.\nmade \(\/bin\/sh, PTY \d+\)\n$/);
    const renamed = await ok(["rename-tab", "--tab", "made", "--name", "renamed"]);
    assert.match(renamed, /^Renamed tab to 'renamed'\.\nrenamed \(\/bin\/sh, PTY \d+\)\n$/);
    const layout = (await ok(["open-layout", "--layout", "grid", "--name", "left", "--name", "right"])).split("\n");
    assert.equal(layout[0], "Opened 2 tabs in a grid layout.");
    assert.equal(layout[1], "A  PTY    TITLE                    SHELL            STORED   TAB ID");
    assert.match(layout[2], /^\*  \d+\s+left\s/);
    assert.match(layout[3], /^   \d+\s+right\s/);
    const json = JSON.parse(await ok(["open-layout", "--json", "--layout", "vertical", "--columns", "3", "--name", "a", "--name", "b"]));
    assert.equal(json.columns, null);
    assert.equal(await fails(["create-tab", "--name", "   "]), "Tab name is required.");
  });
});
