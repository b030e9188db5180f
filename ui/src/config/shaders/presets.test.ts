import { describe, expect, it } from 'vitest';
import { SHADER_LAB_HEADER, SHADER_LAB_PRESETS, SHADER_LAB_UNIFORMS, shaderLabPresetById } from './index';

describe('Shader Lab presets', () => {
  it('are the shared header followed by a body, trimmed, using only the contract uniforms', () => {
    for (const preset of SHADER_LAB_PRESETS) {
      const source = preset.fragmentShaderSource;
      expect(source.startsWith(SHADER_LAB_HEADER)).toBe(true);
      expect(source).toBe(source.trim());
      expect(source).toContain('gl_FragColor');
      const uniforms = [...source.matchAll(/^\s*uniform\s+\w+\s+(\w+)\s*;/gm)].map((m) => m[1]);
      expect(uniforms).toEqual([...SHADER_LAB_UNIFORMS]);
      expect(preset.defaultStrength).toBeGreaterThanOrEqual(0);
      expect(preset.defaultStrength).toBeLessThanOrEqual(100);
    }
  });

  it('fall back to the first preset for an unknown id', () => {
    expect(shaderLabPresetById('thin-text')).toMatchObject({ label: 'Thin Text', defaultStrength: 36 });
    expect(shaderLabPresetById('no-such-preset').id).toBe('thin-text');
    expect(shaderLabPresetById(undefined).id).toBe('thin-text');
  });
});
