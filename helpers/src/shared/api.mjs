// One call of the control API: JSON in, JSON out, the bearer token on every request.

import { request as httpRequest } from "node:http";
import { request as httpsRequest } from "node:https";

// Thrown when no answer could be had at all (nothing listens, refused, bad address).
export class ConnectionFailure extends Error {}

function send(connection, method, path, body, headers) {
  return new Promise((resolve, reject) => {
    let url;
    try {
      url = new URL(`${connection.baseUrl}${path}`);
    } catch (error) {
      reject(new ConnectionFailure(error.message));
      return;
    }
    const request = url.protocol === "https:" ? httpsRequest : httpRequest;
    const payload = body === undefined ? undefined : Buffer.from(JSON.stringify(body), "utf8");
    const allHeaders = {
      Authorization: `Bearer ${connection.authToken ?? ""}`,
      "Content-Type": "application/json",
      ...headers,
    };
    if (payload) allHeaders["Content-Length"] = String(payload.length);
    let answered = false;
    const call = request(url, { method, headers: allHeaders, agent: false }, (response) => {
      answered = true;
      const chunks = [];
      response.on("data", (chunk) => chunks.push(chunk));
      response.on("error", (error) => reject(new Error(`Control API answer was cut off: ${error.message}`)));
      response.on("aborted", () => reject(new Error("Control API answer was cut off.")));
      response.on("end", () =>
        resolve({ status: response.statusCode ?? 0, text: Buffer.concat(chunks).toString("utf8") }),
      );
    });
    call.on("error", (error) => {
      if (answered) return;
      reject(new ConnectionFailure(error.message || String(error.code ?? "")));
    });
    call.end(payload);
  });
}

function firstLine(text) {
  const line = text.trim().split("\n", 1)[0];
  return line.length > 300 ? `${line.slice(0, 300)}...` : line;
}

// Sends the request and answers the parsed JSON body (null for an empty one). A status
// outside 200-299 fails with the body's `error`, or "Control API returned {status}.".
// A connection failure is thrown as ConnectionFailure, unless `onConnectionFailure`
// turns it into the caller's own error.
export async function apiRequest(connection, method, path, body, { headers = {}, onConnectionFailure } = {}) {
  let answer;
  try {
    answer = await send(connection, method, path, body, headers);
  } catch (error) {
    if (error instanceof ConnectionFailure && onConnectionFailure) throw onConnectionFailure(error);
    throw error;
  }
  const ok = answer.status >= 200 && answer.status <= 299;
  let value = null;
  if (answer.text !== "") {
    try {
      value = JSON.parse(answer.text);
    } catch {
      // The server's plain-text refusals (unreadable body or query) are shown as they are.
      if (!ok) throw new Error(`Control API returned ${answer.status}: ${firstLine(answer.text)}`);
      throw new Error(`Control API returned ${answer.status} with a body that is not JSON: ${firstLine(answer.text)}`);
    }
  }
  if (!ok) {
    const message = value !== null && typeof value === "object" ? value.error : undefined;
    throw new Error(typeof message === "string" && message !== "" ? message : `Control API returned ${answer.status}.`);
  }
  return value;
}

// A value as the helpers print it: JSON indented by two spaces.
export function jsonText(value) {
  return JSON.stringify(value, null, 2);
}

// The path of a tab route: the selector as one percent-encoded segment.
export function tabPath(selector, action) {
  return `/v1/tabs/${encodeURIComponent(selector)}/${action}`;
}

// The read route's query from the members that are given, in this order.
export function readQuery(members) {
  const parts = [];
  for (const [key, value] of Object.entries(members)) {
    if (value === undefined) continue;
    parts.push(`${key}=${encodeURIComponent(String(value))}`);
  }
  return parts.length ? `?${parts.join("&")}` : "";
}
