// The Shader Lab card of the Effects page: preset, scope, strength, the draft editor
// with its live status, the shader generation panel (which lays out the save fields) and
// the saved-shader library.

import { useEffect, useRef, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import type { ShaderLabPreviewScope } from '../config/types';
import { Check, EffectCard, Slider, updateEffects, useEffectsSettings } from '../effects/controls';
import { useFeatureAccess } from '../services/features';
import { SHADER_LAB_UNIFORM_LINE } from '../config/shaders/contract';
import { shaderGenerationActions, useShaderGenerationPanel } from './generationSlot';
import { ShaderDesignerPanel } from './ShaderDesignerPanel';
import { SHADER_LAB_PRESETS, shaderLabPresetById } from '../config/shaders/presets';
import {
  activeSourceChanged,
  choosePreset,
  currentShaderIdentity,
  editDraft,
  loadSavedShader,
  refreshLibrary,
  resetShaderLabEditor,
  saveCurrentShader,
  setSaveFields,
  shaderLabStatus,
  toggleShaderLab,
  useShaderLabEditor,
} from './shaderLabEditor';

export function ShaderLabCard({ generationPanel }: { generationPanel?: ReactNode }) {
  const { t } = useTranslation();
  const effects = useEffectsSettings();
  const editor = useShaderLabEditor();
  const { available } = useFeatureAccess('shaderLab');
  const GenerationPanel = useShaderGenerationPanel();
  const active = effects.shaderLabFragmentShader;
  const identity = currentShaderIdentity(active);
  const selected = shaderLabPresetById(effects.shaderLabPreset);

  useEffect(() => {
    resetShaderLabEditor();
    if (available) void refreshLibrary();
  }, [available]);

  const previousActive = useRef(active);
  useEffect(() => {
    if (previousActive.current !== active) {
      previousActive.current = active;
      activeSourceChanged(active);
    }
  }, [active]);

  const summary = effects.shaderLabEnabled ? t('effects.shaderLab.summaryOn', { label: identity.label }) : t('effects.shaderLab.disabled');
  if (!available) {
    return (
      <EffectCard id="shader-lab" title={t('effects.shaderLab.title')} summary={summary}>
        <p className="hm-effect-note">{t('effects.shaderLab.note')}</p>
        <p>{t('effects.shaderLab.unavailable')}</p>
      </EffectCard>
    );
  }
  const status = shaderLabStatus(editor, active);
  const Panel = GenerationPanel ?? ShaderDesignerPanel;
  const saveFields = (
    <div className="hm-effect-controls">
      <label className="hm-effect-slider">
        <span>{t('effects.shaderLab.saveName')}</span>
        <input name="shaderName" value={editor.name} placeholder={t('effects.shaderLab.saveNamePlaceholder')} onChange={(event) => setSaveFields({ name: event.target.value })} />
      </label>
      <label className="hm-effect-slider">
        <span>{t('effects.shaderLab.saveDescription')}</span>
        <input
          name="shaderDescription"
          value={editor.description}
          placeholder={t('effects.shaderLab.saveDescriptionPlaceholder')}
          onChange={(event) => setSaveFields({ description: event.target.value })}
        />
      </label>
    </div>
  );
  const saveButton = (
    <button type="button" name="saveShader" onClick={() => void saveCurrentShader()}>
      {t('effects.shaderLab.save')}
    </button>
  );
  return (
    <EffectCard id="shader-lab" title={t('effects.shaderLab.title')} summary={summary}>
      <p className="hm-effect-note">{t('effects.shaderLab.note')}</p>
      <Check name="shaderLabEnabled" label={t('effects.shaderLab.enable')} checked={effects.shaderLabEnabled} onChange={(v) => toggleShaderLab(v)} />
      {/* Dimmed while Shader Lab is off, its texts still at 4.5:1 or more. */}
      <div className="hm-effect-controls" style={{ opacity: effects.shaderLabEnabled ? 1 : 0.8 }}>
        <label className="hm-effect-slider">
          <span>{t('effects.shaderLab.preset')}</span>
          <select name="shaderLabPreset" value={selected.id} onChange={(event) => choosePreset(event.target.value)}>
            {SHADER_LAB_PRESETS.map((preset) => (
              <option key={preset.id} value={preset.id}>
                {preset.label}
              </option>
            ))}
          </select>
        </label>
        <button type="button" name="resetToPreset" onClick={() => choosePreset(selected.id)}>
          {t('effects.shaderLab.resetToPreset')}
        </button>
        <p className="hm-effect-note" data-testid="shader-lab-description">{identity.description}</p>
        {active !== selected.fragmentShaderSource ? (
          <p className="hm-effect-note" data-testid="shader-lab-custom-note">{t('effects.shaderLab.customNote', { label: selected.label })}</p>
        ) : null}
        <label className="hm-effect-slider">
          <span>{t('effects.shaderLab.scope')}</span>
          <select
            name="shaderLabPreviewScope"
            value={effects.shaderLabPreviewScope}
            onChange={(event) => updateEffects({ shaderLabPreviewScope: event.target.value as ShaderLabPreviewScope })}
          >
            <option value="focused-pane">{t('effects.shaderLab.scopeFocused')}</option>
            <option value="all-visible-panes">{t('effects.shaderLab.scopeAll')}</option>
          </select>
        </label>
        <Slider name="shaderLabStrength" label={t('effects.shaderLab.strength', { n: effects.shaderLabStrength })} value={effects.shaderLabStrength} min={0} max={100} onChange={(v) => updateEffects({ shaderLabStrength: v })} />
        <label className="hm-effect-slider">
          <span>{t('effects.shaderLab.fragmentShader')}</span>
          <textarea
            name="shaderLabDraft"
            className="hm-shader-lab-source"
            dir="ltr"
            spellCheck={false}
            value={editor.draft}
            onChange={(event) => editDraft(event.target.value)}
          />
        </label>
        <div className="hm-shader-lab-status" data-kind={status.kind} role="status" aria-live="polite">
          <strong data-testid="shader-lab-status-title">{status.title}</strong>
          <div data-testid="shader-lab-status-line">{status.line}</div>
        </div>
        <p className="hm-effect-note">{SHADER_LAB_UNIFORM_LINE}</p>
        <p className="hm-effect-note">{t('effects.shaderLab.passNote')}</p>
      </div>
      {generationPanel ? (
        <>
          {generationPanel}
          {saveFields}
          {saveButton}
        </>
      ) : (
        <Panel {...shaderGenerationActions} saveButton={saveButton} saveFields={saveFields} />
      )}
      <section className="hm-shader-lab-library" aria-label={t('effects.shaderLab.library')}>
        <h4>{t('effects.shaderLab.library')}</h4>
        <button type="button" name="refreshLibrary" onClick={() => void refreshLibrary()}>
          {t('effects.shaderLab.refresh')}
        </button>
        <p className="hm-effect-note">
          {t('effects.shaderLab.libraryNote')} {editor.folder ? t('effects.shaderLab.folder', { path: editor.folder }) : null}
        </p>
        {editor.status ? <p data-testid="shader-lab-library-status">{editor.status}</p> : null}
        {editor.library.length === 0 ? (
          <p className="hm-effect-note">{t('effects.shaderLab.empty')}</p>
        ) : (
          editor.library.map((file) => (
            <div className="hm-shader-lab-item" key={file.metadata.id} data-shader-id={file.metadata.id}>
              <strong>{file.metadata.name}</strong>
              {file.metadata.description ? <div className="hm-effect-note">{file.metadata.description}</div> : null}
              <button type="button" name="loadSavedShader" onClick={() => loadSavedShader(file)}>
                {t('effects.shaderLab.load')}
              </button>
            </div>
          ))
        )}
      </section>
    </EffectCard>
  );
}
