import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it, vi } from 'vitest';
import type { AssistantCompletionRequest } from '../backend/types';
import { defaultConfig } from '../config/defaults';
import type { AppConfig } from '../config/types';
import {
  SHADER_VARIANT_DIRECTIONS,
  generateShaderVariants,
  readShaderReply,
  resolveShaderProvider,
  shaderDesignerSystemPrompt,
  shaderDesignerUserPrompt,
  shaderRepairPrompt,
  variantBrief,
} from './shaderDesigner';

const golden = (name: string) => readFileSync(join(__dirname, 'golden', name), 'utf8');

const SOURCE = 'precision mediump float;\nuniform sampler2D u_composite;\nvoid main() { gl_FragColor = vec4(1.0); }';
const ITIME = 'precision mediump float;\nvoid main() { gl_FragColor = vec4(iTime); }';
const COMPILER_ERROR = "ERROR: 0:2: 'iTime' : undeclared identifier";

describe('shader designer prompts', () => {
  it('equal their golden files byte for byte', () => {
    expect(shaderDesignerSystemPrompt()).toBe(golden('system.txt'));
    const brief = variantBrief('  amber glow \n', SHADER_VARIANT_DIRECTIONS[0]!);
    expect(shaderDesignerUserPrompt(brief, ' Thin Text ', `\n  ${SOURCE}  \n`)).toBe(golden('user-with-source.txt'));
    // An empty editor: no reference block, and an empty label reads "Custom shader".
    expect(shaderDesignerUserPrompt('amber glow', '  ', ' \n ')).toBe(golden('user-without-source.txt'));
    const reply = '{"name":"Broken","fragmentShaderSource":"void main() { gl_FragColor = vec4(iTime); }"}';
    expect(shaderRepairPrompt(`\n${reply}\n`, "ERROR: 0:3: 'iTime' : undeclared identifier")).toBe(golden('repair.txt'));
  });

  it('cut the current source to 16,000 characters and a failed reply to 24,000', () => {
    const user = shaderDesignerUserPrompt('b', 'l', `${'a'.repeat(16_000)}TAIL`);
    expect(user.endsWith(`\n\n${'a'.repeat(16_000)}`)).toBe(true);
    // A character outside the basic plane counts once and is never split.
    const repair = shaderRepairPrompt(`${'😀'.repeat(24_000)}x`, 'e');
    expect(repair.endsWith(`\n\n${'😀'.repeat(24_000)}`)).toBe(true);
  });
});

describe('reading a shader reply', () => {
  const body = { name: ' Glow ', description: ' warm ', fragmentShaderSource: SOURCE };
  const json = JSON.stringify(body);
  it.each([
    ['an object', json, 42],
    ['a double-encoded object', JSON.stringify(json), 42],
    ['a double-encoded object in a fence', '```json\n' + JSON.stringify(json) + '\n```', 42],
    ['a json fence after prose', 'Here it is:\n```json\n' + JSON.stringify({ ...body, defaultStrength: 30 }) + '\n```\nEnjoy', 30],
    ['an object inside prose', `Sure! ${JSON.stringify({ ...body, defaultStrength: 12.5 })} Have fun.`, 13],
    ['strength 250', JSON.stringify({ ...body, defaultStrength: 250 }), 100],
    ['strength -7', JSON.stringify({ ...body, defaultStrength: -7 }), 0],
    ['strength as text', JSON.stringify({ ...body, defaultStrength: ' 57.6 ' }), 58],
    ['strength as a word', JSON.stringify({ ...body, defaultStrength: 'strong' }), 42],
    ['strength null', JSON.stringify({ ...body, defaultStrength: null }), 42],
  ])('%s', (_what, content, strength) => {
    expect(readShaderReply(content)).toEqual({ name: 'Glow', description: 'warm', defaultStrength: strength, fragmentShaderSource: SOURCE });
  });

  it.each([
    ['a list', `[${json}]`, 'The selected provider did not return a JSON object.'],
    ['a number', '42', 'The selected provider did not return a JSON object.'],
    ['a double-encoded list', JSON.stringify('[1]'), 'The selected provider did not return a JSON object.'],
    ['no name', JSON.stringify({ ...body, name: '  ' }), 'The generated shader is missing a name.'],
    ['no source', JSON.stringify({ ...body, fragmentShaderSource: 7 }), 'The generated shader is missing fragmentShaderSource.'],
    ['prose only', 'I cannot help with that.', /JSON/],
  ])('%s fails', (_what, content, message) => {
    expect(() => readShaderReply(content)).toThrow(message);
  });

  it('leaves a missing description empty', () => {
    expect(readShaderReply(JSON.stringify({ name: 'n', fragmentShaderSource: SOURCE })).description).toBe('');
  });
});

type Assistant = AppConfig['assistant'];
const provider = { id: 'p1', name: 'Stand-in', endpoint: 'http://127.0.0.1:9/v1/chat/completions', apiKey: 'sk-1', model: 'slot-model' };
function configWith(patch: Partial<Assistant> = {}, designer: Partial<Assistant['themeDesigner']> = {}): Pick<AppConfig, 'assistant'> {
  const assistant = defaultConfig.assistant;
  return {
    assistant: {
      ...assistant,
      activeProviderId: 'p1',
      model: 'help-model',
      namedProviders: [provider],
      ...patch,
      themeDesigner: { ...assistant.themeDesigner, providerId: '', model: '', temperature: 0.6, selfCorrectionEnabled: false, ...designer },
    },
  };
}

describe('the shader designer provider', () => {
  it.each([
    ['no provider at all', configWith({ activeProviderId: ' ' }), 'Configure a Theme Designer provider before generating vibe-coded shaders.'],
    ['an unknown provider', configWith({}, { providerId: 'gone' }), 'Configure a Theme Designer provider before generating vibe-coded shaders.'],
    ['no endpoint', configWith({ namedProviders: [{ ...provider, endpoint: ' ' }] }), 'The selected Theme Designer provider is missing an endpoint.'],
    ['no key', configWith({ namedProviders: [{ ...provider, apiKey: '' }] }), 'The selected Theme Designer provider is missing an API key.'],
  ])('%s is refused', (_what, config, message) => {
    expect(() => resolveShaderProvider(config)).toThrow(message);
  });

  it('falls back to the active provider and its AI Help model; an override and the designer temperature win', () => {
    expect(resolveShaderProvider(configWith())).toMatchObject({ endpoint: provider.endpoint, apiKey: 'sk-1', model: 'help-model', provider: 'custom', temperature: 0.6 });
    const other = { ...provider, id: 'p2', model: 'p2-model', endpoint: 'https://openrouter.ai/api/v1/chat/completions' };
    expect(resolveShaderProvider(configWith({ namedProviders: [provider, other] }, { providerId: ' p2 ' }))).toMatchObject({ model: 'p2-model', provider: 'openrouter' });
    expect(resolveShaderProvider(configWith({}, { model: ' override ', temperature: Number.NaN }))).toMatchObject({ model: 'override', temperature: null });
  });
});

/** A completion that answers from a list; a text starting "!" is a failure with that text. */
function scripted(replies: Array<string | null>) {
  const requests: AssistantCompletionRequest[] = [];
  const call = vi.fn(async (request: AssistantCompletionRequest) => {
    requests.push(request);
    const next = replies.shift();
    if (next === undefined) throw new Error('no more replies');
    if (next === null) return null as never;
    if (next.startsWith('!')) throw next.slice(1);
    return { content: next, model: 'm' };
  });
  return { call, requests };
}
const validate = (source: string) => (source.includes('iTime') ? { valid: false, error: COMPILER_ERROR } : { valid: true, error: '' });
const shader = (name: string, extra: Record<string, unknown> = {}) => JSON.stringify({ name, description: `${name} look`, fragmentShaderSource: SOURCE, ...extra });
const input = { prompt: ' amber glow ', currentShaderSource: '', currentShaderLabel: 'Thin Text' };

describe('generating three variants', () => {
  it('asks subtle, balanced, bold in order and labels each result', async () => {
    const { call, requests } = scripted([JSON.stringify(shader('A')), shader('B', { defaultStrength: 250 }), shader('C', { description: '' })]);
    const variants = await generateShaderVariants(configWith(), input, { call, validate });
    expect(variants.map((v) => v.name)).toEqual(['A (Subtle)', 'B (Balanced)', 'C (Bold)']);
    expect(variants.map((v) => v.defaultStrength)).toEqual([42, 100, 42]);
    const [subtle, balanced, bold] = SHADER_VARIANT_DIRECTIONS.map((d) => d.guidance);
    expect(variants.map((v) => v.description)).toEqual([`A look ${subtle}`, `B look ${balanced}`, bold]);
    expect(requests).toHaveLength(3);
    SHADER_VARIANT_DIRECTIONS.forEach((direction, i) => {
      expect(requests[i]).toMatchObject({ systemPrompt: shaderDesignerSystemPrompt(), temperature: 0.6, model: 'help-model', referenceImageDataUrl: null });
      expect(requests[i]!.userPrompt).toBe(shaderDesignerUserPrompt(variantBrief(input.prompt, direction), 'Thin Text', ''));
    });
  });

  it.each([
    ['"timed out" is retried once', ['!request timed out', shader('A'), shader('B'), shader('C')], null, 4],
    ['a 401 is not retried', ['!AI provider returned 401: invalid key'], 'AI provider returned 401: invalid key', 1],
    ['two transient failures end it', ['!connection reset', '!connection reset by peer'], 'connection reset by peer', 2],
    ['no reply at all', [null], 'Shader generation failed before a response was returned.', 1],
    ['a blank reply', ['  \n '], 'The selected provider returned an empty shader response.', 1],
    ['a later variant failing ends the batch', [shader('A'), '!AI provider returned 500: boom'], 'AI provider returned 500: boom', 2],
  ])('%s', async (_what, replies, failure, calls) => {
    const { call } = scripted([...replies]);
    const run = generateShaderVariants(configWith(), input, { call, validate });
    if (failure === null) expect((await run).map((v) => v.name)).toEqual(['A (Subtle)', 'B (Balanced)', 'C (Bold)']);
    else await expect(run).rejects.toThrow(failure);
    expect(call).toHaveBeenCalledTimes(calls);
  });

  it('with self-correction on, repairs a failing reply once with the compiler message at the designer temperature', async () => {
    const broken = `Here:\n${shader('Broken', { fragmentShaderSource: ITIME })}`;
    const { call, requests } = scripted([broken, shader('Fixed'), shader('B'), '{"name":"C"', shader('C')]);
    const variants = await generateShaderVariants(configWith({}, { selfCorrectionEnabled: true, temperature: 0.9 }), input, { call, validate });
    expect(variants.map((v) => v.name)).toEqual(['Fixed (Subtle)', 'B (Balanced)', 'C (Bold)']);
    expect(requests).toHaveLength(5);
    expect(requests[1]).toMatchObject({ systemPrompt: shaderDesignerSystemPrompt(), temperature: 0.9, userPrompt: shaderRepairPrompt(broken, COMPILER_ERROR) });
    expect(requests[1]!.userPrompt).toContain(`Local shader compilation failed with this error: ${COMPILER_ERROR}`);
    // A reply that is not JSON is repaired with the parser's message.
    expect(requests[4]!.userPrompt).toMatch(/Local shader compilation failed with this error: .*JSON/);
  });

  it.each([
    ['self-correction off: the compile error ends it', false, [shader('X', { fragmentShaderSource: ITIME })], COMPILER_ERROR, 1],
    ['an empty repair', true, [shader('X', { fragmentShaderSource: ITIME }), ' '], 'The shader self-correction pass returned no content.', 2],
    ['a repair that still fails', true, [shader('X', { fragmentShaderSource: ITIME }), shader('Y', { fragmentShaderSource: ITIME })], COMPILER_ERROR, 2],
    ['a repair is never retried', true, [shader('X', { fragmentShaderSource: ITIME }), '!timed out', shader('Z')], 'timed out', 2],
    ['an empty compiler message', true, [shader('X', { fragmentShaderSource: 'void main() { #empty }' }), shader('X', { fragmentShaderSource: 'void main() { #empty }' })], 'Shader compilation failed.', 2],
  ])('%s', async (_what, selfCorrectionEnabled, replies, failure, calls) => {
    const { call } = scripted([...replies]);
    const check = (source: string) => (source.includes('#empty') ? { valid: false, error: '' } : validate(source));
    await expect(generateShaderVariants(configWith({}, { selfCorrectionEnabled }), input, { call, validate: check })).rejects.toThrow(failure);
    expect(call).toHaveBeenCalledTimes(calls);
  });

  it('checks the provider before sending anything', async () => {
    const { call } = scripted([]);
    await expect(generateShaderVariants(configWith({ namedProviders: [] }), input, { call, validate })).rejects.toThrow('Configure a Theme Designer provider');
    expect(call).not.toHaveBeenCalled();
  });
});
