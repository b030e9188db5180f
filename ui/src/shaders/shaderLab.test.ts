import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { defaultConfig } from '../config/defaults';
import type { EffectsSettings } from '../config/types';
import { englishTable } from '../i18n';
import { buildCustomShaderFile, libraryShaderId, readCustomShaderFile, readShaderLibrary, serializeCustomShaderFile } from './customShaderFile';
import { SHADER_LAB_PRESETS, shaderLabPresetById } from '../config/shaders/presets';
import {
  checkedUpdateEffects,
  choosePreset,
  currentShaderIdentity,
  editDraft,
  loadSavedShader,
  refreshLibrary,
  resetShaderLabEditor,
  saveCurrentShader,
  setSaveFields,
  setShaderLabDeps,
  shaderLabStatus,
  toggleShaderLab,
  useShaderLabEditor,
  type ShaderLabDeps,
} from './shaderLabEditor';

const doc = (patch: Record<string, unknown> = {}, metadata: Record<string, unknown> = {}) =>
  JSON.stringify({
    version: 1,
    metadata: { id: 'warm', name: 'Warm', description: 'd', defaultStrength: 40, createdAt: 'a', updatedAt: 'b', ...metadata },
    shader: { fragmentShaderSource: 'void main() {}' },
    ...patch,
  });

describe('custom shader documents', () => {
  it.each([
    ['not JSON', '{', null],
    ['an array', '[]', null],
    ['version 2', doc({ version: 2 }), null],
    ['no id', doc({}, { id: '' }), null],
    ['no name', doc({}, { name: undefined }), null],
    ['a text strength', doc({}, { defaultStrength: '40' }), null],
    ['no source', doc({ shader: {} }), null],
    ['strength 142.6', doc({}, { defaultStrength: 142.6 }), 100],
    ['strength -3', doc({}, { defaultStrength: -3 }), 0],
    ['strength 40.5', doc({}, { defaultStrength: 40.5 }), 41],
  ])('%s', (_what, text, strength) => {
    const file = readCustomShaderFile(text);
    if (strength === null) expect(file).toBeNull();
    else expect(file?.metadata.defaultStrength).toBe(strength);
  });

  it('defaults the description and keeps the existing id and creation time on save', () => {
    expect(readCustomShaderFile(doc({}, { description: undefined }))?.metadata.description).toBe('');
    const now = new Date('2026-03-04T05:06:07.089Z');
    const fresh = buildCustomShaderFile('  !!!  ', ' note ', 'src', 55.5, null, now);
    expect(fresh.metadata).toEqual({ id: 'custom-shader', name: '!!!', description: 'note', defaultStrength: 56, createdAt: '2026-03-04T05:06:07.089Z', updatedAt: '2026-03-04T05:06:07.089Z' });
    expect(buildCustomShaderFile('Warm CRT Bloom', '', 's', 10).metadata.id).toBe('warm-crt-bloom');
    const later = buildCustomShaderFile('Other', '', 's', 10, fresh, new Date('2027-01-01T00:00:00.000Z'));
    expect([later.metadata.id, later.metadata.createdAt, later.metadata.updatedAt]).toEqual(['custom-shader', fresh.metadata.createdAt, '2027-01-01T00:00:00.000Z']);
    expect(serializeCustomShaderFile(fresh)).toBe(JSON.stringify(fresh, null, 2));
  });

  it.each([
    ['a new identifier', 'Cold Glow', 'cold-glow'],
    ['the same name replaces its own file', 'Warm', 'warm'],
    ['another name holding the identifier takes the first free one', 'Warm!', 'warm-3'],
    ['a name of punctuation only', '!!!', 'custom-shader-2'],
  ])('saves %s', (_what, name, id) => {
    const library = readShaderLibrary([doc(), doc({}, { id: 'warm-2', name: 'Warm 2' }), doc({}, { id: 'custom-shader', name: '???' })]);
    expect(libraryShaderId(name, library)).toBe(id);
  });

  it('reads a library newest first, skipping unreadable files', () => {
    const library = readShaderLibrary([doc({}, { id: 'a', updatedAt: '2026-01-01T00:00:00.000Z' }), 'junk', doc({}, { id: 'b', updatedAt: '2026-02-01T00:00:00.000Z' })]);
    expect(library.map((file) => file.metadata.id)).toEqual(['b', 'a']);
  });
});

const t = (key: string, options?: Record<string, unknown>) => {
  let value: unknown = englishTable;
  for (const part of key.split('.')) value = (value as Record<string, unknown>)[part];
  return String(value).replace(/\{\{(\w+)\}\}/g, (_m, name: string) => String(options?.[name]));
};

describe('the Shader Lab editor', () => {
  let effects: EffectsSettings;
  let deps: ShaderLabDeps & { saved: Array<[string, string]>; files: string[]; events: unknown[] };
  const good = shaderLabPresetById('passthrough').fragmentShaderSource;

  beforeEach(() => {
    vi.useFakeTimers();
    effects = { ...defaultConfig.effects };
    const saved: Array<[string, string]> = [];
    const files: string[] = [];
    const events: unknown[] = [];
    deps = {
      saved,
      files,
      events,
      effects: () => effects,
      updateEffects: (patch) => {
        effects = { ...effects, ...patch };
      },
      validate: (source) => (source.includes('@') ? { valid: false, error: "ERROR: 0:40: '@' : syntax error" } : source.includes('#empty') ? { valid: false, error: '' } : { valid: true, error: '' }),
      listCustomShaders: async () => [...files],
      saveCustomShader: async (id, content) => {
        saved.push([id, content]);
        files.push(content);
        return `${id}.json`;
      },
      getCustomShadersPathDisplay: async () => '/home/u/.harrowmint/profiles/default/shaders',
      track: (event, props) => events.push([event, props]),
      t,
      setTimeout: (callback, ms) => setTimeout(callback, ms),
      clearTimeout: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
    };
    setShaderLabDeps(deps);
    resetShaderLabEditor();
  });

  afterEach(() => {
    setShaderLabDeps(null);
    vi.useRealTimers();
  });

  const status = () => shaderLabStatus(useShaderLabEditor.getState(), effects.shaderLabFragmentShader);

  it('validates the draft 160 ms after the last edit; an error keeps the live shader, a fix applies', () => {
    const live = effects.shaderLabFragmentShader;
    expect(status().title).toBe('Live preview active');
    editDraft(`${live}@`);
    expect(status().title).toBe('Compiling draft...');
    vi.advanceTimersByTime(100);
    editDraft(`${live}@@`);
    vi.advanceTimersByTime(100);
    expect(status().title).toBe('Compiling draft...');
    vi.advanceTimersByTime(60);
    expect(status()).toMatchObject({ kind: 'error', title: 'Compile error', line: "ERROR: 0:40: '@' : syntax error" });
    expect(effects.shaderLabFragmentShader).toBe(live);
    editDraft(`${live} #empty`);
    vi.advanceTimersByTime(160);
    expect(status().line).toBe('Shader compilation failed.');
    editDraft(`${live}\n// tuned`);
    vi.advanceTimersByTime(159);
    expect(effects.shaderLabFragmentShader).toBe(live);
    vi.advanceTimersByTime(1);
    expect(effects.shaderLabFragmentShader).toBe(`${live}\n// tuned`);
    expect(status().title).toBe('Live preview active');
  });

  it('reads as "Custom shader" once one character differs from every preset, and as the preset again after a reset', () => {
    expect(currentShaderIdentity(effects.shaderLabFragmentShader).label).toBe('Thin Text');
    editDraft(`${effects.shaderLabFragmentShader} `);
    vi.advanceTimersByTime(160);
    expect(currentShaderIdentity(effects.shaderLabFragmentShader)).toEqual({ label: 'Custom shader', description: t('effects.shaderLab.customDescription') });
    choosePreset('thin-text');
    expect(currentShaderIdentity(effects.shaderLabFragmentShader).label).toBe('Thin Text');
  });

  it('choosing a preset while off switches Shader Lab on with its default strength', () => {
    effects.shaderLabEnabled = false;
    choosePreset('retro-crt');
    expect(effects).toMatchObject({ shaderLabEnabled: true, shaderLabStrength: 38, shaderLabPreset: 'retro-crt', shaderLabFragmentShader: shaderLabPresetById('retro-crt').fragmentShaderSource });
    expect(useShaderLabEditor.getState()).toMatchObject({ name: 'Retro CRT', error: '' });
    toggleShaderLab(false);
    expect(deps.events).toEqual([
      ['shader_lab_preset_applied', { surface: 'settings-window', presetKind: 'retro-crt' }],
      ['shader_lab_toggled', { surface: 'settings-window', success: false, mode: 'focused-pane' }],
    ]);
  });

  it('saves the draft under the name, reloads the library and reuses the document of the same name', async () => {
    setSaveFields({ name: '  ' });
    expect(await saveCurrentShader()).toBe(false);
    expect(useShaderLabEditor.getState().status).toBe('Give the shader a name before saving it.');
    setSaveFields({ name: ' Warm Glow ', description: ' amber ' });
    editDraft(`${good}@`);
    expect(await saveCurrentShader()).toBe(true);
    expect(deps.saved[0]![0]).toBe('warm-glow');
    expect(JSON.parse(deps.saved[0]![1]).shader.fragmentShaderSource).toBe(`${good}@`);
    expect(useShaderLabEditor.getState()).toMatchObject({ status: 'Saved "Warm Glow" to your profile shader folder.', name: 'Warm Glow', description: 'amber' });
    expect(useShaderLabEditor.getState().library).toHaveLength(1);
    const created = useShaderLabEditor.getState().library[0]!.metadata.createdAt;
    vi.setSystemTime(new Date(Date.now() + 5000));
    await saveCurrentShader();
    expect(JSON.parse(deps.saved[1]![1]).metadata.createdAt).toBe(created);
    deps.saveCustomShader = async () => {
      throw new Error('Disk full.');
    };
    await saveCurrentShader();
    expect(useShaderLabEditor.getState().status).toBe('Disk full.');
    deps.listCustomShaders = () => Promise.reject(null);
    await refreshLibrary();
    expect(useShaderLabEditor.getState().status).toBe('Could not load saved custom shaders.');
  });

  it('never puts a saved shader or a theme shader that does not compile live', async () => {
    const live = effects.shaderLabFragmentShader;
    deps.files.push(doc({ shader: { fragmentShaderSource: 'broken @' } }));
    await refreshLibrary();
    expect(loadSavedShader(useShaderLabEditor.getState().library[0]!)).toBe(false);
    expect(effects.shaderLabFragmentShader).toBe(live);
    expect(status()).toMatchObject({ title: 'Compile error' });
    expect(useShaderLabEditor.getState().draft).toBe('broken @');

    expect(checkedUpdateEffects({ shaderLabFragmentShader: 'theme @', hsyncEnabled: true, shaderLabStrength: 12 })).toEqual({ rejected: "ERROR: 0:40: '@' : syntax error" });
    expect(effects).toMatchObject({ shaderLabFragmentShader: live, hsyncEnabled: true, shaderLabStrength: 12 });
    expect(useShaderLabEditor.getState().draft).toBe('theme @');
    expect(checkedUpdateEffects({ shaderLabFragmentShader: good })).toEqual({ rejected: null });
    expect(effects.shaderLabFragmentShader).toBe(good);
  });

  it('has the 17 presets in menu order', () => {
    expect(SHADER_LAB_PRESETS.map((preset) => preset.id)).toEqual([
      'thin-text', 'chromatic-ghost', 'retro-crt', 'shadow-mask', 'bloom-halo', 'amber-phosphor', 'signal-dither', 'negative',
      'water-ripple', 'night-spotlight', 'soft-tft', 'twitch-split', 'passthrough', 'aquarium-view-bold', 'bold-interlaced-crt-bold',
      'spiral-twist-balanced', 'too-much-acid',
    ]);
  });
});
