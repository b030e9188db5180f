import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { defaultConfig } from '../config/defaults';
import { appI18n } from '../i18n';
import { useConfigStore } from '../stores/configStore';
import { shaderLabPresetById } from '../config/shaders/presets';
import { defaultShaderLabDeps, setShaderLabDeps } from './shaderLabEditor';
import { ShaderLabCard } from './ShaderLabCard';

describe('the Shader Lab card', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    void appI18n();
    useConfigStore.setState({ config: { ...defaultConfig, effects: { ...defaultConfig.effects, shaderLabEnabled: true } } });
    setShaderLabDeps({
      ...defaultShaderLabDeps,
      validate: () => ({ valid: true, error: '' }),
      listCustomShaders: async () => [],
      getCustomShadersPathDisplay: async () => '/tmp/shaders',
      track: () => undefined,
    });
  });

  afterEach(() => {
    cleanup();
    setShaderLabDeps(null);
    vi.useRealTimers();
  });

  it('reads "Custom shader live preview" with the note naming the selected preset once one character changes', async () => {
    render(<ShaderLabCard />);
    expect(screen.getByText('Thin Text live preview')).toBeTruthy();
    expect(screen.queryByTestId('shader-lab-custom-note')).toBeNull();
    const draft = screen.getByRole('textbox', { name: 'Fragment Shader' }) as HTMLTextAreaElement;
    expect(draft.value).toBe(shaderLabPresetById('thin-text').fragmentShaderSource);
    fireEvent.change(draft, { target: { value: `${draft.value} ` } });
    expect(screen.getByTestId('shader-lab-status-title').textContent).toBe('Compiling draft...');
    await act(async () => {
      vi.advanceTimersByTime(160);
    });
    expect(screen.getByText('Custom shader live preview')).toBeTruthy();
    expect(screen.getByTestId('shader-lab-custom-note').textContent).toContain('snap back to Thin Text.');
    expect(screen.getByTestId('shader-lab-status-title').textContent).toBe('Live preview active');
  });
});
