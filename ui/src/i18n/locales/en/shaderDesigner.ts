// English texts of the shader generation panel inside the Shader Lab card.

export const shaderDesigner = {
  title: 'Vibe Code Shaders',
  intro:
    'Prompt a model to generate a few Shader Lab variants with Harrowmint-specific context about the runtime, uniforms, and terminal postprocess pipeline.',
  brief: 'Shader brief',
  briefPlaceholder: 'slow barrel rotation that eases left and right, subtle phosphor bloom, keep text readable...',
  note: 'Uses the Theme Designer provider, model, and optional self-correction pass from Settings. The generator sees the current shader source plus the available uniforms so it can return full Harrowmint-compatible fragment shaders instead of raw Shadertoy code.',
  generate: 'Generate 3 Variants',
  generating: 'Generating Variants...',
  loadVariant: 'Load Variant',
  saveVariant: 'Save Variant',
  briefRequired: 'Describe the effect you want before generating a shader.',
  generated_one: 'Generated {{count}} shader variant. {{name}} is loaded first so you can click through the others and keep the best one.',
  generated_other: 'Generated {{count}} shader variants. {{name}} is loaded first so you can click through the others and keep the best one.',
  generateFailed: 'Could not generate a vibe-coded shader right now.',
};
