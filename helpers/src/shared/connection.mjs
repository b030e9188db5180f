// Where the running app listens and with which token: the connection file it writes at
// start (~/.harrowmint/control-api.json), with environment overrides.

import { readFileSync } from "node:fs";
import { homedir } from "node:os";
import { join } from "node:path";

export function defaultControlInfoPath() {
  return join(homedir(), ".harrowmint", "control-api.json");
}

function setting(env, name) {
  const value = env[name];
  return typeof value === "string" && value !== "" ? value : undefined;
}

// Reads and parses the connection file (always, even when both overrides are set) and
// applies HARROWMINT_CONTROL_BASE_URL and HARROWMINT_CONTROL_TOKEN. `unreadable(path,
// error)` gives the message for a file that cannot be read; a file that is not JSON fails
// with the JSON parser's message.
export function loadConnectionInfo({ env = process.env, unreadable }) {
  const infoPath = setting(env, "HARROWMINT_CONTROL_INFO_PATH") ?? defaultControlInfoPath();
  let text;
  try {
    text = readFileSync(infoPath, "utf8");
  } catch (error) {
    throw new Error(unreadable(infoPath, error));
  }
  const file = JSON.parse(text);
  const recorded = file !== null && typeof file === "object" ? file : {};
  return {
    infoPath,
    baseUrl: setting(env, "HARROWMINT_CONTROL_BASE_URL") ?? recorded.baseUrl,
    authToken: setting(env, "HARROWMINT_CONTROL_TOKEN") ?? recorded.authToken,
    updatedAtMs: recorded.updatedAtMs,
  };
}
