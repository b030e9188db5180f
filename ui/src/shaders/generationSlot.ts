// Where the shader generation panel plugs into the Shader Lab card. It gets the card's
// checked load, the saves (the current draft, a generated variant) and the validator, so
// a generated variant never goes live without compiling. The card's own save fields and
// "Save Current Shader" button are handed in so the panel lays them out in its place.

import type { ComponentType, ReactNode } from 'react';
import { create } from 'zustand';
import { SHADER_LAB_UNIFORMS } from '../config/shaders/contract';
import { loadShader, saveCurrentShader, saveShader, setSaveFields, type ShaderSaveFields } from './shaderLabEditor';
import { validateFragmentShader, type ValidationResult } from '../effects/webglProgram';

export interface ShaderGenerationPanelProps {
  /** Loads a source into the editor and, once it compiles, into the live settings. */
  load(source: string, strength: number, name?: string, description?: string): boolean;
  /** Saves the editor's draft under the given name and description. */
  save(name: string, description: string): Promise<boolean>;
  /** Saves a shader of its own (a generated variant) to the library. */
  saveShader(fields: ShaderSaveFields): Promise<boolean>;
  validate(source: string): ValidationResult;
  /** The card's "Save Current Shader" button and its save fields. */
  saveButton?: ReactNode;
  saveFields?: ReactNode;
}

const useSlot = create<{ panel: ComponentType<ShaderGenerationPanelProps> | null }>()(() => ({ panel: null }));

export function registerShaderGenerationPanel(panel: ComponentType<ShaderGenerationPanelProps> | null): void {
  useSlot.setState({ panel });
}

export function useShaderGenerationPanel(): ComponentType<ShaderGenerationPanelProps> | null {
  return useSlot((state) => state.panel);
}

export const shaderGenerationActions: ShaderGenerationPanelProps = {
  load: loadShader,
  save: (name, description) => {
    setSaveFields({ name, description });
    return saveCurrentShader();
  },
  saveShader,
  validate: (source) => validateFragmentShader(source, SHADER_LAB_UNIFORMS, 'shader-designer'),
};
