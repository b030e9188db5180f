// A small W3C WebDriver client over fetch (Node 18+ built-ins only).

export class WebDriverError extends Error {
  constructor(status, body) {
    const value = body && body.value;
    super(`WebDriver ${status}: ${value && (value.error + ': ' + value.message) || JSON.stringify(body)}`);
    this.status = status;
    this.value = value;
  }
}

export async function request(base, method, path, body) {
  const res = await fetch(base + path, {
    method,
    headers: body === undefined ? {} : { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await res.text();
  let json;
  try { json = text ? JSON.parse(text) : {}; } catch { json = { value: { error: 'bad json', message: text } }; }
  if (!res.ok) throw new WebDriverError(res.status, json);
  return json.value;
}

export class Session {
  constructor(base, id) {
    this.base = base;
    this.id = id;
  }

  static async create(base, capabilities) {
    const value = await request(base, 'POST', '/session', { capabilities: { alwaysMatch: capabilities } });
    return new Session(base, value.sessionId);
  }

  cmd(method, path, body) {
    return request(this.base, method, `/session/${this.id}${path}`, body);
  }

  setTimeouts(t) { return this.cmd('POST', '/timeouts', t); }
  title() { return this.cmd('GET', '/title'); }
  url() { return this.cmd('GET', '/url'); }
  windowRect() { return this.cmd('GET', '/window/rect'); }
  setWindowRect(rect) { return this.cmd('POST', '/window/rect', rect); }
  screenshot() { return this.cmd('GET', '/screenshot'); }  // base64 PNG
  navigate(url) { return this.cmd('POST', '/url', { url }); }
  refresh() { return this.cmd('POST', '/refresh', {}); }
  close() { return request(this.base, 'DELETE', `/session/${this.id}`); }

  // Runs `script` (a function body) synchronously in the page; returns its value.
  execute(script, args = []) { return this.cmd('POST', '/execute/sync', { script, args }); }

  // Runs an async function (its source text or a function) in the page with `args` and
  // returns what it resolves to. A rejection becomes a thrown Error with the page's text.
  async run(fn, ...args) {
    const source = typeof fn === 'function' ? fn.toString() : fn;
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${source}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))
        .then(v => done({ ok: v === undefined ? null : v }), e => done({ err: typeof e === 'string' ? e : String(e && e.message || e) }));`;
    const out = await this.cmd('POST', '/execute/async', { script, args });
    if (out && 'err' in out) {
      const error = new Error(out.err);
      error.pageError = out.err;
      throw error;
    }
    return out ? out.ok : out;
  }
}
