import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { AssistantCompletionRequest } from '../backend/types';
import { defaultConfig } from '../config/defaults';
import { appI18n } from '../i18n';
import { useConfigStore } from '../stores/configStore';
import { registerShaderGenerationPanel } from './generationSlot';
import { ShaderDesignerPanel } from './ShaderDesignerPanel';
import { defaultShaderDesignerPanelDeps, setShaderDesignerPanelDeps } from './shaderDesignerPanel';
import { ShaderLabCard } from './ShaderLabCard';
import { defaultShaderLabDeps, setShaderLabDeps } from './shaderLabEditor';

const SOURCE = (tag: string) => `precision mediump float;\nvoid main() { gl_FragColor = vec4(0.0); } // ${tag}`;
const compiles = (source: string) => (source.includes('iTime') ? { valid: false, error: "ERROR: 0:1: 'iTime' : undeclared identifier" } : { valid: true, error: '' });
const reply = (name: string, source = SOURCE(name)) => ({ content: JSON.stringify({ name, description: '', defaultStrength: 30, fragmentShaderSource: source }), model: 'm' });
const stored = (id: string, name: string) =>
  JSON.stringify({ version: 1, metadata: { id, name, description: '', defaultStrength: 10, createdAt: 'a', updatedAt: 'b' }, shader: { fragmentShaderSource: 'x' } });

describe('the Vibe Code Shaders panel', () => {
  let replies: Array<{ content: string; model: string } | string>;
  let requests: AssistantCompletionRequest[];
  let files: Map<string, string>;
  let saved: string[];
  let events: unknown[];

  beforeEach(() => {
    void appI18n();
    replies = [];
    requests = [];
    files = new Map([['glow-subtle', stored('glow-subtle', 'Glow: Subtle')]]);
    saved = [];
    events = [];
    const provider = { id: 'p1', name: 'P', endpoint: 'http://127.0.0.1:9/v1/chat/completions', apiKey: 'k', model: 'm' };
    useConfigStore.setState({
      config: {
        ...defaultConfig,
        assistant: { ...defaultConfig.assistant, activeProviderId: 'p1', namedProviders: [provider], themeDesigner: { ...defaultConfig.assistant.themeDesigner, providerId: 'p1' } },
        effects: { ...defaultConfig.effects, shaderLabEnabled: false },
      },
    });
    setShaderLabDeps({
      ...defaultShaderLabDeps,
      validate: compiles,
      listCustomShaders: async () => [...files.values()],
      saveCustomShader: async (id, content) => {
        saved.push(id);
        files.set(id, content);
        return id;
      },
      getCustomShadersPathDisplay: async () => '/tmp/shaders',
      track: () => undefined,
    });
    setShaderDesignerPanelDeps({
      ...defaultShaderDesignerPanelDeps,
      call: async (request) => {
        requests.push(request);
        const next = replies.shift();
        if (typeof next === 'string') throw next;
        if (!next) throw 'no reply planned';
        return next;
      },
      track: (event, props) => events.push([event, props]),
    });
    registerShaderGenerationPanel((props) => <ShaderDesignerPanel {...props} validate={compiles} />);
  });

  afterEach(() => {
    cleanup();
    registerShaderGenerationPanel(null);
    setShaderLabDeps(null);
    setShaderDesignerPanelDeps(null);
  });

  const click = (name: string, index = 0) => act(async () => {
    fireEvent.click(document.querySelectorAll(`button[name="${name}"]`)[index]!);
  });
  const status = () => screen.queryByTestId('shader-designer-status')?.textContent;
  const effects = () => useConfigStore.getState().config.effects;

  it('asks for a brief, then shows three cards and loads the first variant live', async () => {
    render(<ShaderLabCard />);
    expect(screen.getByText('Vibe Code Shaders')).toBeTruthy();
    await click('generateShaderVariants');
    expect(status()).toBe('Describe the effect you want before generating a shader.');
    expect(requests).toHaveLength(0);

    replies = [reply('Glow'), reply('Glow'), reply('Glow')];
    fireEvent.change(screen.getByRole('textbox', { name: 'Shader brief' }), { target: { value: 'warm glow' } });
    await click('generateShaderVariants');
    const cards = [...document.querySelectorAll('[data-variant-index] strong')].map((node) => node.textContent);
    expect(cards).toEqual(['Glow (Subtle)', 'Glow (Balanced)', 'Glow (Bold)']);
    expect(status()).toBe('Generated 3 shader variants. Glow (Subtle) is loaded first so you can click through the others and keep the best one.');
    expect(effects()).toMatchObject({ shaderLabEnabled: true, shaderLabStrength: 30, shaderLabFragmentShader: SOURCE('Glow') });
    expect((screen.getByRole('textbox', { name: 'Saved shader name' }) as HTMLInputElement).value).toBe('Glow (Subtle)');
    expect(requests[0]!.userPrompt).toContain('Current shader slot: Thin Text');
    expect(events).toEqual([['shader_designer_generated', { surface: 'settings-window', featureKey: 'vibeCodeShaders', presetKind: 'Thin Text:batch' }]]);

    await click('loadVariant', 2);
    expect(effects().shaderLabFragmentShader).toBe(SOURCE('Glow'));
    expect((screen.getByRole('textbox', { name: 'Saved shader name' }) as HTMLInputElement).value).toBe('Glow (Bold)');
  });

  it('keeps the live shader and the earlier cards when a batch fails, and says why', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    render(<ShaderLabCard />);
    fireEvent.change(screen.getByRole('textbox', { name: 'Shader brief' }), { target: { value: 'glitch' } });
    replies = [reply('A'), reply('B'), reply('C')];
    await click('generateShaderVariants');
    const live = effects().shaderLabFragmentShader;
    replies = [reply('D'), reply('E', 'void main() { gl_FragColor = vec4(iTime); }')];
    await click('generateShaderVariants');
    expect(status()).toBe("ERROR: 0:1: 'iTime' : undeclared identifier");
    expect(effects().shaderLabFragmentShader).toBe(live);
    expect([...document.querySelectorAll('[data-variant-index] strong')].map((node) => node.textContent)).toEqual(['A (Subtle)', 'B (Balanced)', 'C (Bold)']);
    expect(errors).toHaveBeenCalledWith('[harrowmint:shaderDesigner] Generation failed:', "ERROR: 0:1: 'iTime' : undeclared identifier");
    errors.mockRestore();
  });

  it('shows "Generating Variants..." while busy, and a batch that ends after the card is gone changes nothing', async () => {
    let release: (value: { content: string; model: string }) => void = () => undefined;
    setShaderDesignerPanelDeps({
      ...defaultShaderDesignerPanelDeps,
      call: () => new Promise((resolve) => {
        release = resolve;
      }),
      track: () => undefined,
    });
    render(<ShaderLabCard />);
    fireEvent.change(screen.getByRole('textbox', { name: 'Shader brief' }), { target: { value: 'glow' } });
    await click('generateShaderVariants');
    const button = document.querySelector('button[name="generateShaderVariants"]') as HTMLButtonElement;
    expect([button.textContent, button.disabled]).toEqual(['Generating Variants...', true]);
    const live = effects().shaderLabFragmentShader;
    cleanup();
    for (let i = 0; i < 3; i += 1) {
      await act(async () => {
        release(reply('Late'));
      });
    }
    expect(effects().shaderLabFragmentShader).toBe(live);
    render(<ShaderLabCard />);
    expect(document.querySelectorAll('[data-variant-index]')).toHaveLength(0);
    expect(status()).toBeUndefined();
  });

  it('saves a variant with its own source and strength, never over a saved shader of another name', async () => {
    render(<ShaderLabCard />);
    await act(async () => undefined);
    fireEvent.change(screen.getByRole('textbox', { name: 'Shader brief' }), { target: { value: 'glow' } });
    replies = [reply('Glow'), reply('Glow'), reply('Glow')];
    await click('generateShaderVariants');
    await click('saveVariant', 0);
    await click('saveVariant', 0);
    await click('saveVariant', 1);
    // "Glow (Subtle)" reads as glow-subtle, which "Glow: Subtle" holds; saving it again replaces its own file.
    expect(saved).toEqual(['glow-subtle-2', 'glow-subtle-2', 'glow-balanced']);
    expect(JSON.parse(files.get('glow-subtle')!).metadata.name).toBe('Glow: Subtle');
    const doc = JSON.parse(files.get('glow-balanced')!);
    expect(doc.metadata).toMatchObject({ name: 'Glow (Balanced)', defaultStrength: 30 });
    expect(doc.shader.fragmentShaderSource).toBe(SOURCE('Glow'));
    expect(screen.getByTestId('shader-lab-library-status').textContent).toBe('Saved "Glow (Balanced)" to your profile shader folder.');
  });
});
