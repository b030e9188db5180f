// A small OpenAI-compatible stand-in for tests, on 127.0.0.1 over plain HTTP and HTTPS.
// It answers each path by a plan the test sets, and records every request it gets.
//
// Start: node standin.mjs [--names host1,host2]
//   prints one line {"http":port,"https":port,"raw":port,"ca":"/tmp/.../ca.pem"} once all listen;
//   "raw" is a bare HTTP/1.1 listener that records each request's head byte for byte (rawHead).
// Control: one JSON object per line on stdin, each answered by one line on stdout
// with the same "id":
//   {"op":"plan","path":"/v1/chat/completions","plan":{...}}
//   {"op":"requests"}                       -> {"requests":[...]}
//   {"op":"await","path":"/p","count":1,"timeoutMs":5000} -> answered when seen
//   {"op":"release","gate":"g"}             opens a gate that a chunk waits for
//   {"op":"reset"}
// A plan: status, headers ([[name,value],...]), body (text), base64 (body bytes in base64),
// delayMs (before the head), chunks ([{data|base64, delayMs, gate, repeat, everyMs}]; `repeat` writes the
// chunk that many times, as fast as the client reads, or `everyMs` apart), stallMs (after the head,
// before the body), holdOpen (never end the response), destroyAfterChunks (cut the connection
// after the chunks), location (a Location header).
// A path may instead have a list of plans: {"op":"plan","path":"/p","replies":[plan, plan]}: each
// request takes the next one, and the last one answers every request after it.
// A plan with `fill` (a regular expression, flags in `fillFlags`) is filled from the request: the
// expression runs on the request body (as text) and "{{n}}" in body and chunk data becomes group n of
// its first match, escaped as inside a JSON string (without quotes); no match leaves "" in its place.
// Stdin closing ends the process.

import http from 'node:http';
import net from 'node:net';
import https from 'node:https';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import readline from 'node:readline';

const args = process.argv.slice(2);
let names = ['localhost'];
for (let i = 0; i < args.length; i++) {
  if (args[i] === '--names') names = names.concat(args[++i].split(',').filter(Boolean));
}

const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'hm-ai-standin-'));
function openssl(...a) {
  execFileSync('openssl', a, { cwd: dir, stdio: ['ignore', 'ignore', 'pipe'] });
}
// A throw-away CA and a server certificate for the given names and 127.0.0.1.
openssl('req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes', '-keyout', 'ca.key', '-out', 'ca.pem', '-days', '2',
  '-subj', '/CN=Harrowmint test CA', '-addext', 'basicConstraints=critical,CA:TRUE',
  '-addext', 'keyUsage=critical,keyCertSign,cRLSign');
openssl('req', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes', '-keyout', 'server.key', '-out', 'server.csr',
  '-subj', '/CN=localhost');
const san = names.map((n) => `DNS:${n}`).concat(['IP:127.0.0.1']).join(',');
fs.writeFileSync(path.join(dir, 'ext.cnf'),
  `subjectAltName=${san}\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n`);
openssl('x509', '-req', '-in', 'server.csr', '-CA', 'ca.pem', '-CAkey', 'ca.key', '-CAcreateserial',
  '-out', 'server.pem', '-days', '2', '-extfile', 'ext.cnf');

const plans = new Map();
let requests = [];
const gates = new Map(); // name -> { open, waiters }
const awaiters = [];

function gate(name) {
  if (!gates.has(name)) gates.set(name, { open: false, waiters: [] });
  return gates.get(name);
}
function waitGate(name) {
  const g = gate(name);
  if (g.open) return Promise.resolve();
  return new Promise((resolve) => g.waiters.push(resolve));
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
function bytesOf(item) {
  if (item.base64 !== undefined) return Buffer.from(item.base64, 'base64');
  return Buffer.from(item.data ?? item.body ?? '', 'utf8');
}

function checkAwaiters() {
  for (let i = awaiters.length - 1; i >= 0; i--) {
    const a = awaiters[i];
    const n = requests.filter((r) => r.path === a.path).length;
    if (n >= a.count) {
      clearTimeout(a.timer);
      awaiters.splice(i, 1);
      a.done(true);
    }
  }
}

// The plan of the next request to a path: a single plan, or the next of a reply list.
function nextPlan(pathname) {
  const entry = plans.get(pathname);
  if (!entry || !entry.replies) return entry;
  const plan = entry.replies[Math.min(entry.next, entry.replies.length - 1)];
  entry.next += 1;
  return plan;
}

function fillPlan(plan, body) {
  if (!plan || plan.fill === undefined) return plan;
  const match = new RegExp(plan.fill, plan.fillFlags ?? '').exec(body);
  const fill = (text) => text.replace(/\{\{(\d+)\}\}/g, (_, n) => JSON.stringify(match?.[Number(n)] ?? '').slice(1, -1));
  const filled = { ...plan };
  if (typeof plan.body === 'string') filled.body = fill(plan.body);
  if (plan.chunks) filled.chunks = plan.chunks.map((c) => (typeof c.data === 'string' ? { ...c, data: fill(c.data) } : c));
  return filled;
}

async function handle(req, res, tls) {
  const chunks = [];
  for await (const c of req) chunks.push(c);
  const url = new URL(req.url, 'http://x');
  const record = {
    method: req.method,
    url: req.url,
    path: url.pathname,
    tls,
    host: req.headers.host ?? null,
    rawHeaders: [],
    body: Buffer.concat(chunks).toString('utf8'),
    startedAtMs: Date.now(),
    closedAtMs: null,
    completed: false,
  };
  for (let i = 0; i < req.rawHeaders.length; i += 2) record.rawHeaders.push([req.rawHeaders[i], req.rawHeaders[i + 1]]);
  requests.push(record);
  res.on('close', () => {
    record.closedAtMs = Date.now();
    record.completed = res.writableFinished;
  });
  checkAwaiters();

  const plan = fillPlan(nextPlan(url.pathname), record.body) ?? {
    status: 404,
    headers: [['Content-Type', 'application/json']],
    body: JSON.stringify({ error: { message: `no plan for ${url.pathname}` } }),
  };
  if (plan.delayMs) await sleep(plan.delayMs);
  if (res.destroyed) return;
  const h = plan.headers ?? [];
  const headers = Array.isArray(h) ? [...h] : Object.entries(h);
  if (plan.location) headers.push(['Location', plan.location]);
  res.writeHead(plan.status ?? 200, headers.flat().length ? Object.fromEntries(headers) : undefined);
  if (plan.stallMs) {
    res.flushHeaders();
    await sleep(plan.stallMs);
  }
  if (plan.chunks) {
    res.flushHeaders();
    for (const c of plan.chunks) {
      if (c.gate) await waitGate(c.gate);
      if (c.delayMs) await sleep(c.delayMs);
      const bytes = bytesOf(c);
      for (let k = 0; k < (c.repeat ?? 1); k++) {
        if (k > 0 && c.everyMs) await sleep(c.everyMs);
        if (res.destroyed) return;
        if (!res.write(bytes)) {
          await new Promise((r) => {
            const go = () => { res.off('drain', go); res.off('close', go); r(); };
            res.once('drain', go);
            res.once('close', go);
          });
        }
      }
    }
    if (plan.destroyAfterChunks) {
      setTimeout(() => res.socket?.destroy(), 50);
      return;
    }
  } else if (plan.body !== undefined || plan.base64 !== undefined) {
    if (plan.holdOpen || plan.destroyAfterChunks) res.write(bytesOf(plan));
    else {
      res.end(bytesOf(plan));
      return;
    }
    if (plan.destroyAfterChunks) {
      setTimeout(() => res.socket?.destroy(), 50);
      return;
    }
  }
  if (plan.holdOpen) return; // ends when the client goes away
  res.end();
}

function serve(server, tls) {
  server.on('request', (req, res) => {
    handle(req, res, tls).catch((e) => {
      try { res.destroy(e); } catch { /* gone */ }
    });
  });
  // A long stream must not be cut by the server's own timers.
  server.requestTimeout = 0;
  server.headersTimeout = 0;
  server.keepAliveTimeout = 100;
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server.address().port)));
}

const plain = http.createServer();
const secure = https.createServer({
  key: fs.readFileSync(path.join(dir, 'server.key')),
  cert: fs.readFileSync(path.join(dir, 'server.pem')),
});
// A bare listener that keeps each request's head exactly as its bytes came (header values with
// their own spaces, which an HTTP parser would trim), answering with the plan's status and body.
const raw = net.createServer((socket) => {
  let data = Buffer.alloc(0);
  socket.on('data', (d) => {
    data = Buffer.concat([data, d]);
    const end = data.indexOf('\r\n\r\n');
    if (end < 0) return;
    const head = data.subarray(0, end).toString('latin1');
    const length = Number(/\r\ncontent-length:\s*(\d+)/i.exec(head)?.[1] ?? 0);
    if (data.length < end + 4 + length) return;
    socket.removeAllListeners('data');
    const target = head.split(' ')[1] ?? '/';
    const pathname = new URL(target, 'http://x').pathname;
    requests.push({ method: head.split(' ')[0], url: target, path: pathname, tls: false, raw: true, rawHead: head,
      rawHeaders: [], body: data.subarray(end + 4, end + 4 + length).toString('utf8'), host: null,
      startedAtMs: Date.now(), closedAtMs: null, completed: true });
    checkAwaiters();
    const plan = nextPlan(pathname) ?? { status: 404, body: '' };
    const body = bytesOf(plan);
    socket.end(Buffer.concat([Buffer.from(`HTTP/1.1 ${plan.status ?? 200} X\r\nContent-Length: ${body.length}\r\n` +
      'Content-Type: application/json\r\nConnection: close\r\n\r\n', 'latin1'), body]));
  });
  socket.on('error', () => {});
});
const rawPort = await new Promise((res) => raw.listen(0, '127.0.0.1', () => res(raw.address().port)));
const [httpPort, httpsPort] = await Promise.all([serve(plain, false), serve(secure, true)]);
process.stdout.write(JSON.stringify({ http: httpPort, https: httpsPort, raw: rawPort, ca: path.join(dir, 'ca.pem') }) + '\n');

function answer(id, body) {
  process.stdout.write(JSON.stringify({ id, ...body }) + '\n');
}

const rl = readline.createInterface({ input: process.stdin });
rl.on('line', (line) => {
  if (!line.trim()) return;
  let msg;
  try { msg = JSON.parse(line); } catch { answer(null, { error: 'bad control line' }); return; }
  const { id, op } = msg;
  switch (op) {
    case 'plan':
      plans.set(msg.path, msg.replies ? { replies: msg.replies, next: 0 } : msg.plan);
      answer(id, { ok: true });
      break;
    case 'requests':
      answer(id, { requests });
      break;
    case 'await': {
      const entry = { path: msg.path, count: msg.count ?? 1, done: (ok) => answer(id, { ok }) };
      entry.timer = setTimeout(() => {
        awaiters.splice(awaiters.indexOf(entry), 1);
        entry.done(false);
      }, msg.timeoutMs ?? 5000);
      awaiters.push(entry);
      checkAwaiters();
      break;
    }
    case 'release': {
      const g = gate(msg.gate);
      g.open = true;
      g.waiters.splice(0).forEach((w) => w());
      answer(id, { ok: true });
      break;
    }
    case 'reset':
      plans.clear();
      requests = [];
      gates.clear();
      answer(id, { ok: true });
      break;
    default:
      answer(id, { error: `unknown op ${op}` });
  }
});
rl.on('close', () => {
  fs.rmSync(dir, { recursive: true, force: true });
  process.exit(0);
});
