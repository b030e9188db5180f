import { readFileSync, realpathSync } from "node:fs";
import { fileURLToPath } from "node:url";

import { apiRequest, jsonText, readQuery, tabPath } from "./shared/api.mjs";
import { defaultControlInfoPath, loadConnectionInfo } from "./shared/connection.mjs";
import { pollForQuiet, pollForText } from "./shared/polling.mjs";

// harrowmintctl: drives a running Harrowmint from shells and scripts through its local
// control API. Run directly it executes its command line; imported it only exports its parts.

export { defaultControlInfoPath };

export const HELP_TEXT = `harrowmintctl - local control CLI for a running Harrowmint app

Usage:
  harrowmintctl status [--json]
  harrowmintctl tabs [--json]
  harrowmintctl create-tab --name NAME [--shell SHELL] [--cwd DIR] [--json]
  harrowmintctl rename-tab --name NAME [--tab SELECTOR] [--json]
  harrowmintctl open-layout --layout horizontal|vertical|grid --name NAME --name NAME [--name NAME]... [--columns N] [--shell SHELL] [--cwd DIR] [--json]
  harrowmintctl read [--tab SELECTOR] [--chars N | --lines N] [--from bottom|top] [--json]
  harrowmintctl wait-for-text --text TEXT [--tab SELECTOR] [--chars N] [--timeout-ms N] [--interval-ms N] [--ignore-case] [--json]
  harrowmintctl wait-for-quiet [--tab SELECTOR] [--chars N] [--quiet-ms N] [--timeout-ms N] [--interval-ms N] [--json]
  harrowmintctl send [--tab SELECTOR] [--delivery raw|slow-typed] [--delay-ms N] [--enter] (TEXT... | --text TEXT | --base64 DATA | --file PATH | --stdin) [--json]
  harrowmintctl run [--tab SELECTOR] [--delivery raw|slow-typed] [--delay-ms N] [--no-enter] [--chars N] [--quiet-ms N] [--timeout-ms N] [--interval-ms N] [--wait-for-text TEXT] [--ignore-case] (TEXT... | --text TEXT | --base64 DATA | --file PATH | --stdin) [--json]
  harrowmintctl key KEY [--tab SELECTOR] [--json]
  harrowmintctl presets [--json]
  harrowmintctl preset-run --label LABEL [--tab SELECTOR] [--json]

Selectors:
  active      the currently focused tab (the default wherever --tab is accepted)
  3           a numeric PTY id
  TAB_ID      an internal tab id (see the tabs command)
  TITLE       an exact tab title, compared case-insensitively

Examples:
  harrowmintctl status
  harrowmintctl tabs --json
  harrowmintctl create-tab --name logs --cwd /tmp
  harrowmintctl rename-tab --tab active --name build
  harrowmintctl open-layout --layout grid --columns 2 --name api --name web --name db --name logs
  harrowmintctl read --tab active --lines 120
  harrowmintctl read --tab 3 --chars 2000 --from top
  harrowmintctl wait-for-text --tab active --text "Listening on" --timeout-ms 30000
  harrowmintctl wait-for-quiet --tab active --quiet-ms 1500
  harrowmintctl send --tab active docker ps --enter
  harrowmintctl send --tab active --text "docker ps" --enter
  harrowmintctl send --tab active --base64 ZWNobyBoZWxsbw== --enter
  harrowmintctl send --tab active --file ./snippet.sh --delivery slow-typed --delay-ms 20
  printf 'echo one\\necho two\\n' | harrowmintctl send --tab active --stdin
  harrowmintctl run --tab active --text "git status"
  harrowmintctl run --tab build --wait-for-text "BUILD SUCCESSFUL" --timeout-ms 120000 make all
  harrowmintctl key ctrl+c --tab active
  harrowmintctl preset-run --label Deploy --tab active
`;

const NUMBER_OPTIONS = ["--columns", "--chars", "--lines", "--timeout-ms", "--interval-ms", "--quiet-ms", "--delay-ms"];
const LAYOUTS = ["horizontal", "vertical", "grid"];
const DELIVERIES = ["raw", "slow-typed"];

// The remaining arguments of one command line, taken option by option.
class Arguments {
  constructor(tokens) {
    this.tokens = tokens;
  }

  flag(name) {
    const at = this.tokens.indexOf(name);
    if (at < 0) return false;
    this.tokens.splice(at, 1);
    return true;
  }

  option(name) {
    const at = this.tokens.indexOf(name);
    if (at < 0) return undefined;
    const value = this.tokens[at + 1];
    if (value === undefined || value === "" || value.startsWith("--")) throw new Error(`${name} requires a value.`);
    this.tokens.splice(at, 2);
    if (!NUMBER_OPTIONS.includes(name)) return value;
    const number = Number(value);
    if (!Number.isFinite(number) || number <= 0) throw new Error(`${name} must be a positive number.`);
    return number;
  }

  repeated(name) {
    const values = [];
    while (this.tokens.includes(name)) values.push(this.option(name));
    return values;
  }

  noLeftovers() {
    if (this.tokens.length) throw new Error(`Unexpected argument '${this.tokens[0]}'.`);
  }

  // send and run: leftovers are positional text unless one of them looks like an option.
  positional() {
    const option = this.tokens.find((token) => token.startsWith("--"));
    if (option !== undefined) throw new Error(`Unexpected argument '${option}'.`);
    return this.tokens.length ? this.tokens.join(" ") : undefined;
  }
}

function payloadOptions(args, command) {
  const options = {
    tab: args.option("--tab") ?? "active",
    delivery: args.option("--delivery"),
    delayMs: args.option("--delay-ms"),
    text: args.option("--text"),
    base64: args.option("--base64"),
    file: args.option("--file"),
    stdin: args.flag("--stdin"),
  };
  if (command === "send") {
    options.enter = args.flag("--enter");
  } else {
    options.enter = !args.flag("--no-enter");
    options.chars = args.option("--chars");
    options.quietMs = args.option("--quiet-ms");
    options.timeoutMs = args.option("--timeout-ms");
    options.intervalMs = args.option("--interval-ms");
    options.waitForText = args.option("--wait-for-text");
    options.ignoreCase = args.flag("--ignore-case");
  }
  if (options.delivery !== undefined && !DELIVERIES.includes(options.delivery)) {
    throw new Error(`--delivery must be one of: ${DELIVERIES.join(", ")}.`);
  }
  options.positional = args.positional();
  const sources = [options.positional, options.text, options.base64, options.file].filter((s) => s !== undefined);
  if (sources.length + (options.stdin ? 1 : 0) !== 1) {
    throw new Error(
      `${command} requires exactly one payload source: positional text, --text, --base64, --file, or --stdin.`,
    );
  }
  return options;
}

function commandOptions(command, args) {
  switch (command) {
    case "status":
    case "tabs":
    case "presets":
      return {};
    case "create-tab": {
      const options = { name: args.option("--name"), shell: args.option("--shell"), cwd: args.option("--cwd") };
      if (options.name === undefined) throw new Error("create-tab requires --name.");
      args.noLeftovers();
      return options;
    }
    case "rename-tab": {
      const options = { name: args.option("--name"), tab: args.option("--tab") ?? "active" };
      if (options.name === undefined) throw new Error("rename-tab requires --name.");
      args.noLeftovers();
      return options;
    }
    case "open-layout": {
      const options = {
        layout: args.option("--layout"),
        names: args.repeated("--name"),
        columns: args.option("--columns"),
        shell: args.option("--shell"),
        cwd: args.option("--cwd"),
      };
      if (options.layout === undefined) throw new Error("open-layout requires --layout.");
      if (!LAYOUTS.includes(options.layout)) throw new Error(`--layout must be one of: ${LAYOUTS.join(", ")}.`);
      if (options.names.length < 2) throw new Error("open-layout requires at least two --name values.");
      args.noLeftovers();
      return options;
    }
    case "read": {
      const options = {
        tab: args.option("--tab") ?? "active",
        chars: args.option("--chars"),
        lines: args.option("--lines"),
        from: args.option("--from") ?? "bottom",
      };
      args.noLeftovers();
      return options;
    }
    case "wait-for-text": {
      const options = {
        text: args.option("--text"),
        tab: args.option("--tab") ?? "active",
        chars: args.option("--chars"),
        timeoutMs: args.option("--timeout-ms") ?? 15000,
        intervalMs: args.option("--interval-ms") ?? 250,
        ignoreCase: args.flag("--ignore-case"),
      };
      if (options.text === undefined) throw new Error("wait-for-text requires --text.");
      args.noLeftovers();
      return options;
    }
    case "wait-for-quiet": {
      const options = {
        tab: args.option("--tab") ?? "active",
        chars: args.option("--chars") ?? 12000,
        quietMs: args.option("--quiet-ms") ?? 1200,
        timeoutMs: args.option("--timeout-ms") ?? 15000,
        intervalMs: args.option("--interval-ms") ?? 250,
      };
      args.noLeftovers();
      return options;
    }
    case "send":
    case "run":
      return payloadOptions(args, command);
    case "key": {
      const tab = args.option("--tab") ?? "active";
      const key = args.tokens.shift();
      if (key === undefined) throw new Error("key requires a key name like ctrl+c.");
      args.noLeftovers();
      return { tab, key };
    }
    case "preset-run": {
      const options = { label: args.option("--label"), tab: args.option("--tab") ?? "active" };
      if (options.label === undefined) throw new Error("preset-run requires --label.");
      args.noLeftovers();
      return options;
    }
    default:
      throw new Error(`Unknown command '${command}'. Use --help to see available commands.`);
  }
}

// Reads a command line (the arguments after the program) into {command, json, options};
// command "help" for help. Throws an Error with the message for the user.
export function parseArgs(argv) {
  const tokens = [...argv];
  const jsonAt = tokens.indexOf("--json");
  const json = jsonAt >= 0;
  if (json) tokens.splice(jsonAt, 1);
  const command = tokens.shift();
  if (command === undefined || command === "help" || command === "--help" || command === "-h") {
    return { command: "help", json, options: {} };
  }
  const args = new Arguments(tokens);
  return { command, json, options: commandOptions(command, args) };
}

function recordedAt(updatedAtMs) {
  if (typeof updatedAtMs !== "number" || !Number.isFinite(updatedAtMs)) return undefined;
  const date = new Date(updatedAtMs);
  if (Number.isNaN(date.getTime())) return undefined;
  const two = (n) => String(n).padStart(2, "0");
  return (
    `${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())} ` +
    `${two(date.getHours())}:${two(date.getMinutes())}:${two(date.getSeconds())}`
  );
}

function staleConnectionError(connection, failure) {
  const pieces = [
    `Failed to reach Harrowmint control API at ${connection.baseUrl}.`,
    `Connection info: ${connection.infoPath}.`,
  ];
  const recorded = recordedAt(connection.updatedAtMs);
  if (recorded !== undefined) pieces.push(`Recorded at: ${recorded}.`);
  pieces.push(
    "The local connection file is probably stale or Harrowmint is not currently running. " +
      "Start or restart Harrowmint so it rewrites the control API listener info.",
  );
  if (failure.message) pieces.push(`Fetch error: ${failure.message}.`);
  return new Error(pieces.join(" "));
}

function loadConnection(env) {
  return loadConnectionInfo({
    env,
    unreadable: (path, error) => `Could not read control connection info at ${path}. Start Harrowmint first. ${error.message}`,
  });
}

function call(connection, method, path, body) {
  return apiRequest(connection, method, path, body, {
    onConnectionFailure: (failure) => staleConnectionError(connection, failure),
  });
}

async function readStdin(stdin) {
  const chunks = [];
  for await (const chunk of stdin) chunks.push(typeof chunk === "string" ? Buffer.from(chunk) : chunk);
  return Buffer.concat(chunks).toString("utf8");
}

async function payloadBody(options, stdin) {
  if (options.base64 !== undefined) return { payloadBase64: options.base64 };
  if (options.file !== undefined) return { text: readFileSync(options.file, "utf8") };
  if (options.stdin) return { text: await readStdin(stdin) };
  return { text: options.text ?? options.positional };
}

function codePoints(text) {
  return [...String(text)].length;
}

function pad(value, width) {
  const text = String(value);
  return text + " ".repeat(Math.max(0, width - codePoints(text)));
}

function table(columns, rows) {
  const line = (cells) => cells.map((cell, i) => (i === columns.length - 1 ? String(cell) : pad(cell, columns[i][1]))).join(" ");
  const lines = [line(columns.map(([name]) => name))];
  if (rows.length === 0) lines.push("");
  for (const row of rows) lines.push(line(row));
  return lines.map((l) => `${l}\n`).join("");
}

function tabsTable(tabs) {
  const columns = [["A", 2], ["PTY", 6], ["TITLE", 24], ["SHELL", 16], ["STORED", 8], ["TAB ID", 0]];
  const rows = (Array.isArray(tabs) ? tabs : []).map((tab) => [
    tab.isActive ? "*" : "",
    tab.ptyId,
    tab.title,
    tab.shell ? tab.shell : "default",
    tab.storedOutputChars,
    tab.tabId ? tab.tabId : "-",
  ]);
  return table(columns, rows);
}

function presetsTable(presets) {
  const columns = [["KIND", 12], ["ENTER", 7], ["LABEL", 24], ["COMMAND", 0]];
  const rows = (Array.isArray(presets) ? presets : []).map((p) => [p.kind, p.sendEnter ? "yes" : "no", p.label, p.command]);
  return table(columns, rows);
}

function withText(lines, text) {
  let out = lines.map((l) => `${l}\n`).join("");
  if (typeof text === "string" && text !== "") out += text.endsWith("\n") ? text : `${text}\n`;
  return out;
}

function deliveryLines(answer) {
  const lines = [];
  if (typeof answer.bytesSent === "number") lines.push(`bytes sent: ${answer.bytesSent}`);
  if (answer.delivery) lines.push(`delivery: ${answer.delivery}`);
  return lines;
}

function title(answer) {
  return answer?.tab?.title;
}

function formatAnswer(command, answer) {
  switch (command) {
    case "status":
      return withText([`baseUrl: ${answer.baseUrl}`, `infoPath: ${answer.infoPath}`, `connectedTabs: ${answer.connectedTabs}`]);
    case "tabs":
      return tabsTable(answer.tabs);
    case "presets":
      return presetsTable(answer.presets);
    case "create-tab":
    case "rename-tab": {
      const lines = [answer.detail, ...deliveryLines(answer)];
      if (answer.tab) lines.push(`${answer.tab.title} (${answer.tab.shell ? answer.tab.shell : "default"}, PTY ${answer.tab.ptyId})`);
      return withText(lines);
    }
    case "open-layout":
      return withText([answer.detail]) + tabsTable(answer.tabs);
    case "send":
    case "key":
    case "preset-run":
      return withText([`${answer.detail} ${title(answer)}`]);
    case "run": {
      let first;
      if (answer.timedOut || answer.completionReason === "timeout") {
        first = `${title(answer)} timed out after ${answer.elapsedMs}ms. Returning the latest captured output.`;
      } else if (answer.completionReason === "matched-text" && answer.matchedText !== undefined && answer.matchedText !== null) {
        first = `Matched '${answer.matchedText}' on ${title(answer)} after ${answer.elapsedMs}ms.`;
      } else {
        first = `${title(answer)} stayed quiet after ${answer.elapsedMs}ms total.`;
      }
      return withText([first, ...deliveryLines(answer)], answer.text);
    }
    case "read":
      return withText([], answer.text);
    case "wait-for-text":
      return withText([`Matched '${answer.needle}' on ${title(answer)} after ${answer.elapsedMs}ms.`], answer.text);
    case "wait-for-quiet":
      return withText([`${title(answer)} stayed quiet for ${answer.quietMs}ms after ${answer.elapsedMs}ms total.`], answer.text);
    default:
      return "";
  }
}

async function perform(command, options, connection, stdin) {
  switch (command) {
    case "status":
      return call(connection, "GET", "/v1/status");
    case "tabs":
      return call(connection, "GET", "/v1/tabs");
    case "presets":
      return call(connection, "GET", "/v1/presets");
    case "create-tab":
      return call(connection, "POST", "/v1/tabs", { name: options.name, shell: options.shell, cwd: options.cwd });
    case "rename-tab":
      return call(connection, "POST", tabPath(options.tab, "rename"), { name: options.name });
    case "open-layout": {
      const { names, layout, columns, shell, cwd } = options;
      return call(connection, "POST", "/v1/layout/open", { names, layout, columns, shell, cwd });
    }
    case "read": {
      const query = readQuery({ chars: options.chars, lines: options.lines, from: options.from });
      return call(connection, "GET", tabPath(options.tab, "read") + query);
    }
    case "wait-for-text": {
      const { text: needle, tab, ignoreCase, timeoutMs } = options;
      const found = await pollForText({
        read: () => call(connection, "GET", tabPath(tab, "read") + readQuery({ chars: options.chars, from: "bottom" })),
        needle,
        ignoreCase,
        timeoutMs,
        intervalMs: options.intervalMs,
        timedOut: () => `Timed out after ${timeoutMs}ms waiting for text '${needle}' on tab '${tab}'.`,
      });
      return { ok: true, type: "wait-for-text", needle, ignoreCase, elapsedMs: found.elapsedMs, tab: found.tab, text: found.text };
    }
    case "wait-for-quiet": {
      const { tab, quietMs, timeoutMs } = options;
      const quiet = await pollForQuiet({
        read: () => call(connection, "GET", tabPath(tab, "read") + readQuery({ chars: options.chars, from: "bottom" })),
        quietMs,
        timeoutMs,
        intervalMs: options.intervalMs,
        timedOut: () => `Timed out after ${timeoutMs}ms waiting for quiet on tab '${tab}'.`,
      });
      return { ok: true, type: "wait-for-quiet", elapsedMs: quiet.elapsedMs, quietMs, tab: quiet.tab, text: quiet.text };
    }
    case "send": {
      const body = { ...(await payloadBody(options, stdin)), delivery: options.delivery, delayMs: options.delayMs, enter: options.enter };
      return call(connection, "POST", tabPath(options.tab, "send"), body);
    }
    case "run": {
      const body = {
        ...(await payloadBody(options, stdin)),
        delivery: options.delivery,
        delayMs: options.delayMs,
        enter: options.enter,
        chars: options.chars,
        quietMs: options.quietMs,
        maxWaitMs: options.timeoutMs,
        intervalMs: options.intervalMs,
        waitForText: options.waitForText,
        ignoreCase: options.ignoreCase,
      };
      return call(connection, "POST", tabPath(options.tab, "run"), body);
    }
    case "key":
      return call(connection, "POST", tabPath(options.tab, "key"), { key: options.key });
    case "preset-run":
      return call(connection, "POST", "/v1/presets/run", { label: options.label, tab: options.tab });
    default:
      throw new Error(`Unknown command '${command}'. Use --help to see available commands.`);
  }
}

// Runs one command line. Answers the exit status; output and the failure's message go to
// `stdout` and `stderr` (nothing reaches stdout when the command fails).
export async function run(argv, { env = process.env, stdin = process.stdin, stdout = process.stdout, stderr = process.stderr } = {}) {
  try {
    const { command, json, options } = parseArgs(argv);
    if (command === "help") {
      stdout.write(HELP_TEXT);
      return 0;
    }
    const connection = loadConnection(env);
    const answer = await perform(command, options, connection, stdin);
    stdout.write(json ? `${jsonText(answer)}\n` : formatAnswer(command, answer));
    return 0;
  } catch (error) {
    stderr.write(`${error instanceof Error ? error.message : String(error)}\n`);
    return 1;
  }
}

function runDirectly() {
  try {
    return realpathSync(process.argv[1] ?? "") === fileURLToPath(import.meta.url);
  } catch {
    return false;
  }
}

if (runDirectly()) {
  // A reader that went away (`harrowmintctl tabs | head -1`) ends the output, not the tool.
  process.stdout.on("error", (error) => {
    if (error.code !== "EPIPE") throw error;
  });
  process.exitCode = await run(process.argv.slice(2));
}
