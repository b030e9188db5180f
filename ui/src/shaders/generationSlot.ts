// Where the shader generation panel plugs into the Shader Lab card. It gets the card's
// checked load, the save of the current draft and the validator, so a generated variant
// never goes live without compiling.

import type { ComponentType } from 'react';
import { create } from 'zustand';
import { SHADER_LAB_UNIFORMS } from './contract';
import { loadShader, saveCurrentShader, setSaveFields } from './shaderLabEditor';
import { validateFragmentShader, type ValidationResult } from '../effects/webglProgram';

export interface ShaderGenerationPanelProps {
  /** Loads a source into the editor and, once it compiles, into the live settings. */
  load(source: string, strength: number, name?: string, description?: string): boolean;
  /** Saves the editor's draft under the given name and description. */
  save(name: string, description: string): Promise<boolean>;
  validate(source: string): ValidationResult;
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
  validate: (source) => validateFragmentShader(source, SHADER_LAB_UNIFORMS, 'shader-designer'),
};
