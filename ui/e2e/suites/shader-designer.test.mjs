// Vibe Code Shaders in the real app against the local provider stand-in: three variants
// from replies that are double-encoded, out of range and not compiling (repaired once with
// the real compiler's message), loaded into the main window's live configuration; with
// self-correction off a compile error is the status and the live shader stays.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { findElement, switchToWindow, waitFor } from '../harness.mjs';
import { hook, launchSeeded, waitForTestHook } from '../fixtures/seededProfile.mjs';
import { startStandin } from '../fixtures/aiStandin.mjs';

const CHAT = '/v1/chat/completions';
const UV = 'vec2 uv = vec2(gl_FragCoord.x / u_resolution.x, 1.0 - gl_FragCoord.y / u_resolution.y);';
const shaderSource = (body) =>
  `precision mediump float;\nuniform sampler2D u_composite;\nuniform vec2 u_resolution;\nuniform float u_time;\nuniform float u_strength;\nvoid main() {\n  ${UV}\n  vec4 c = texture2D(u_composite, uv);\n  ${body}\n}`;
const SUBTLE = shaderSource('gl_FragColor = vec4(c.rgb * (1.0 - 0.1 * u_strength), c.a);');
const BALANCED = shaderSource('gl_FragColor = vec4(c.rgb + 0.05 * u_strength * sin(u_time), c.a);');
const ITIME = shaderSource('gl_FragColor = vec4(c.rgb * (0.5 + 0.5 * sin(iTime)), c.a);');
const BOLD = shaderSource('gl_FragColor = vec4(c.bgr, c.a);');

const completion = (content) => ({
  status: 200,
  headers: [['Content-Type', 'application/json']],
  body: JSON.stringify({ choices: [{ message: { role: 'assistant', content } }], model: 'standin-1' }),
});
const shaderReply = (fields) => JSON.stringify({ description: 'Amber glow.', ...fields });

let app;
let session;
let standin;

before(async () => {
  standin = await startStandin();
  const endpoint = standin.url(CHAT);
  app = await launchSeeded({ profiles: { default: {
    assistant: {
      endpoint, apiKey: 'sk-e2e', model: 'standin-model', provider: 'custom', activeProviderId: 'p1',
      namedProviders: [{ id: 'p1', name: 'Stand-in', endpoint, apiKey: 'sk-e2e', model: 'standin-model' }],
      themeDesigner: { enabled: true, providerId: 'p1', model: '', supportsVision: false, selfCorrectionEnabled: true, temperature: 0.6 },
    },
  } } });
  session = app.session;
  await waitForTestHook(session);
  await hook(session, 'openSettingsWindow', 'effects');
  await switchToWindow(session, 'settings');
  await waitForTestHook(session);
});

after(async () => {
  await app?.stop();
  standin?.stop();
});

const find = (css) => findElement(session, css, { timeout: 20000 });
const click = async (css) => session.cmd('POST', `/element/${await find(css)}/click`, {});
const text = (css) => session.execute(`const e = document.querySelector(${JSON.stringify(css)}); return e ? e.textContent : null;`);
const cards = () => session.execute(`return [...document.querySelectorAll('[data-variant-index] strong')].map((e) => e.textContent);`);
const chatRequests = async () => (await standin.call({ op: 'requests' })).requests.filter((r) => r.path === CHAT).map((r) => JSON.parse(r.body));
const userPrompt = (body) => body.messages.find((m) => m.role === 'user').content;
const mainEffects = async () => {
  await switchToWindow(session, 'main');
  try {
    return (await hook(session, 'config')).effects;
  } finally {
    await switchToWindow(session, 'settings');
  }
};

/** The compiler's own message for a fragment shader, straight from a WebGL context of this page. */
const compilerLog = (source) =>
  session.execute(`const gl = document.createElement('canvas').getContext('webgl');
    const s = gl.createShader(gl.FRAGMENT_SHADER); gl.shaderSource(s, arguments[0]); gl.compileShader(s);
    return gl.getShaderParameter(s, gl.COMPILE_STATUS) ? null : gl.getShaderInfoLog(s).trim();`, [source]);

/** Clicks "Generate 3 Variants" and answers the status line once the batch has ended. */
async function generate() {
  const before = (await chatRequests()).length;
  await click('button[name="generateShaderVariants"]');
  await waitFor(async () => (await chatRequests()).length > before, { timeout: 10000, what: 'the first request' });
  await waitFor(async () => (await text('button[name="generateShaderVariants"]')) === 'Generate 3 Variants' && (await text('[data-testid="shader-designer-status"]')) !== null,
    { timeout: 20000, what: 'the batch to end' });
  return text('[data-testid="shader-designer-status"]');
}

test('three variants from odd replies, the third repaired with the compiler message, then loaded live', async () => {
  await standin.call({ op: 'plan', path: CHAT, replies: [
    completion(JSON.stringify(shaderReply({ name: 'Amber', fragmentShaderSource: SUBTLE }))),
    completion(shaderReply({ name: 'Amber', defaultStrength: 250, fragmentShaderSource: BALANCED })),
    completion(shaderReply({ name: 'Amber', defaultStrength: 70, fragmentShaderSource: ITIME })),
    completion(shaderReply({ name: 'Amber', defaultStrength: 70, fragmentShaderSource: BOLD })),
  ] });
  const field = await find('textarea[name="shaderBrief"]');
  await session.cmd('POST', `/element/${field}/value`, { text: 'warm amber glow' });
  const status = await generate();
  assert.equal(status, 'Generated 3 shader variants. Amber (Subtle) is loaded first so you can click through the others and keep the best one.');
  assert.deepEqual(await cards(), ['Amber (Subtle)', 'Amber (Balanced)', 'Amber (Bold)']);

  const requests = await chatRequests();
  assert.equal(requests.length, 4);
  const log = await compilerLog(ITIME);
  assert.ok(log && /iTime/.test(log), `the compiler's message: ${log}`);
  const repair = userPrompt(requests[3]);
  assert.ok(repair.includes(`Local shader compilation failed with this error: ${log}`), repair.slice(0, 600));
  assert.match(userPrompt(requests[0]), /Variant direction: Subtle\./);
  assert.match(userPrompt(requests[2]), /Variant direction: Bold\./);

  await click('[data-variant-index="1"] button[name="loadVariant"]');
  await waitFor(async () => (await mainEffects()).shaderLabFragmentShader === BALANCED, { what: 'the balanced variant in the main window' });
  assert.equal((await mainEffects()).shaderLabStrength, 100);
  await click('[data-variant-index="0"] button[name="loadVariant"]');
  await waitFor(async () => (await mainEffects()).shaderLabFragmentShader === SUBTLE, { what: 'the first variant in the main window' });
  assert.deepEqual(
    (({ shaderLabEnabled, shaderLabStrength }) => ({ shaderLabEnabled, shaderLabStrength }))(await mainEffects()),
    { shaderLabEnabled: true, shaderLabStrength: 42 },
  );
});

test('with self-correction off a compile error ends the batch and the live shader stays', async () => {
  await hook(session, 'updateConfig', { assistant: { themeDesigner: { selfCorrectionEnabled: false } } });
  await standin.call({ op: 'reset' });
  await standin.call({ op: 'plan', path: CHAT, replies: [completion(shaderReply({ name: 'Broken', fragmentShaderSource: ITIME }))] });
  const status = await generate();
  assert.equal(status, await compilerLog(ITIME));
  assert.equal((await chatRequests()).length, 1);
  assert.deepEqual(await cards(), ['Amber (Subtle)', 'Amber (Balanced)', 'Amber (Bold)']);
  assert.equal((await mainEffects()).shaderLabFragmentShader, SUBTLE);
});
