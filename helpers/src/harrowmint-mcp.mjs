#!/usr/bin/env node
import { apiRequest, jsonText, readQuery, tabPath } from "./shared/api.mjs";
import { loadConnectionInfo } from "./shared/connection.mjs";
import { pollForQuiet, pollForText } from "./shared/polling.mjs";

// harrowmint-mcp: a Model Context Protocol server over standard input and output (JSON-RPC
// 2.0, one message per line) whose tools drive a running Harrowmint through its local
// control API. Standard output carries responses only; diagnostics go to standard error.

const PROTOCOL_VERSION = "2025-06-18";
const SERVER_INFO = { name: "harrowmint", version: "1.0.0" };
const CAPABILITIES = { tools: { listChanged: false } };

const string = { type: "string" };
const number = { type: "number" };
const boolean = { type: "boolean" };

function schema(properties = {}, required = [], extra = {}) {
  const value = { type: "object", properties, additionalProperties: false, ...extra };
  if (required.length) value.required = required;
  return value;
}

const PAYLOAD = {
  tab: string,
  text: string,
  payloadBase64: string,
  delivery: { enum: ["raw", "slow-typed"] },
  delayMs: number,
  enter: boolean,
};
const ONE_PAYLOAD = { oneOf: [{ required: ["text"] }, { required: ["payloadBase64"] }] };

const TOOLS = [
  ["help", "Help", "Show the Harrowmint MCP tool list and selector rules.", schema()],
  ["status", "Status", "Show local Harrowmint control server status.", schema()],
  ["tabs", "Tabs", "List current Harrowmint tabs and PTYs.", schema()],
  ["create_tab", "Create Tab", "Create a new terminal tab.", schema({ name: string, shell: string, cwd: string }, ["name"])],
  ["rename_tab", "Rename Tab", "Rename an existing tab selected by active/title/id.", schema({ tab: string, name: string }, ["name"])],
  [
    "open_layout",
    "Open Layout",
    "Open named tabs into a horizontal, vertical, or grid layout.",
    schema(
      {
        layout: { type: "string", enum: ["horizontal", "vertical", "grid"] },
        names: { type: "array", items: string, minItems: 2 },
        columns: number,
        shell: string,
        cwd: string,
      },
      ["layout", "names"],
    ),
  ],
  [
    "read",
    "Read Output",
    "Read recent terminal output from a tab.",
    schema({ tab: string, chars: number, lines: number, from: { type: "string", enum: ["top", "bottom"] } }),
  ],
  [
    "wait_for_text",
    "Wait For Text",
    "Poll a tab until matching text appears.",
    schema({ tab: string, text: string, chars: number, timeoutMs: number, intervalMs: number, ignoreCase: boolean }, ["text"]),
  ],
  [
    "wait_for_quiet",
    "Wait For Quiet",
    "Poll a tab until output stays unchanged for a quiet window.",
    schema({ tab: string, chars: number, quietMs: number, timeoutMs: number, intervalMs: number }),
  ],
  [
    "send",
    "Send Payload",
    "Send text to a tab, optionally pressing Enter. Prefer payloadBase64 for multiline or quote-heavy content.",
    schema(PAYLOAD, [], ONE_PAYLOAD),
  ],
  [
    "run",
    "Run Command",
    "Send command text, optionally press Enter, and wait for quiet output or matching text. Prefer payloadBase64 for multiline or quote-heavy content.",
    schema(
      { ...PAYLOAD, chars: number, quietMs: number, maxWaitMs: number, intervalMs: number, waitForText: string, ignoreCase: boolean },
      [],
      ONE_PAYLOAD,
    ),
  ],
  ["key", "Send Key", "Send a control key like ctrl+c to a tab.", schema({ tab: string, key: string }, ["key"])],
  ["presets", "List Presets", "List saved terminal presets.", schema()],
  ["preset_run", "Run Preset", "Run a saved preset into a selected tab.", schema({ label: string, tab: string }, ["label"])],
].map(([name, title, description, inputSchema]) => ({ name, title, description, inputSchema }));

const HELP_TEXT = [
  "Harrowmint MCP tools mirror the local terminal control surface.",
  "",
  "Available tools:",
  ...TOOLS.map((tool) => `- ${tool.name}`),
  "",
  "Selectors:",
  "- active: the currently focused tab",
  "- a numeric PTY id, for example 3",
  "- an internal tab id, as the tabs tool lists it",
  "- an exact tab title, compared case-insensitively",
  "",
].join("\n");

// Argument coercion: a value of the wrong type, or a blank text, counts as absent.
const text = (value) => (typeof value === "string" && value.trim() !== "" ? value : undefined);
const num = (value) => (typeof value === "number" && Number.isFinite(value) ? value : undefined);
const bool = (value) => (typeof value === "boolean" ? value : undefined);

function call(method, path, body) {
  const connection = loadConnectionInfo({
    unreadable: (infoPath, error) => `Could not read Harrowmint control connection info at ${infoPath}. ${error.message}`,
  });
  return apiRequest(connection, method, path, body, { headers: { Accept: "application/json" } });
}

// The members send and run share: exactly one payload source, delivery, delay and Enter.
function typing(args, tool, enterByDefault) {
  const given = { text: text(args.text), payloadBase64: text(args.payloadBase64) };
  const present = Object.entries(given).filter(([, value]) => value !== undefined);
  if (present.length !== 1) throw new Error(`${tool} requires exactly one payload source: text or payloadBase64.`);
  return { ...Object.fromEntries(present), delivery: text(args.delivery), delayMs: num(args.delayMs), enter: bool(args.enter) ?? enterByDefault };
}

function readTail(tab, chars) {
  return () => call("GET", tabPath(tab, "read") + readQuery({ chars, from: "bottom" }));
}

const HANDLERS = {
  status: () => call("GET", "/v1/status"),
  tabs: () => call("GET", "/v1/tabs"),
  presets: () => call("GET", "/v1/presets"),
  create_tab: (a) => call("POST", "/v1/tabs", { name: text(a.name), shell: text(a.shell), cwd: text(a.cwd) }),
  rename_tab: (a) => call("POST", tabPath(text(a.tab) ?? "active", "rename"), { name: text(a.name) }),
  open_layout: (a) =>
    call("POST", "/v1/layout/open", {
      names: Array.isArray(a.names) ? a.names.filter((n) => typeof n === "string" && n !== "") : [],
      layout: text(a.layout),
      columns: num(a.columns),
      shell: text(a.shell),
      cwd: text(a.cwd),
    }),
  read: (a) => call("GET", tabPath(text(a.tab) ?? "active", "read") + readQuery({ chars: num(a.chars), lines: num(a.lines), from: text(a.from) })),
  async wait_for_text(a) {
    const needle = text(a.text);
    if (needle === undefined) throw new Error("wait_for_text requires text.");
    const tab = text(a.tab) ?? "active";
    const found = await pollForText({
      read: readTail(tab, num(a.chars) ?? 12000),
      needle,
      ignoreCase: bool(a.ignoreCase) ?? false,
      timeoutMs: num(a.timeoutMs) ?? 15000,
      intervalMs: num(a.intervalMs) ?? 250,
      timedOut: () => `Timed out waiting for text '${needle}'.`,
    });
    return { ok: true, type: "wait-for-text", elapsedMs: found.elapsedMs, tab: found.tab, text: found.text, needle };
  },
  async wait_for_quiet(a) {
    const quietMs = num(a.quietMs) ?? 1200;
    const quiet = await pollForQuiet({
      read: readTail(text(a.tab) ?? "active", num(a.chars) ?? 12000),
      quietMs,
      timeoutMs: num(a.timeoutMs) ?? 15000,
      intervalMs: num(a.intervalMs) ?? 250,
      timedOut: () => "Timed out waiting for quiet output.",
    });
    return { ok: true, type: "wait-for-quiet", elapsedMs: quiet.elapsedMs, quietMs, tab: quiet.tab, text: quiet.text };
  },
  send: (a) => call("POST", tabPath(text(a.tab) ?? "active", "send"), typing(a, "send", false)),
  run: (a) =>
    call("POST", tabPath(text(a.tab) ?? "active", "run"), {
      ...typing(a, "run", true),
      chars: num(a.chars),
      quietMs: num(a.quietMs),
      maxWaitMs: num(a.maxWaitMs),
      intervalMs: num(a.intervalMs),
      waitForText: text(a.waitForText),
      ignoreCase: bool(a.ignoreCase) ?? false,
    }),
  key(a) {
    const key = text(a.key);
    if (key === undefined) throw new Error("key requires a key value.");
    return call("POST", tabPath(text(a.tab) ?? "active", "key"), { key });
  },
  preset_run: (a) => call("POST", "/v1/presets/run", { label: text(a.label), tab: text(a.tab) }),
};

function failure(error) {
  const message = error instanceof Error ? error.message : String(error);
  return { content: [{ type: "text", text: message }], structuredContent: { error: message }, isError: true };
}

async function callTool(name, args) {
  try {
    // The help text is plain text: MCP clients accept only objects as structured content.
    if (name === "help") return { content: [{ type: "text", text: HELP_TEXT }], isError: false };
    if (!Object.hasOwn(HANDLERS, name)) throw new Error(`Unknown tool: ${name}`);
    const value = await HANDLERS[name](args);
    const result = { content: [{ type: "text", text: jsonText(value) }], isError: false };
    if (value !== null && typeof value === "object" && !Array.isArray(value)) result.structuredContent = value;
    return result;
  } catch (error) {
    return failure(error);
  }
}

function respond(message) {
  process.stdout.write(`${JSON.stringify(message)}\n`);
}

async function handle(message) {
  if (message === null || typeof message !== "object" || Array.isArray(message)) {
    process.stderr.write("harrowmint-mcp: ignored a message that is not a JSON-RPC object\n");
    return;
  }
  const { id, method } = message;
  const answers = id !== undefined && id !== null;
  // Answers from the client: this server sends no requests, so there is nothing to match.
  if (method === undefined && ("result" in message || "error" in message)) return;
  const reply = (result) => answers && respond({ jsonrpc: "2.0", id, result });
  const error = (code, text) => answers && respond({ jsonrpc: "2.0", id, error: { code, message: text } });
  switch (method) {
    case "initialize":
      return reply({ protocolVersion: PROTOCOL_VERSION, capabilities: CAPABILITIES, serverInfo: SERVER_INFO });
    case "ping":
      return reply({});
    case "notifications/initialized":
      return undefined;
    case "tools/list":
      return reply({ tools: TOOLS });
    case "tools/call": {
      const params = message.params !== null && typeof message.params === "object" ? message.params : {};
      if (typeof params.name !== "string") return error(-32602, "tools/call requires a tool name.");
      const args = params.arguments !== null && typeof params.arguments === "object" && !Array.isArray(params.arguments) ? params.arguments : {};
      return reply(await callTool(params.name, args));
    }
    case "resources/list":
      return reply({ resources: [] });
    case "prompts/list":
      return reply({ prompts: [] });
    default:
      return error(-32601, `Method not found: ${method}`);
  }
}

function serve() {
  let buffer = "";
  process.stdin.setEncoding("utf8");
  process.stdin.on("data", (chunk) => {
    buffer += chunk;
    let end;
    while ((end = buffer.indexOf("\n")) >= 0) {
      const line = buffer.slice(0, end).trim();
      buffer = buffer.slice(end + 1);
      if (line === "") continue;
      let message;
      try {
        message = JSON.parse(line);
      } catch (error) {
        process.stderr.write(`harrowmint-mcp: invalid JSON input: ${error.message}\n`);
        continue;
      }
      // Not awaited: requests run side by side and answer in any order.
      handle(message).catch((error) => process.stderr.write(`harrowmint-mcp: ${error?.stack ?? error}\n`));
    }
  });
  process.stdin.on("end", () => process.exit(0));
  // The client closed its end: nobody is left to answer.
  process.stdout.on("error", () => process.exit(0));
}

serve();
