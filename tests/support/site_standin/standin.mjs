// A local stand-in for the product's web site, for the end-to-end suites. One port on
// 127.0.0.1 is both an HTTP proxy (CONNECT tunnels and absolute-form requests, as WebKit
// and libcurl send them when pointed at it) and the control API (origin-form requests to
// "/_control/..."). Behind the proxy it answers as the site: the product host, bare and with
// "www.", on HTTPS with a self-signed certificate for both names.
//
// Serves: "/dsp/" and "/featf/" from ui/public (or a per-test override), with the site's
// CORS headers; the insights routes under "/hmnt-metrics/api/v1/" (runtime-config, ingest,
// feedback) with the JSON preflight answered; any path set by the control API (a signed
// manifest, a program). Records every request (method, host, path, headers, body).
//
//   node standin.mjs [host]   → prints {"port", "cert", "host"} as its first line on stdout
// Control: POST /_control/route {path, status, body | bodyBase64, headers, delayMs}; GET
// /_control/requests; POST /_control/reset (records only).

import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { createServer as createHttpsServer } from 'node:https';
import { tmpdir } from 'node:os';
import { dirname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';

const host = process.argv[2] || 'harrowmint.app';
const here = dirname(fileURLToPath(import.meta.url));
const publicDir = normalize(join(here, '../../../ui/public'));
const dir = mkdtempSync(join(tmpdir(), 'hm-site-standin-'));
const certFile = join(dir, 'site.pem');
const keyFile = join(dir, 'site.key');
execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '2', '-subj', `/CN=${host}`,
  '-addext', `subjectAltName=DNS:${host},DNS:www.${host}`, '-addext', 'basicConstraints=critical,CA:TRUE',
  '-keyout', keyFile, '-out', certFile], { stdio: 'ignore' });

const routes = new Map();
let records = [];

const SITE_CORS = { 'Access-Control-Allow-Origin': '*', 'Access-Control-Allow-Methods': 'GET, OPTIONS', 'Access-Control-Allow-Headers': 'Accept' };
const INSIGHTS_CORS = { 'Access-Control-Allow-Origin': '*', 'Access-Control-Allow-Methods': 'GET, POST, OPTIONS', 'Access-Control-Allow-Headers': 'Content-Type, Accept', 'Access-Control-Max-Age': '600' };
const TYPES = { '.json': 'application/json', '.md': 'text/markdown; charset=utf-8', '.html': 'text/html; charset=utf-8' };

function readBody(req) {
  return new Promise((resolve) => {
    const chunks = [];
    req.on('data', (c) => chunks.push(c));
    req.on('end', () => resolve(Buffer.concat(chunks)));
  });
}

function send(res, status, headers, body) {
  res.writeHead(status, headers);
  res.end(body);
}

async function site(req, res) {
  const body = await readBody(req);
  const url = new URL(req.url, `https://${req.headers.host}`);
  const path = url.pathname;
  records.push({ method: req.method, host: req.headers.host, path, query: url.search, headers: req.headers, body: body.toString('utf8'), at: Date.now() });
  const name = (req.headers.host || '').split(':')[0].toLowerCase();
  if (name !== host && name !== `www.${host}`) return send(res, 421, {}, 'unknown host');
  const insights = path.startsWith('/hmnt-metrics/');
  const cors = insights ? INSIGHTS_CORS : path.startsWith('/dsp/') || path.startsWith('/featf/') ? SITE_CORS : {};
  if (req.method === 'OPTIONS') return send(res, 204, cors, '');
  const route = routes.get(path);
  if (route) {
    if (route.delayMs) await new Promise((r) => setTimeout(r, route.delayMs));
    const payload = route.bodyBase64 !== undefined ? Buffer.from(route.bodyBase64, 'base64')
      : typeof route.body === 'string' ? route.body : JSON.stringify(route.body ?? {});
    return send(res, route.status ?? 200, { ...cors, 'Content-Type': 'application/json', ...(route.headers || {}) }, payload);
  }
  if (insights) {
    if (path === '/hmnt-metrics/api/v1/runtime-config') return send(res, 200, { ...cors, 'Content-Type': 'application/json' }, '{"schemaVersion":1}');
    if (path === '/hmnt-metrics/api/v1/ingest' || path === '/hmnt-metrics/api/v1/feedback') return send(res, 200, { ...cors, 'Content-Type': 'application/json' }, '{"ok":true}');
    return send(res, 404, cors, '');
  }
  if (path.startsWith('/dsp/') || path.startsWith('/featf/')) {
    const file = normalize(join(publicDir, path));
    if (!file.startsWith(publicDir + '/')) return send(res, 404, cors, '');
    try {
      const ext = file.slice(file.lastIndexOf('.'));
      return send(res, 200, { ...cors, 'Content-Type': TYPES[ext] || 'application/octet-stream' }, readFileSync(file));
    } catch {
      return send(res, 404, cors, '');
    }
  }
  return send(res, 404, {}, '');
}

const tls = createHttpsServer({ cert: readFileSync(certFile), key: readFileSync(keyFile) }, (req, res) => void site(req, res));

async function control(req, res) {
  const body = await readBody(req);
  const json = (status, value) => send(res, status, { 'Content-Type': 'application/json' }, JSON.stringify(value));
  if (req.url === '/_control/route' && req.method === 'POST') {
    const route = JSON.parse(body.toString('utf8'));
    if (route.remove) routes.delete(route.path);
    else routes.set(route.path, route);
    return json(200, { ok: true });
  }
  if (req.url === '/_control/requests') return json(200, records);
  if (req.url === '/_control/reset' && req.method === 'POST') {
    records = [];
    return json(200, { ok: true });
  }
  return json(404, { error: 'unknown control path' });
}

const proxy = createServer((req, res) => {
  if (req.url.startsWith('/_control/')) return void control(req, res);
  // An absolute-form request for the site over plain HTTP: the site answers only HTTPS.
  records.push({ method: req.method, host: req.headers.host, path: req.url, plainHttp: true, at: Date.now() });
  send(res, 403, {}, 'the site answers over HTTPS only');
});
proxy.on('connect', (req, socket, head) => {
  const [name] = req.url.split(':');
  const known = name.toLowerCase() === host || name.toLowerCase() === `www.${host}`;
  if (!known) {
    records.push({ method: 'CONNECT', host: req.url, refused: true, at: Date.now() });
    socket.end('HTTP/1.1 403 Forbidden\r\n\r\n');
    return;
  }
  socket.write('HTTP/1.1 200 Connection Established\r\n\r\n');
  if (head && head.length) socket.unshift(head);
  tls.emit('connection', socket);
});
proxy.listen(0, '127.0.0.1', () => {
  process.stdout.write(JSON.stringify({ port: proxy.address().port, cert: certFile, host }) + '\n');
});
const stop = () => {
  rmSync(dir, { recursive: true, force: true });
  process.exit(0);
};
process.on('SIGTERM', stop);
process.on('SIGINT', stop);
process.stdin.on('end', stop);
process.stdin.resume();
