// The installed MCP server against the headless test host with real shells: driven by the
// official MCP TypeScript SDK client, and line by line for the framing rules.

import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { copyFileSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StdioClientTransport } from "@modelcontextprotocol/sdk/client/stdio.js";
import Ajv2020 from "ajv/dist/2020.js";

import { helperEnv, installHelpers, makeHome, startHost } from "../testing/host.mjs";

const home = makeHome();
const script = join(home.base, "control", "harrowmint-mcp.mjs");
let host;
let client;

before(async () => {
  assert.equal(installHelpers(home.home), "");
  host = await startHost(home.home, [["work", "/bin/bash"]]);
  client = new Client({ name: "harrowmint-tests", version: "0.0.0" });
  await client.connect(new StdioClientTransport({ command: process.execPath, args: [script], env: helperEnv(home.home), stderr: "inherit" }));
});

after(async () => {
  await client?.close();
  await host?.stop();
  home.remove();
});

// The server started by hand: lines in, parsed responses and stderr out.
function startRaw(env = {}) {
  const child = spawn(process.execPath, [script], { env: helperEnv(home.home, env), stdio: ["pipe", "pipe", "pipe"] });
  const responses = [];
  const waiting = [];
  let stderr = "";
  let pending = "";
  child.stdout.setEncoding("utf8");
  child.stdout.on("data", (chunk) => {
    pending += chunk;
    let end;
    while ((end = pending.indexOf("\n")) >= 0) {
      responses.push(JSON.parse(pending.slice(0, end)));
      pending = pending.slice(end + 1);
      waiting.splice(0).forEach((wake) => wake());
    }
  });
  child.stderr.setEncoding("utf8");
  child.stderr.on("data", (chunk) => (stderr += chunk));
  const exited = new Promise((resolve) => child.on("exit", (code) => resolve(code)));
  return {
    write: (line) => child.stdin.write(typeof line === "string" ? `${line}\n` : `${JSON.stringify(line)}\n`),
    async response(id) {
      for (;;) {
        const found = responses.find((r) => r.id === id);
        if (found) return found;
        await new Promise((wake) => waiting.push(wake));
      }
    },
    responses,
    stderr: () => stderr,
    end: () => {
      child.stdin.end();
      return exited;
    },
  };
}

function toolCall(id, name, args) {
  return { jsonrpc: "2.0", id, method: "tools/call", params: { name, arguments: args } };
}

function printed(text, marker) {
  return text.split("\n").some((line) => line.includes(marker) && !line.includes("echo"));
}

describe("installed script", () => {
  test("first line, mode, and replaced at the next start", () => {
    const text = readFileSync(script, "utf8");
    assert.ok(text.startsWith("#!/usr/bin/env node\n"));
    assert.equal(statSync(script).mode & 0o111, 0, "not executable: clients start it with node");
    writeFileSync(script, "edited");
    installHelpers(home.home);
    assert.equal(readFileSync(script, "utf8"), text);
  });
});

describe("through the MCP SDK client", () => {
  test("server identity and the fourteen tools, every schema valid JSON Schema 2020-12", async () => {
    assert.deepEqual(client.getServerVersion(), { name: "harrowmint", version: "1.0.0" });
    assert.deepEqual(client.getServerCapabilities(), { tools: { listChanged: false } });
    const { tools } = await client.listTools();
    assert.deepEqual(
      tools.map((t) => t.name),
      ["help", "status", "tabs", "create_tab", "rename_tab", "open_layout", "read", "wait_for_text", "wait_for_quiet", "send", "run", "key", "presets", "preset_run"],
    );
    const warnings = [];
    const ajv = new Ajv2020({ logger: { log() {}, warn: (...m) => warnings.push(m.join(" ")), error: (...m) => warnings.push(m.join(" ")) } });
    const validators = Object.fromEntries(tools.map((t) => [t.name, ajv.compile(t.inputSchema)]));
    for (const tool of tools) {
      assert.equal(tool.inputSchema.additionalProperties, false, tool.name);
      assert.ok(tool.title && tool.description, tool.name);
    }
    for (const name of ["send", "run"]) {
      const valid = validators[name];
      assert.ok(valid({ text: "ls" }) && valid({ payloadBase64: "bHM=", tab: "active" }), name);
      assert.ok(!valid({ text: "ls", payloadBase64: "bHM=" }), `${name}: both payloads`);
      assert.ok(!valid({ tab: "active" }), `${name}: no payload`);
      assert.ok(!valid({ text: "ls", bogus: 1 }), `${name}: unknown member`);
    }
    assert.ok(!validators.open_layout({ layout: "grid", names: ["one"] }));
    assert.ok(validators.open_layout({ layout: "grid", names: ["one", "two"], columns: 2 }));
    assert.ok(!validators.read({ from: "middle" }));
    assert.deepEqual(warnings, []);
  });

  test("help, status and a missing tab", async () => {
    const help = await client.callTool({ name: "help", arguments: {} });
    assert.equal(help.isError, false);
    assert.equal(help.structuredContent, undefined);
    assert.match(help.content[0].text, /^Harrowmint MCP tools mirror the local terminal control surface\.\n\nAvailable tools:\n- help\n/);
    assert.ok(help.content[0].text.endsWith("\n"));

    const status = await client.callTool({ name: "status", arguments: {} });
    assert.equal(status.isError, false);
    assert.equal(status.structuredContent.connectedTabs, 1);
    assert.equal(status.content[0].text, JSON.stringify(status.structuredContent, null, 2));

    const missing = await client.callTool({ name: "read", arguments: { tab: "nosuch" } });
    assert.equal(missing.isError, true);
    const message = "Tab 'nosuch' was not found. Try the tabs command to see available selectors.";
    assert.equal(missing.content[0].text, message);
    assert.deepEqual(missing.structuredContent, { error: message });
  });

  test("send, wait_for_text on a computed marker, run, read and key on a real shell", async () => {
    const sent = await client.callTool({ name: "send", arguments: { text: "echo $((6*7))MCP", enter: true } });
    assert.equal(sent.isError, false, sent.content[0].text);
    assert.equal(sent.structuredContent.tab.title, "work");
    const found = await client.callTool({ name: "wait_for_text", arguments: { text: "42mcp", ignoreCase: true, intervalMs: 50 } });
    assert.equal(found.isError, false, found.content[0].text);
    assert.equal(found.structuredContent.type, "wait-for-text");
    assert.equal(found.structuredContent.needle, "42mcp");
    assert.ok(printed(found.structuredContent.text, "42MCP"));

    const ran = await client.callTool({
      name: "run",
      arguments: { payloadBase64: Buffer.from("echo $((3+4))RUN").toString("base64"), waitForText: "7RUN", chars: "ignored" },
    });
    assert.equal(ran.isError, false, ran.content[0].text);
    assert.equal(ran.structuredContent.completionReason, "matched-text");
    assert.equal(ran.structuredContent.chars, 12000);

    const read = await client.callTool({ name: "read", arguments: { lines: 50 } });
    assert.ok(printed(read.structuredContent.text, "7RUN"));

    await client.callTool({ name: "send", arguments: { text: "sleep 30", enter: true } });
    const key = await client.callTool({ name: "key", arguments: { key: "ctrl+c" } });
    assert.equal(key.isError, false, key.content[0].text);
    const quiet = await client.callTool({ name: "wait_for_quiet", arguments: { quietMs: 300, intervalMs: 50 } });
    assert.equal(quiet.structuredContent.type, "wait-for-quiet");
    assert.equal(quiet.structuredContent.quietMs, 300);
  });

  test("create_tab through the main window", async () => {
    const created = await client.callTool({ name: "create_tab", arguments: { name: "made", shell: "/bin/sh" } });
    assert.equal(created.isError, false, created.content[0].text);
    assert.equal(created.structuredContent.detail, "Created tab 'made'.");
    const tabs = await client.callTool({ name: "tabs", arguments: {} });
    assert.ok(tabs.structuredContent.tabs.some((t) => t.title === "made"));
    const blank = await client.callTool({ name: "create_tab", arguments: { name: "  " } });
    assert.equal(blank.isError, true);
    assert.match(blank.content[0].text, /^Control API returned 422: /);
  });
});

describe("line by line", () => {
  test("framing, methods, refusals and the end of input", async () => {
    const raw = startRaw();
    raw.write({ jsonrpc: "2.0", id: 1, method: "initialize", params: {} });
    assert.deepEqual(await raw.response(1), {
      jsonrpc: "2.0",
      id: 1,
      result: { protocolVersion: "2025-06-18", capabilities: { tools: { listChanged: false } }, serverInfo: { name: "harrowmint", version: "1.0.0" } },
    });
    raw.write("this is { not json");
    raw.write("   ");
    raw.write({ jsonrpc: "2.0", method: "foo" });
    raw.write({ jsonrpc: "2.0", method: "notifications/initialized" });
    raw.write({ jsonrpc: "2.0", id: 7, method: "foo" });
    assert.deepEqual(await raw.response(7), { jsonrpc: "2.0", id: 7, error: { code: -32601, message: "Method not found: foo" } });
    raw.write({ jsonrpc: "2.0", id: 8, method: "tools/call", params: { name: 5 } });
    assert.deepEqual((await raw.response(8)).error, { code: -32602, message: "tools/call requires a tool name." });
    raw.write({ jsonrpc: "2.0", id: "p", method: "ping" });
    assert.deepEqual((await raw.response("p")).result, {});
    raw.write({ jsonrpc: "2.0", id: 9, method: "resources/list" });
    assert.deepEqual((await raw.response(9)).result, { resources: [] });

    const refusals = [
      [toolCall(10, "send", { text: "a", payloadBase64: "YQ==" }), "send requires exactly one payload source: text or payloadBase64."],
      [toolCall(11, "send", { text: "   " }), "send requires exactly one payload source: text or payloadBase64."],
      [toolCall(12, "run", {}), "run requires exactly one payload source: text or payloadBase64."],
      [toolCall(13, "key", { key: 3 }), "key requires a key value."],
      [toolCall(14, "wait_for_text", {}), "wait_for_text requires text."],
      [toolCall(15, "launch", {}), "Unknown tool: launch"],
      [toolCall(16, "wait_for_text", { tab: "work", text: "never-printed-marker", timeoutMs: 200, intervalMs: 50 }), "Timed out waiting for text 'never-printed-marker'."],
    ];
    for (const [request] of refusals) raw.write(request);
    for (const [request, message] of refusals) {
      const { result } = await raw.response(request.id);
      assert.deepEqual(result, { content: [{ type: "text", text: message }], structuredContent: { error: message }, isError: true });
    }
    assert.equal(await raw.end(), 0);
    assert.equal(raw.responses.length, 5 + refusals.length, "no response to notifications or bad lines");
    const diagnostics = raw.stderr().split("\n").filter(Boolean);
    assert.equal(diagnostics.length, 1);
    assert.match(diagnostics[0], /^harrowmint-mcp: invalid JSON input: /);
  });

  test("the connection file is read on every request; a stopped app is a tool error", async () => {
    const later = join(home.root, "later.json");
    const raw = startRaw({ HARROWMINT_CONTROL_INFO_PATH: later });
    raw.write(toolCall(1, "status", {}));
    const first = (await raw.response(1)).result;
    assert.equal(first.isError, true);
    assert.match(first.content[0].text, new RegExp(`^Could not read Harrowmint control connection info at ${later}\\. ENOENT`));
    copyFileSync(join(home.base, "control-api.json"), later);
    raw.write(toolCall(2, "status", {}));
    assert.equal((await raw.response(2)).result.isError, false);

    const port = await new Promise((resolve) => {
      const server = createServer().listen(0, "127.0.0.1", () => {
        const free = server.address().port;
        server.close(() => resolve(free));
      });
    });
    writeFileSync(later, JSON.stringify({ baseUrl: `http://127.0.0.1:${port}`, authToken: "x", updatedAtMs: 1 }));
    raw.write(toolCall(3, "tabs", {}));
    const stopped = (await raw.response(3)).result;
    assert.equal(stopped.isError, true);
    assert.equal(stopped.content[0].text, `connect ECONNREFUSED 127.0.0.1:${port}`);
    assert.equal(await raw.end(), 0);
  });
});
