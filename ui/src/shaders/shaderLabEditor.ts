// The Shader Lab editor's window state and actions: the draft (validated 160 ms after
// the last edit and applied only once it compiles), the save fields, and the saved-shader
// library. No source reaches the live setting without compiling first.

import { create } from 'zustand';
import * as backend from '../backend';
import type { EffectsSettings } from '../config/types';
import { validateFragmentShader, type ValidationResult } from '../effects/webglProgram';
import { appI18n } from '../i18n';
import { errorMessage } from '../services/errors';
import { track } from '../reporting/usage';
import { useConfigStore } from '../stores/configStore';
import { SHADER_LAB_UNIFORMS } from '../config/shaders/contract';
import {
  buildCustomShaderFile,
  libraryShaderId,
  readShaderLibrary,
  serializeCustomShaderFile,
  type CustomShaderFile,
} from './customShaderFile';
import { SHADER_LAB_PRESETS, shaderLabPresetById, type ShaderLabPreset } from '../config/shaders/presets';

export const DRAFT_WAIT_MS = 160;

export interface ShaderLabDeps {
  effects(): EffectsSettings;
  updateEffects(patch: Partial<EffectsSettings>): void;
  validate(source: string): ValidationResult;
  listCustomShaders(): Promise<string[]>;
  saveCustomShader(id: string, content: string): Promise<unknown>;
  getCustomShadersPathDisplay(): Promise<string>;
  track(event: string, props: Record<string, unknown>): void;
  t(key: string, options?: Record<string, unknown>): string;
  setTimeout(callback: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

export const defaultShaderLabDeps: ShaderLabDeps = {
  effects: () => useConfigStore.getState().config.effects,
  updateEffects: (patch) => useConfigStore.getState().updateEffects(patch),
  validate: (source) => validateFragmentShader(source, SHADER_LAB_UNIFORMS, 'shader-lab-draft'),
  listCustomShaders: () => backend.listCustomShaders(),
  saveCustomShader: (id, content) => backend.saveCustomShader(id, content),
  getCustomShadersPathDisplay: () => backend.getCustomShadersPathDisplay(),
  track: (event, props) => track(event, props),
  t: (key, options) => appI18n().t(key, options ?? {}) as string,
  setTimeout: (callback, ms) => setTimeout(callback, ms),
  clearTimeout: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
};

let deps: ShaderLabDeps = defaultShaderLabDeps;

export function setShaderLabDeps(next: ShaderLabDeps | null): void {
  deps = next ?? defaultShaderLabDeps;
}

export interface ShaderLabEditorState {
  draft: string;
  error: string;
  compiling: boolean;
  name: string;
  description: string;
  library: CustomShaderFile[];
  folder: string;
  status: string;
}

export function presetOfSource(source: string): ShaderLabPreset | null {
  return SHADER_LAB_PRESETS.find((preset) => preset.fragmentShaderSource === source) ?? null;
}

/** The label and description the active source reads as. */
export function currentShaderIdentity(source: string): { label: string; description: string } {
  const preset = presetOfSource(source);
  if (preset) return { label: preset.label, description: preset.description };
  return { label: deps.t('effects.shaderLab.customLabel'), description: deps.t('effects.shaderLab.customDescription') };
}

export type ShaderLabStatusKind = 'compiling' | 'error' | 'waiting' | 'live';

export function shaderLabStatus(state: Pick<ShaderLabEditorState, 'draft' | 'error' | 'compiling'>, active: string) {
  const kind: ShaderLabStatusKind = state.compiling ? 'compiling' : state.error ? 'error' : state.draft !== active ? 'waiting' : 'live';
  const titles = { compiling: 'statusCompiling', error: 'statusError', waiting: 'statusWaiting', live: 'statusLive' } as const;
  const line = state.error
    ? state.error
    : state.draft !== active
      ? deps.t('effects.shaderLab.lineWaiting')
      : deps.t('effects.shaderLab.lineLive');
  return { kind, title: deps.t(`effects.shaderLab.${titles[kind]}`), line };
}

function initialState(): ShaderLabEditorState {
  const active = deps.effects().shaderLabFragmentShader;
  const identity = currentShaderIdentity(active);
  return { draft: active, error: '', compiling: false, name: identity.label, description: identity.description, library: [], folder: '', status: '' };
}

let draftTimer: unknown = null;

function cancelDraftTimer(): void {
  if (draftTimer !== null) deps.clearTimeout(draftTimer);
  draftTimer = null;
}

export const useShaderLabEditor = create<ShaderLabEditorState>()(() => initialState());

function set(patch: Partial<ShaderLabEditorState>): void {
  useShaderLabEditor.setState(patch);
}

/** Starts the editor afresh from the live settings (a new card). */
export function resetShaderLabEditor(): void {
  cancelDraftTimer();
  useShaderLabEditor.setState(initialState(), true);
}

/** The live source changed (here or in another window): the draft follows it. */
export function activeSourceChanged(source: string): void {
  cancelDraftTimer();
  set({ draft: source, error: '', compiling: false });
}

function compileDraft(): void {
  draftTimer = null;
  const draft = useShaderLabEditor.getState().draft;
  if (draft === deps.effects().shaderLabFragmentShader) {
    set({ compiling: false, error: '' });
    return;
  }
  const result = deps.validate(draft);
  if (result.valid) {
    set({ compiling: false, error: '' });
    deps.updateEffects({ shaderLabFragmentShader: draft });
  } else {
    set({ compiling: false, error: result.error || deps.t('effects.shaderLab.compileFailed') });
  }
}

export function editDraft(text: string): void {
  cancelDraftTimer();
  if (text === deps.effects().shaderLabFragmentShader) {
    set({ draft: text, compiling: false, error: '' });
    return;
  }
  set({ draft: text, compiling: true });
  draftTimer = deps.setTimeout(compileDraft, DRAFT_WAIT_MS);
}

/** A source that did not compile: it goes into the draft with its error; the live one stays. */
export function rejectSource(source: string, error: string): void {
  cancelDraftTimer();
  set({ draft: source, compiling: false, error: error || deps.t('effects.shaderLab.compileFailed') });
}

/**
 * Loads a shader into the editor and the live settings, once it compiles. Answers false
 * (and leaves the live shader as it was) when it does not.
 */
export function loadShader(source: string, strength: number, name?: string, description?: string): boolean {
  const fields: Partial<ShaderLabEditorState> = {};
  if (name !== undefined) fields.name = name;
  if (description !== undefined) fields.description = description;
  // Built-in presets are known to compile; anything else is checked first.
  if (source !== deps.effects().shaderLabFragmentShader && !presetOfSource(source)) {
    const result = deps.validate(source);
    if (!result.valid) {
      set(fields);
      rejectSource(source, result.error);
      return false;
    }
  }
  cancelDraftTimer();
  set({ ...fields, error: '', draft: source, compiling: false });
  deps.updateEffects({ shaderLabEnabled: true, shaderLabStrength: strength, shaderLabFragmentShader: source });
  return true;
}

export function choosePreset(id: string, surface = 'settings-window'): void {
  const preset = shaderLabPresetById(id);
  loadShader(preset.fragmentShaderSource, preset.defaultStrength, preset.label, preset.description);
  deps.updateEffects({ shaderLabPreset: preset.id });
  deps.track('shader_lab_preset_applied', { surface, presetKind: preset.id });
}

export function toggleShaderLab(enabled: boolean, surface = 'settings-window'): void {
  deps.updateEffects({ shaderLabEnabled: enabled });
  deps.track('shader_lab_toggled', { surface, success: enabled, mode: deps.effects().shaderLabPreviewScope });
}

export function setSaveFields(patch: { name?: string; description?: string }): void {
  set(patch);
}

export async function refreshLibrary(): Promise<void> {
  try {
    const [folder, texts] = await Promise.all([deps.getCustomShadersPathDisplay(), deps.listCustomShaders()]);
    set({ folder, library: readShaderLibrary(texts) });
  } catch (error) {
    set({ status: errorMessage(error, deps.t('effects.shaderLab.loadFailed')) });
  }
}

/** What a save writes: the name and description fields, a source and its strength. */
export interface ShaderSaveFields {
  name: string;
  description: string;
  source: string;
  strength: number;
}

/**
 * Saves a shader to the library: one of the same name is replaced, any other keeps its
 * file (a new name whose identifier is taken gets the next free one).
 */
export async function saveShader(fields: ShaderSaveFields): Promise<boolean> {
  const name = fields.name.trim();
  if (!name) {
    set({ status: deps.t('effects.shaderLab.nameRequired') });
    return false;
  }
  const library = useShaderLabEditor.getState().library;
  const existing = library.find((file) => file.metadata.name === name) ?? null;
  const built = buildCustomShaderFile(name, fields.description, fields.source, fields.strength, existing);
  const file = { ...built, metadata: { ...built.metadata, id: libraryShaderId(name, library) } };
  try {
    await deps.saveCustomShader(file.metadata.id, serializeCustomShaderFile(file));
  } catch (error) {
    set({ status: errorMessage(error, deps.t('effects.shaderLab.saveFailed')) });
    return false;
  }
  await refreshLibrary();
  set({ name: file.metadata.name, description: file.metadata.description, status: deps.t('effects.shaderLab.saved', { name: file.metadata.name }) });
  return true;
}

/** Saves the draft as it stands (compiled or not) under the name field. */
export function saveCurrentShader(): Promise<boolean> {
  const state = useShaderLabEditor.getState();
  return saveShader({ name: state.name, description: state.description, source: state.draft, strength: deps.effects().shaderLabStrength });
}

export function loadSavedShader(file: CustomShaderFile): boolean {
  return loadShader(file.shader.fragmentShaderSource, file.metadata.defaultStrength, file.metadata.name, file.metadata.description);
}

/**
 * The effects update a theme apply uses: a shader in the patch goes live only once it
 * compiles; otherwise it goes into the draft with its error and the other keys still apply.
 */
export function checkedUpdateEffects(patch: Partial<EffectsSettings>): { rejected: string | null } {
  const source = patch.shaderLabFragmentShader;
  if (typeof source === 'string' && source !== deps.effects().shaderLabFragmentShader) {
    const result = deps.validate(source);
    if (!result.valid) {
      const rest = { ...patch };
      delete rest.shaderLabFragmentShader;
      if (Object.keys(rest).length > 0) deps.updateEffects(rest);
      rejectSource(source, result.error);
      return { rejected: result.error || deps.t('effects.shaderLab.compileFailed') };
    }
  }
  deps.updateEffects(patch);
  return { rejected: null };
}
