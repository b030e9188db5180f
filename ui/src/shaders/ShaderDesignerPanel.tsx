// The "Vibe Code Shaders" panel of the Shader Lab card: the brief, Generate 3 Variants
// beside the card's Save Current Shader, the card's save fields, the status line and one
// card per generated variant.

import { useEffect } from 'react';
import { useTranslation } from 'react-i18next';
import type { ShaderGenerationPanelProps } from './generationSlot';
import {
  generateVariants,
  loadVariant,
  resetShaderDesignerPanel,
  saveVariant,
  setShaderBrief,
  useShaderDesignerPanel,
} from './shaderDesignerPanel';

export function ShaderDesignerPanel(props: ShaderGenerationPanelProps) {
  const { t } = useTranslation();
  const panel = useShaderDesignerPanel();

  useEffect(() => {
    resetShaderDesignerPanel();
    return resetShaderDesignerPanel;
  }, []);

  return (
    <section className="hm-effect-controls hm-shader-designer" aria-label={t('shaderDesigner.title')}>
      <h4>{t('shaderDesigner.title')}</h4>
      <p className="hm-effect-note">{t('shaderDesigner.intro')}</p>
      <label className="hm-effect-slider">
        <span>{t('shaderDesigner.brief')}</span>
        <textarea
          name="shaderBrief"
          value={panel.brief}
          placeholder={t('shaderDesigner.briefPlaceholder')}
          onChange={(event) => setShaderBrief(event.target.value)}
        />
      </label>
      <p className="hm-effect-note">{t('shaderDesigner.note')}</p>
      <div className="hm-shader-designer-actions">
        <button type="button" name="generateShaderVariants" disabled={panel.busy} onClick={() => void generateVariants(props)}>
          {panel.busy ? t('shaderDesigner.generating') : t('shaderDesigner.generate')}
        </button>
        {props.saveButton}
      </div>
      {props.saveFields}
      {panel.status ? (
        <p data-testid="shader-designer-status" role="status">
          {panel.status}
        </p>
      ) : null}
      {panel.candidates.map((candidate, index) => (
        <div className="hm-shader-lab-item hm-shader-designer-candidate" key={`${index}-${candidate.name}`} data-variant-index={index}>
          <strong>{candidate.name}</strong>
          {candidate.description ? <div className="hm-effect-note">{candidate.description}</div> : null}
          <button type="button" name="loadVariant" onClick={() => loadVariant(props, candidate)}>
            {t('shaderDesigner.loadVariant')}
          </button>
          <button type="button" name="saveVariant" onClick={() => void saveVariant(props, candidate)}>
            {t('shaderDesigner.saveVariant')}
          </button>
        </div>
      ))}
    </section>
  );
}
