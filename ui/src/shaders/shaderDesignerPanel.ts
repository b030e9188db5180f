// The "Vibe Code Shaders" panel's window state and actions: the brief, the candidates of
// the last batch, the busy flag and the status line. A batch that succeeds replaces the
// cards and loads its first variant; one that fails leaves the live shader and the
// earlier cards as they were.

import { create } from 'zustand';
import type { AppConfig } from '../config/types';
import type { CompletionCall } from '../services/completion';
import { appI18n } from '../i18n';
import { errorMessage } from '../services/errors';
import { logError } from '../reporting/logger';
import { track } from '../reporting/usage';
import { useConfigStore } from '../stores/configStore';
import type { ShaderGenerationPanelProps } from './generationSlot';
import { generateShaderVariants, type ShaderCandidate } from './shaderDesigner';
import { currentShaderIdentity, useShaderLabEditor } from './shaderLabEditor';

export interface ShaderDesignerPanelDeps {
  config(): Pick<AppConfig, 'assistant' | 'effects'>;
  /** The editor's draft source. */
  draft(): string;
  /** The native completion; tests hand in their own. */
  call?: CompletionCall;
  track(event: string, props: Record<string, unknown>): void;
  t(key: string, options?: Record<string, unknown>): string;
}

export const defaultShaderDesignerPanelDeps: ShaderDesignerPanelDeps = {
  config: () => useConfigStore.getState().config,
  draft: () => useShaderLabEditor.getState().draft,
  track: (event, props) => track(event, props),
  t: (key, options) => appI18n().t(key, options ?? {}) as string,
};

let deps: ShaderDesignerPanelDeps = defaultShaderDesignerPanelDeps;

export function setShaderDesignerPanelDeps(next: ShaderDesignerPanelDeps | null): void {
  deps = next ?? defaultShaderDesignerPanelDeps;
}

export interface ShaderDesignerPanelState {
  brief: string;
  candidates: ShaderCandidate[];
  busy: boolean;
  status: string;
}

const initialState = (): ShaderDesignerPanelState => ({ brief: '', candidates: [], busy: false, status: '' });

export const useShaderDesignerPanel = create<ShaderDesignerPanelState>()(() => initialState());

// A batch still running when the card goes away must not land in the next card.
let batch = 0;

/** A new card: no brief, no candidates. */
export function resetShaderDesignerPanel(): void {
  batch += 1;
  useShaderDesignerPanel.setState(initialState(), true);
}

export function setShaderBrief(brief: string): void {
  useShaderDesignerPanel.setState({ brief });
}

type PanelActions = Pick<ShaderGenerationPanelProps, 'load' | 'saveShader' | 'validate'>;

/** "Generate 3 Variants". */
export async function generateVariants(actions: PanelActions, surface = 'settings-window'): Promise<void> {
  const state = useShaderDesignerPanel.getState();
  if (state.busy) return;
  if (!state.brief.trim()) {
    useShaderDesignerPanel.setState({ status: deps.t('shaderDesigner.briefRequired') });
    return;
  }
  const mine = ++batch;
  useShaderDesignerPanel.setState({ status: '', busy: true });
  const config = deps.config();
  const label = currentShaderIdentity(config.effects.shaderLabFragmentShader).label;
  try {
    const candidates = await generateShaderVariants(
      config,
      { prompt: state.brief, currentShaderSource: deps.draft(), currentShaderLabel: label },
      { call: deps.call, validate: actions.validate },
    );
    if (mine !== batch) return;
    const first = candidates[0]!;
    actions.load(first.fragmentShaderSource, first.defaultStrength, first.name, first.description);
    useShaderDesignerPanel.setState({
      candidates,
      busy: false,
      status: deps.t('shaderDesigner.generated', { count: candidates.length, name: first.name }),
    });
    deps.track('shader_designer_generated', { surface, featureKey: 'vibeCodeShaders', presetKind: `${label}:batch` });
  } catch (error) {
    if (mine !== batch) return;
    logError('shaderDesigner', 'Generation failed:', errorMessage(error, ''));
    useShaderDesignerPanel.setState({ busy: false, status: errorMessage(error, deps.t('shaderDesigner.generateFailed')) });
  }
}

/** "Load Variant". */
export function loadVariant(actions: PanelActions, candidate: ShaderCandidate): boolean {
  return actions.load(candidate.fragmentShaderSource, candidate.defaultStrength, candidate.name, candidate.description);
}

/** "Save Variant": its own name, description, source and default strength. */
export function saveVariant(actions: PanelActions, candidate: ShaderCandidate): Promise<boolean> {
  return actions.saveShader({
    name: candidate.name,
    description: candidate.description,
    source: candidate.fragmentShaderSource,
    strength: candidate.defaultStrength,
  });
}
