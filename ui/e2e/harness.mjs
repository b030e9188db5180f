// Starts the real app under WebKitWebDriver and hands back a session on its main window.
// Run the suites inside `xvfb-run -a` (the app needs a display); see README.md.

import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, copyFileSync, chmodSync, existsSync, readdirSync, readFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { deflateSync } from 'node:zlib';
import { setTimeout as sleep } from 'node:timers/promises';
import { Session, request } from './webdriver.mjs';

/** The program under test: HARROWMINT_BIN, else build/harrowmint beside ui/. */
export function appBinary() {
  const bin = process.env.HARROWMINT_BIN || resolve(new URL('.', import.meta.url).pathname, '../../build/harrowmint');
  if (!existsSync(bin)) throw new Error(`harrowmint binary not found at ${bin} (set HARROWMINT_BIN)`);
  return bin;
}

/** A temporary folder (removed by the returned cleanup). */
export function tempDir(prefix = 'hm-e2e-') {
  return mkdtempSync(join(tmpdir(), prefix));
}

/** Copies the binary alone into an empty folder; returns the copy's path. */
export function lonelyCopy(bin, dir) {
  const copy = join(dir, 'harrowmint');
  copyFileSync(bin, copy);
  chmodSync(copy, 0o755);
  return copy;
}

function freePort() {
  return new Promise((res, rej) => {
    const server = createServer();
    server.unref();
    server.on('error', rej);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => res(port));
    });
  });
}

async function waitFor(check, { timeout = 20000, interval = 50, what = 'condition' } = {}) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    try {
      const v = await check();
      if (v) return v;
    } catch (e) { last = e; }
    await sleep(interval);
  }
  throw new Error(`timed out waiting for ${what}${last ? ': ' + last.message : ''}`);
}
export { waitFor };

/** The W3C WebDriver key under which an element reference comes back. */
export const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

/**
 * Waits until the current window has an element for a CSS selector (or `{ xpath }`);
 * answers its reference.
 */
export async function findElement(session, selector, { timeout = 10000 } = {}) {
  const query = typeof selector === 'string' ? { using: 'css selector', value: selector } : { using: 'xpath', value: selector.xpath };
  return waitFor(async () => {
    try {
      return (await session.cmd('POST', '/element', query))[ELEMENT] ?? null;
    } catch {
      return null;
    }
  }, { timeout, what: query.value });
}

/** Makes the window whose page has the app label `label` the session's current one; answers its handle. */
export async function switchToWindow(session, label, { timeout = 15000 } = {}) {
  return waitFor(async () => {
    for (const handle of await session.cmd('GET', '/window/handles')) {
      await session.cmd('POST', '/window', { handle });
      if ((await session.execute('return window.__HARROWMINT__ ? window.__HARROWMINT__.label : null;')) === label) return handle;
    }
    return null;
  }, { timeout, what: `the window ${label}` });
}

// One window manager (openbox) per X display, started by the first launch on it and ended with
// this process: without one, nothing moves the keyboard focus between the app's windows.
const windowManagers = new Map();
function openboxPath() {
  for (const dir of (process.env.PATH || '/usr/bin:/bin').split(':')) {
    if (existsSync(join(dir, 'openbox'))) return join(dir, 'openbox');
  }
  return null;
}
async function ensureWindowManager(env) {
  const display = env.DISPLAY;
  if (!display || windowManagers.has(display)) return;
  const program = openboxPath();
  if (!program) return;
  const wm = spawn(program, ['--sm-disable'], { env: { ...env }, stdio: 'ignore', detached: false });
  wm.unref();
  windowManagers.set(display, wm);
  wm.on('exit', () => { if (windowManagers.get(display) === wm) windowManagers.delete(display); });
  process.once('exit', () => { try { wm.kill('SIGTERM'); } catch { /* gone */ } });
  // Give it a moment to take the display's window-manager selection.
  await sleep(300);
}

/**
 * The visible X windows whose name matches `title`, oldest first. xdotool's search fails when a
 * window of the display goes away while it walks the tree (BadWindow), and finds nothing while
 * the one looked for is still being mapped: both are asked again, for a second at most.
 */
export function visibleWindows(title) {
  for (let attempt = 0; ; attempt += 1) {
    try {
      const ids = execFileSync('xdotool', ['search', '--onlyvisible', '--name', title], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] })
        .trim().split('\n').filter(Boolean);
      if (ids.length > 0 || attempt >= 10) return ids;
    } catch (e) {
      if (attempt >= 10) throw e;
    }
    Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 100);
  }
}

/** Gives the visible X window whose name matches `title` (a regular expression) the keyboard focus. */
export function activateWindow(title) {
  const ids = visibleWindows(title);
  if (ids.length === 0) throw new Error(`no visible window named ${title}`);
  execFileSync('xdotool', ['windowactivate', '--sync', ids[ids.length - 1]]);
}

/**
 * Where the page's (0, 0) of the session's current window lies on the X display, for reading the
 * page's pixels with captureDisplay(): the real pointer is moved onto the window named `title`
 * and its page position read back.
 */
export async function pageOrigin(session, title = '^Harrowmint$') {
  const xdotool = (...args) => execFileSync('xdotool', args, { encoding: 'utf8' }).trim();
  const id = visibleWindows(title).at(-1);
  const geometry = Object.fromEntries(xdotool('getwindowgeometry', '--shell', id).split('\n').map((l) => l.split('=')));
  const at = [Number(geometry.X) + Math.min(400, Math.floor(Number(geometry.WIDTH) / 2)), Number(geometry.Y) + Math.min(400, Math.floor(Number(geometry.HEIGHT) / 2))];
  await session.execute(`window.__hmPointer = null;
    if (!window.__hmPointerSeen) { window.__hmPointerSeen = true; addEventListener('mousemove', (e) => { window.__hmPointer = [e.clientX, e.clientY]; }, { capture: true }); }
    return null;`);
  const pointer = () => session.execute('return window.__hmPointer;');
  // Beside the point first, then onto it: the move onto it is the one read (events come late).
  xdotool('mousemove', '--sync', String(at[0] + 2), String(at[1]));
  const beside = await waitFor(pointer, { what: 'the pointer in the page' });
  xdotool('mousemove', '--sync', String(at[0]), String(at[1]));
  const client = await waitFor(async () => {
    const now = await pointer();
    return now && now[0] === beside[0] - 2 && now[1] === beside[1] ? now : null;
  }, { what: 'the pointer moved in the page' });
  return { x: at[0] - client[0], y: at[1] - client[1] };
}

/**
 * Starts WebKitWebDriver and the app. Options:
 *   binary: the program (default appBinary()); home: HOME for the app (default: a new
 *   temporary folder, removed by stop()); args: extra program arguments; env: extra env.
 * Returns { session, home, driverUrl, stop(), restart() }. The page is loaded and
 * window.__HARROWMINT__ exists when this resolves.
 */
export async function launch(options = {}) {
  const binary = options.binary || appBinary();
  const ownHome = !options.home;
  const home = options.home || tempDir('hm-e2e-home-');
  const port = await freePort();
  const env = { ...process.env, HOME: home, XDG_CONFIG_HOME: join(home, '.config'), XDG_CACHE_HOME: join(home, '.cache'),
    XDG_DATA_HOME: join(home, '.local/share'), ...(options.env || {}) };
  await ensureWindowManager(env);
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let driverLog = '';
  driver.stderr.on('data', (d) => { driverLog += d; if (driverLog.length > 100000) driverLog = driverLog.slice(-50000); });
  const driverUrl = `http://127.0.0.1:${port}`;
  const stopDriver = () => { try { driver.kill('SIGTERM'); } catch { /* gone */ } };
  try {
    await waitFor(() => request(driverUrl, 'GET', '/status').then((v) => v.ready !== false), { what: 'WebKitWebDriver' });
  } catch (e) {
    stopDriver();
    throw new Error(`${e.message}\n${driverLog}`);
  }

  async function open() {
    const session = await Session.create(driverUrl, {
      'webkitgtk:browserOptions': { binary, args: ['--automation', ...(options.args || [])] },
    });
    await session.setTimeouts({ script: 60000 });
    await waitFor(() => session.execute('return document.readyState === "complete" && !!window.__HARROWMINT__'),
      { what: 'the page to load' });
    return session;
  }

  const handle = { home, driverUrl, driverPid: driver.pid, session: await open().catch((e) => { stopDriver(); throw e; }) };
  // Ends the app (DELETE /session closes its window) and starts it again with the same HOME.
  // An app that has ended already (a signal) leaves a session that cannot be closed.
  handle.restart = async () => {
    await handle.session.close().catch(() => undefined);
    handle.session = await open();
    return handle.session;
  };
  handle.stop = async () => {
    try { await handle.session.close(); } catch { /* already closed */ }
    stopDriver();
    await new Promise((r) => (driver.exitCode !== null ? r() : driver.once('exit', r)));
    if (ownHome) removeDir(home);
  };
  handle.driverLog = () => driverLog;
  return handle;
}

/** Calls a native command from the page; resolves with its value or rejects with its error text. */
export function invoke(session, command, args) {
  return session.run((c, a) => window.__HARROWMINT__.invoke(c, a), command, args === undefined ? {} : args);
}

/**
 * The X display as an XWD capture: { width, height, pixel(x, y) -> 0xRRGGBB,
 * png({ x, y, width, height }) -> a PNG (Buffer) of that part, the whole display by default }.
 */
export function captureDisplay() {
  const data = execFileSync('xwd', ['-root', '-silent'], { maxBuffer: 256 * 1024 * 1024 });
  return parseXwd(data);
}

export function parseXwd(buf) {
  const u32 = (i) => buf.readUInt32BE(i * 4);
  const headerSize = u32(0);
  const width = u32(4);
  const height = u32(5);
  const byteOrder = u32(7);
  const bitsPerPixel = u32(11);
  const bytesPerLine = u32(12);
  const ncolors = u32(19);
  const offset = headerSize + ncolors * 12;
  if (bitsPerPixel !== 32 && bitsPerPixel !== 24) throw new Error(`unsupported XWD depth ${bitsPerPixel}`);
  const step = bitsPerPixel / 8;
  const pixel = (x, y) => {
    const i = offset + y * bytesPerLine + x * step;
    return byteOrder === 0
      ? buf[i] | (buf[i + 1] << 8) | (buf[i + 2] << 16)
      : (buf[i + step - 3] << 16) | (buf[i + step - 2] << 8) | buf[i + step - 1];
  };
  const png = (area = {}) => {
    const x0 = Math.max(0, Math.round(area.x ?? 0));
    const y0 = Math.max(0, Math.round(area.y ?? 0));
    const w = Math.min(width - x0, Math.round(area.width ?? width));
    const h = Math.min(height - y0, Math.round(area.height ?? height));
    return encodePng(w, h, (x, y) => pixel(x0 + x, y0 + y));
  };
  return { width, height, pixel, png };
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function pngChunk(type, data) {
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  let crc = 0xffffffff;
  for (const byte of body) crc = CRC_TABLE[(crc ^ byte) & 0xff] ^ (crc >>> 8);
  const out = Buffer.alloc(body.length + 8);
  out.writeUInt32BE(data.length, 0);
  body.copy(out, 4);
  out.writeUInt32BE((crc ^ 0xffffffff) >>> 0, body.length + 4);
  return out;
}

/** An 8-bit RGB PNG of width x height pixels; `rgb(x, y)` answers 0xRRGGBB. */
export function encodePng(width, height, rgb) {
  const rows = Buffer.alloc(height * (width * 3 + 1));
  for (let y = 0, i = 0; y < height; y += 1) {
    rows[i++] = 0;
    for (let x = 0; x < width; x += 1) {
      const p = rgb(x, y);
      rows[i++] = (p >> 16) & 255;
      rows[i++] = (p >> 8) & 255;
      rows[i++] = p & 255;
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = 2;
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    pngChunk('IHDR', header),
    pngChunk('IDAT', deflateSync(rows)),
    pngChunk('IEND', Buffer.alloc(0)),
  ]);
}

// The app's helper processes may still be writing caches for a moment after it quits: retry,
// and never fail a test over clean-up.
export function removeDir(dir) {
  try {
    rmSync(dir, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  } catch (e) {
    console.warn(`could not remove ${dir}: ${e.message}`);
  }
}

/** Every process below `root` (the app under WebKitWebDriver, its WebKit processes), from /proc. */
export function descendantPids(root) {
  const parent = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      parent.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch { /* gone meanwhile */ }
  }
  const found = new Set([root]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, ppid] of parent) if (!found.has(pid) && found.has(ppid)) { found.add(pid); grew = true; }
  }
  found.delete(root);
  return [...found];
}
