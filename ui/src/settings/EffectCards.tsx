// The Effects page's cards for the HSync warp and the plain noise; the Shader Lab card
// lives in ui/src/shaders. Every control writes the configuration at once.

import { useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import type { EffectsSettings } from '../config/types';
import { ShaderLabCard } from '../shaders/ShaderLabCard';
import { useConfigStore } from '../stores/configStore';
import { Check, EffectCard, Slider, updateEffects, useEffectsSettings } from '../effects/controls';
import { InactiveGroup } from './InactiveGroup';
import '../effects/effects.css';

export function HSyncCard() {
  const { t } = useTranslation();
  const effects = useEffectsSettings();
  const on = effects.hsyncEnabled;
  return (
    <EffectCard id="hsync" title={t('effects.hsync.title')} summary={on ? t('effects.hsync.summaryOn') : t('effects.hsync.disabled')}>
      <Check name="hsyncEnabled" label={t('effects.hsync.enable')} checked={on} onChange={(v) => updateEffects({ hsyncEnabled: v })} />
      <InactiveGroup className="hm-effect-controls" active={on} opacity={0.5}>
        <Slider name="hsyncShiftRange" label={t('effects.hsync.shift', { n: effects.hsyncShiftRange })} value={effects.hsyncShiftRange} min={0} max={80} onChange={(v) => updateEffects({ hsyncShiftRange: v })} />
        <Slider name="hsyncWavePeriod" label={t('effects.hsync.period', { n: effects.hsyncWavePeriod })} value={effects.hsyncWavePeriod} min={12} max={240} onChange={(v) => updateEffects({ hsyncWavePeriod: v })} />
        <Slider name="hsyncSpeed" label={t('effects.hsync.speed', { n: effects.hsyncSpeed.toFixed(1) })} value={effects.hsyncSpeed} min={0} max={100} step={0.1} onChange={(v) => updateEffects({ hsyncSpeed: v })} />
        <Check name="hsyncUseGpu" label={t('effects.hsync.useGpu')} checked={effects.hsyncUseGpu !== false} onChange={(v) => updateEffects({ hsyncUseGpu: v })} />
        <Check name="hsyncDebugPanel" label={t('effects.hsync.debugPanel')} checked={effects.hsyncDebugPanel === true} onChange={(v) => updateEffects({ hsyncDebugPanel: v })} />
      </InactiveGroup>
      <p className="hm-effect-note">{t('effects.hsync.note')}</p>
    </EffectCard>
  );
}

export function NoiseCard() {
  const { t } = useTranslation();
  const effects = useEffectsSettings();
  const on = effects.simpleNoiseEnabled;
  // The resolution is held here while it moves and written once the slider is let go.
  const [resolution, setResolution] = useState<number | null>(null);
  const shownResolution = resolution ?? effects.simpleNoiseResolution;
  const commitResolution = () => {
    if (resolution !== null && resolution !== useConfigStore.getState().config.effects.simpleNoiseResolution) {
      updateEffects({ simpleNoiseResolution: resolution });
    }
    setResolution(null);
  };
  const idle = (patch: Partial<EffectsSettings>) => updateEffects({ ...patch, simpleNoiseIdleEnabled: true });
  return (
    <EffectCard id="noise" title={t('effects.noise.title')} summary={on ? t('effects.noise.summaryOn') : t('effects.noise.disabled')}>
      <Check name="simpleNoiseEnabled" label={t('effects.noise.enable')} checked={on} onChange={(v) => updateEffects({ simpleNoiseEnabled: v })} />
      <Slider name="simpleNoiseAmount" label={t('effects.noise.amount', { n: effects.simpleNoiseAmount })} value={effects.simpleNoiseAmount} min={0} max={100} onChange={(v) => updateEffects({ simpleNoiseAmount: v })} />
      <Slider name="simpleNoiseMinBrightness" label={t('effects.noise.minBrightness', { n: effects.simpleNoiseMinBrightness })} value={effects.simpleNoiseMinBrightness} min={0} max={100} onChange={(v) => updateEffects({ simpleNoiseMinBrightness: v })} />
      <Slider name="simpleNoiseMaxBrightness" label={t('effects.noise.maxBrightness', { n: effects.simpleNoiseMaxBrightness })} value={effects.simpleNoiseMaxBrightness} min={0} max={100} onChange={(v) => updateEffects({ simpleNoiseMaxBrightness: v })} />
      <Slider name="simpleNoiseResolution" label={t('effects.noise.resolution', { n: shownResolution })} value={shownResolution} min={20} max={100} onChange={setResolution} onCommit={commitResolution} />
      <Slider
        name="simpleNoiseFps"
        label={effects.simpleNoiseFps === 0 ? t('effects.noise.fpsAdaptive') : t('effects.noise.fps', { n: effects.simpleNoiseFps })}
        value={effects.simpleNoiseFps}
        min={0}
        max={120}
        onChange={(v) => updateEffects({ simpleNoiseFps: v })}
      />
      <Check name="simpleNoiseIdleEnabled" label={t('effects.noise.idleEnable')} checked={effects.simpleNoiseIdleEnabled} onChange={(v) => updateEffects({ simpleNoiseIdleEnabled: v })} />
      <InactiveGroup className="hm-effect-controls" active={effects.simpleNoiseIdleEnabled} opacity={0.4}>
        <Slider name="simpleNoiseIdleAmount" label={t('effects.noise.idleAmount', { n: effects.simpleNoiseIdleAmount })} value={effects.simpleNoiseIdleAmount} min={0} max={100} onChange={(v) => idle({ simpleNoiseIdleAmount: v })} />
        <Slider name="simpleNoiseIdleDelaySeconds" label={t('effects.noise.idleDelay', { n: effects.simpleNoiseIdleDelaySeconds })} value={effects.simpleNoiseIdleDelaySeconds} min={1} max={300} onChange={(v) => idle({ simpleNoiseIdleDelaySeconds: v })} />
        <Slider name="simpleNoiseIdleRampSeconds" label={t('effects.noise.idleRamp', { n: effects.simpleNoiseIdleRampSeconds })} value={effects.simpleNoiseIdleRampSeconds} min={1} max={120} onChange={(v) => idle({ simpleNoiseIdleRampSeconds: v })} />
      </InactiveGroup>
      <p className="hm-effect-note">{t('effects.noise.note')}</p>
    </EffectCard>
  );
}

/** The Effects page: the three cards in order. */
export function EffectsPage({ shaderGenerationPanel }: { shaderGenerationPanel?: ReactNode } = {}) {
  return (
    <div className="hm-effects-page" data-page="effects">
      <HSyncCard />
      <NoiseCard />
      <ShaderLabCard generationPanel={shaderGenerationPanel} />
    </div>
  );
}

export default EffectsPage;
