import { test, before, after } from 'node:test';
import { launch } from '../harness.mjs';
let app;
before(async () => { app = await launch(); });
after(async () => { await app?.stop(); });
test('probe', async () => {
  const out = await app.session.run(async () => {
    const h = window.__HARROWMINT__;
    const times = [];
    for (let i = 0; i < 5; i++) {
      const id = await h.invoke('create_pty_id');
      const t0 = performance.now();
      await h.invoke('spawn_pty_with_shell', { id, cols: 80, rows: 24, shell: '/bin/sh' });
      times.push(performance.now() - t0);
      await h.invoke('close_pty', { id });
    }
    const t1 = performance.now();
    await h.invoke('create_pty_id');
    times.push(performance.now() - t1);
    return times;
  });
  console.log(JSON.stringify(out));
});
