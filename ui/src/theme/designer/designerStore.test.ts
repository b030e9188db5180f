import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { freshDefaultConfig } from '../../config/defaults';
import { resetConfigStore, setConfigStoreIO, useConfigStore } from '../../stores/configStore';
import { readThemeDocument } from '../../config/themes/documents';
import { resetThemesPageStore, setThemesPageIO, useThemesPageStore } from '../themesPageStore';
import { initialBrief } from './brief';
import { buildCandidate } from './candidate';
import { normalizeBatch, type ReplyTheme } from './normalize';
import { resetDesignerStore, setDesignerDeps, useDesignerStore } from './designerStore';

const designer = () => useDesignerStore.getState();
const saves: unknown[] = [];

function candidate(id: string, background: string) {
  const theme: ReplyTheme = {
    metadata: { id, name: `Theme ${id || 'x'}`, description: 'd', mood: 'stylized' },
    theme: { mode: 'dark', terminal: { background, foreground: '#f0f0f0' }, app: { shell: { accent: '#ff8800' } } },
    effects: {},
  };
  const brief = { ...initialBrief(), prompt: 'p' };
  return buildCandidate(normalizeBatch([theme], brief).themes[0]!, 1, freshDefaultConfig(), brief.scope);
}

function folder(initial: Record<string, string> = {}) {
  const files = new Map(Object.entries(initial));
  setThemesPageIO({
    listCustomThemes: async () => [...files.values()],
    saveCustomTheme: async (name, content) => void files.set(name, content),
    getCustomThemesPathDisplay: async () => '/t',
    track: () => undefined,
  });
  return files;
}

beforeEach(() => {
  saves.length = 0;
  resetConfigStore();
  setConfigStoreIO({
    saveConfig: async (c: unknown) => void saves.push(c),
    listWindows: async () => [],
    emitTo: async () => undefined,
    windowLabel: () => null,
  } as never);
  useConfigStore.setState({ config: freshDefaultConfig(), loaded: true });
});

afterEach(() => {
  resetDesignerStore();
  resetThemesPageStore();
  resetConfigStore();
  vi.useRealTimers();
});

describe('preview, apply and save', () => {
  it('Try 15s shows the candidate in this window only and puts the old look back after 15 s', () => {
    vi.useFakeTimers();
    const before = useConfigStore.getState().config.theme.terminal.background;
    useThemesPageStore.setState({ name: 'mine', description: 'own' });
    const c = candidate('a', '#102030');
    designer().tryCandidate(c);
    expect(useConfigStore.getState().config.theme.terminal.background).toBe(c.config.theme.terminal.background);
    expect(designer().status).toBe(`Previewing "${c.name}" for 15 seconds.`);
    vi.advanceTimersByTime(5_000);
    expect(designer().remainingSeconds).toBe(10);
    useThemesPageStore.setState({ name: 'changed' });
    vi.advanceTimersByTime(10_000);
    expect(useConfigStore.getState().config.theme.terminal.background).toBe(before);
    expect(useThemesPageStore.getState().name).toBe('mine');
    expect(designer().preview).toBeNull();
    expect(designer().status).toBe(`Reverted temporary preview of "${c.name}" after 15 seconds.`);
    vi.advanceTimersByTime(2_000);
    expect(saves).toEqual([]);
  });

  it('Apply Now during a preview ends it first, persists, and no timer reverts later', () => {
    vi.useFakeTimers();
    const a = candidate('a', '#102030');
    const b = candidate('b', '#302010');
    designer().tryCandidate(a);
    designer().applyCandidate(b);
    expect(useConfigStore.getState().isPreviewing()).toBe(false);
    vi.advanceTimersByTime(20_000);
    const config = useConfigStore.getState().config;
    expect(config.theme.terminal.background).toBe(b.config.theme.terminal.background);
    expect(config.theme.presetState).toMatchObject({ activeCustomThemeId: null, lastAppliedTarget: 'custom' });
    expect(designer().status).toBe(`Applied generated theme "${b.name}".`);
    expect(saves.length).toBeGreaterThan(0);
  });

  it('another edit ends the preview and the section notices', () => {
    vi.useFakeTimers();
    designer().tryCandidate(candidate('a', '#102030'));
    useConfigStore.getState().updateTheme({ mode: 'light' });
    vi.advanceTimersByTime(300);
    expect(designer().preview).toBeNull();
  });

  it('Save to Library never overwrites: two vibe-1 saves and a house id get free ids', async () => {
    const files = folder();
    await designer().saveCandidate(candidate('', '#102030'));
    await designer().saveCandidate(candidate('', '#203040'));
    await designer().saveCandidate(candidate('basic2', '#304050'));
    expect([...files.keys()]).toEqual(['vibe-1', 'vibe-1-2', 'basic2-2']);
    const doc = readThemeDocument(files.get('vibe-1-2')!)!;
    expect(doc.metadata.id).toBe('vibe-1-2');
    expect(useConfigStore.getState().config.theme.presetState.activeCustomThemeId).toBe('basic2-2');
    expect(designer().status).toBe('Saved generated theme "Theme basic2" to your profile theme folder.');
  });
});

describe('section checks', () => {
  it.each([
    ['no brief', { prompt: ' ' }, false, 'Describe the mood or workspace before generating themes.'],
    ['an image without image input', { prompt: 'x', referenceImage: { name: 'a.png', mimeType: 'image/png', dataUrl: 'data:' } }, false, 'Enable image input for the selected model before sending the reference image.'],
  ])('%s', async (_name, brief, vision, status) => {
    useConfigStore.getState().updateConfig({ assistant: { themeDesigner: { supportsVision: vision } } });
    useDesignerStore.setState({ brief: { ...initialBrief(), ...brief } });
    await designer().generate();
    expect(designer().status).toBe(status);
  });

  it.each([
    [new File(['x'], 'notes.txt', { type: 'text/plain' }), 'Choose an image file for the reference input.'],
    [new File([new Uint8Array(6 * 1024 * 1024 + 1)], 'big.png', { type: 'image/png' }), 'Reference images should stay under 6 MB for the first pass.'],
  ])('a reference file %#: refused', async (file, status) => {
    await designer().addReferenceFile(file);
    expect(designer().status).toBe(status);
    expect(designer().brief.referenceImage).toBeNull();
  });

  it('an image file becomes the reference and turns image input on', async () => {
    // No type: the name decides, and the MIME type reads image/png.
    await designer().addReferenceFile(new File(['png'], 'mood.png', { type: '' }));
    expect(designer().brief.referenceImage).toMatchObject({ name: 'mood.png', mimeType: 'image/png' });
    expect(useConfigStore.getState().config.assistant.themeDesigner.supportsVision).toBe(true);
  });
});

describe('model discovery', () => {
  function withProvider(apiKey: string) {
    const config = freshDefaultConfig();
    config.assistant.namedProviders = [{ id: 'p', name: 'P', endpoint: 'http://127.0.0.1:9/v1/chat/completions', apiKey, model: 'pm' }];
    config.assistant.themeDesigner.providerId = 'p';
    config.assistant.activeProviderId = 'other';
    useConfigStore.setState({ config });
  }

  it('waits 350 ms, says what it loaded, and does not ask again for the same provider and key', async () => {
    vi.useFakeTimers();
    withProvider('k');
    const models = vi.fn().mockResolvedValue({ endpoint: 'http://127.0.0.1:9/v1/models', models: ['a', 'b'] });
    setDesignerDeps({ models });
    designer().scheduleModelDiscovery();
    await vi.advanceTimersByTimeAsync(300);
    expect(models).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(100);
    expect(designer().modelStatus).toBe('Loaded 2 model ids from http://127.0.0.1:9/v1/models. Resolved model: pm.');
    designer().scheduleModelDiscovery();
    await vi.advanceTimersByTimeAsync(1000);
    expect(models).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['no key', 'k0', '', null, 'Add an API key for the selected theme designer provider to auto-load model ids.'],
    ['an empty list, by hand', 'k', 'manual', [], 'Checked http://127.0.0.1:9/v1/models, but it did not return any model ids.'],
    ['an empty list, automatically', 'k', 'auto', [], 'Checked http://127.0.0.1:9/v1/models, but it did not return any model ids. Manual entry still works.'],
    ['a failure', 'k', 'manual', 'Model discovery returned 500', 'Model discovery returned 500'],
  ])('%s', async (_name, key, how, answer, status) => {
    vi.useFakeTimers();
    withProvider(key === 'k0' ? '' : key);
    const models =
      typeof answer === 'string'
        ? vi.fn().mockRejectedValue(answer)
        : vi.fn().mockResolvedValue({ endpoint: 'http://127.0.0.1:9/v1/models', models: answer ?? [] });
    setDesignerDeps({ models });
    if (how === 'manual') await designer().refreshModels();
    else {
      designer().scheduleModelDiscovery();
      await vi.advanceTimersByTimeAsync(400);
    }
    expect(designer().modelStatus).toBe(status);
  });

  it('an unknown provider is named before anything loads', async () => {
    useConfigStore.getState().updateConfig({ assistant: { themeDesigner: { providerId: 'gone' }, activeProviderId: 'gone' } });
    await designer().refreshModels();
    expect(designer().modelStatus).toBe('Select a theme designer provider before loading models.');
  });
});
