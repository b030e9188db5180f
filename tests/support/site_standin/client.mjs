// Starts the site stand-in for a suite and talks to its control API.

import { spawn } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const script = join(dirname(fileURLToPath(import.meta.url)), 'standin.mjs');

export async function startSiteStandin(host = 'harrowmint.app') {
  const child = spawn(process.execPath, [script, host], { stdio: ['pipe', 'pipe', 'inherit'] });
  const info = await new Promise((resolve, reject) => {
    let text = '';
    child.stdout.on('data', (d) => {
      text += d;
      const end = text.indexOf('\n');
      if (end >= 0) resolve(JSON.parse(text.slice(0, end)));
    });
    child.once('exit', (code) => reject(new Error(`the site stand-in exited with ${code}`)));
  });
  const base = `http://127.0.0.1:${info.port}`;
  const call = async (path, body) => {
    const res = await fetch(base + path, body === undefined ? {} : { method: 'POST', body: JSON.stringify(body) });
    return res.json();
  };
  return {
    ...info,
    proxy: base,
    /** The app's environment: its page and native requests reach the stand-in. */
    env: { HARROWMINT_TEST_SITE_PROXY: base, HARROWMINT_TEST_SITE_CERT: info.cert },
    route: (path, reply) => call('/_control/route', { path, ...reply }),
    unroute: (path) => call('/_control/route', { path, remove: true }),
    requests: () => call('/_control/requests'),
    reset: () => call('/_control/reset', {}),
    stop: () => new Promise((resolve) => {
      if (child.exitCode !== null) return resolve();
      child.once('exit', resolve);
      child.stdin.end();
    }),
  };
}
