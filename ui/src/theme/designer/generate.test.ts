import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it, vi } from 'vitest';
import type { AssistantCompletionRequest } from '../../backend/types';
import { freshDefaultConfig } from '../../config';
import type { AppConfig } from '../../config/types';
import { initialBrief, type ThemeBrief } from './brief';
import { generateThemeCandidates } from './generate';
import { buildThemeCritiquePrompt, buildThemeRepairPrompt, buildThemeUserPrompt, THEME_SYSTEM_PROMPT } from './prompts';
import { extractJsonText } from './reply';

const golden = (name: string) => readFileSync(join(__dirname, 'golden', name), 'utf8');

function config(patch: Partial<AppConfig['assistant']['themeDesigner']> = {}, slot: Record<string, string> = {}): AppConfig {
  const c = freshDefaultConfig();
  c.assistant.namedProviders = [
    { id: 'p', name: 'P', endpoint: 'http://127.0.0.1:9/v1/chat/completions', apiKey: 'k', model: 'm', ...slot },
  ];
  c.assistant.activeProviderId = 'p';
  c.assistant.model = '';
  c.assistant.themeDesigner = { ...c.assistant.themeDesigner, providerId: 'p', model: '', ...patch };
  return c;
}

const brief = (patch: Partial<ThemeBrief> = {}): ThemeBrief => ({ ...initialBrief(), prompt: 'quiet amber control room', ...patch });

function themes(n: number): object {
  return {
    themes: Array.from({ length: n }, (_, i) => ({
      metadata: { id: `t${i}`, name: ['Ember', 'Tide', 'Moss', 'Dune', 'Frost', 'Ash'][i], description: `look ${i}` },
      theme: {
        mode: 'dark',
        terminal: { background: `#1${i}1${i}2${i}`, foreground: '#eeeeee' },
        app: { shell: { accent: `#${i}0a0f${i}` } },
      },
    })),
  };
}

function fake(...replies: Array<string | Error>) {
  const call = vi.fn(async (_request: AssistantCompletionRequest) => {
    const next = replies.shift();
    if (next === undefined) throw new Error('no more replies');
    if (next instanceof Error) throw next.message;
    return { content: next, model: 'm' };
  });
  return call;
}

describe('generation', () => {
  it.each([
    ['a json fence', '```json\n' + JSON.stringify(themes(5)) + '\n```'],
    ['prose round the object', 'Here you go:\n' + JSON.stringify(themes(5)) + '\nEnjoy!'],
  ])('reads %s', async (_name, reply) => {
    const call = fake(reply);
    const candidates = await generateThemeCandidates(config(), brief(), { call });
    expect(candidates.map((c) => c.name)).toEqual(['Ember', 'Tide', 'Moss', 'Dune', 'Frost']);
    expect(call).toHaveBeenCalledTimes(1);
    expect(call.mock.calls[0]![0]).toMatchObject({ temperature: 0.6, model: 'm', provider: 'custom', referenceImageDataUrl: null });
    expect(candidates.every((c) => c.metrics[0]!.value >= 7)).toBe(true);
  });

  it('six themes fail the schema: without self-correction the error ends it, with it the repair carries the error', async () => {
    const six = JSON.stringify(themes(6));
    await expect(generateThemeCandidates(config(), brief(), { call: fake(six) })).rejects.toThrow(
      /^The selected theme designer provider returned malformed theme JSON: .*5/s,
    );
    const call = fake(six, JSON.stringify(themes(5)));
    const image = { name: 'mood.png', mimeType: 'image/png', dataUrl: 'data:image/png;base64,AA==' };
    const candidates = await generateThemeCandidates(config({ selfCorrectionEnabled: true }), brief({ referenceImage: image }), { call });
    expect(candidates).toHaveLength(5);
    const repair = call.mock.calls[1]![0];
    expect(call.mock.calls[0]![0]).toMatchObject({ referenceImageDataUrl: image.dataUrl, referenceImageName: 'mood.png' });
    expect(repair).toMatchObject({ temperature: 0, referenceImageDataUrl: null, referenceImageMimeType: null, referenceImageName: null });
    expect(repair.userPrompt).toContain('Your previous response was malformed for Harrowmint theme import.');
    expect(repair.userPrompt).toMatch(/Parser error: .*too_big/s);
    expect(repair.userPrompt.endsWith(six)).toBe(true);
  });

  it.each([
    ['a time-out is retried once', [new Error('operation timed out'), JSON.stringify(themes(5))], 2, null],
    ['a 401 is not retried', [new Error('AI provider returned 401: bad key')], 1, 'AI provider returned 401: bad key'],
    ['a blank reply', ['  \n '], 1, 'The selected theme designer provider returned an empty response.'],
  ])('%s', async (_name, replies, calls, error) => {
    const call = fake(...(replies as Array<string | Error>));
    const run = generateThemeCandidates(config(), brief(), { call });
    if (error) await expect(run).rejects.toThrow(error);
    else await expect(run).resolves.toHaveLength(5);
    expect(call).toHaveBeenCalledTimes(calls);
  });

  it('a repair that is empty or unreadable ends with its own text', async () => {
    const on = config({ selfCorrectionEnabled: true });
    await expect(generateThemeCandidates(on, brief(), { call: fake('nope', ' ') })).rejects.toThrow(
      'The selected theme designer provider returned malformed theme JSON, and the self-correction pass returned an empty response.',
    );
    await expect(generateThemeCandidates(on, brief(), { call: fake('nope', 'still nope') })).rejects.toThrow(
      /^The selected theme designer provider returned malformed theme JSON, and the self-correction pass could not repair it: /,
    );
  });

  it('a batch with one name and description is critiqued once and the second batch is used', async () => {
    const alike = {
      themes: Array.from({ length: 5 }, (_, i) => ({
        metadata: { name: `Neon ${i + 1}`, description: 'Same neon.' },
        theme: { terminal: { background: `#0${i}0${i}1${i}`, foreground: '#222222' }, app: { shell: { accent: `#${i}${i}00ff` } } },
      })),
    };
    const call = fake(`Sure! ${JSON.stringify(alike)} Done.`, JSON.stringify(themes(5)));
    const candidates = await generateThemeCandidates(config(), brief(), { call });
    expect(call).toHaveBeenCalledTimes(2);
    const critique = call.mock.calls[1]![0].userPrompt;
    expect(critique).toContain('Your previous batch did not meet the brief.');
    expect(critique).toContain('- The candidate names still read like small variations of one base idea.');
    expect(critique).toContain('- The candidate descriptions are still too repetitive.');
    expect(candidates[0]!.name).toBe('Ember');
  });

  it.each([
    ['empty brief', config(), brief({ prompt: '  ' }), 'Describe the theme first.'],
    ['no surface', config(), brief({ scope: Object.fromEntries(Object.keys(initialBrief().scope).map((k) => [k, false])) }), 'Turn on at least one theme surface before generating.'],
    ['unknown provider', config({ providerId: 'zz' }), brief(), 'Choose a valid theme designer provider first.'],
    ['no endpoint', config({}, { endpoint: ' ' }), brief(), 'The selected theme designer provider is missing an endpoint.'],
    ['no model', config({}, { model: '' }), brief(), 'The selected theme designer provider is missing a model id.'],
    ['no key', config({}, { apiKey: '' }), brief(), 'The selected theme designer provider is missing an API key.'],
  ])('%s is refused before any request', async (_name, c, b, message) => {
    const call = fake();
    await expect(generateThemeCandidates(c, b, { call })).rejects.toThrow(message);
    expect(call).not.toHaveBeenCalled();
  });

  it('reads the object from whole text, a fence, or the outer braces', () => {
    expect(extractJsonText(' {"a":1} ')).toBe('{"a":1}');
    expect(extractJsonText('x ``` {"b":2} ``` y')).toBe('{"b":2}');
    expect(extractJsonText('x {"c":{}} y')).toBe('{"c":{}}');
    expect(extractJsonText('no json')).toBe('no json');
  });
});

describe('prompts', () => {
  const userBrief = brief({
    prompt: '  christmas lights ',
    gradientIntensity: 80,
    scope: { ...initialBrief().scope, effects: false, presetDock: false },
    referenceImage: { name: ' tree.png ', mimeType: 'image/png', dataUrl: 'data:' },
  });
  const user = buildThemeUserPrompt(userBrief);
  const cases: Array<[string, string]> = [
    ['system.txt', THEME_SYSTEM_PROMPT],
    ['user.txt', user],
    ['user-plain.txt', buildThemeUserPrompt(brief())],
    ['repair.txt', buildThemeRepairPrompt(user, 'Unexpected end of JSON input', '  {"themes": [  ')],
    ['critique.txt', buildThemeCritiquePrompt(user, ['First issue.', 'Second issue.'], '{"themes":[]}')],
  ];
  it.each(cases)('%s equals its golden file', (file, text) => {
    expect(text).toBe(golden(file));
  });
});
