// The small controls of the Effects page's cards.

import type { ReactNode } from 'react';
import type { EffectsSettings } from '../config/types';
import { useConfigStore } from '../stores/configStore';

export function useEffectsSettings(): EffectsSettings {
  return useConfigStore((state) => state.config.effects);
}

export function updateEffects(patch: Partial<EffectsSettings>): void {
  useConfigStore.getState().updateEffects(patch);
}

export function EffectCard({ title, summary, children, id }: { title: string; summary: string; children: ReactNode; id: string }) {
  return (
    <details className="hm-effect-card" data-card={id} open>
      <summary>
        <strong>{title}</strong> <span className="hm-effect-card-summary">{summary}</span>
      </summary>
      <div className="hm-effect-card-body">{children}</div>
    </details>
  );
}

export function Check({ label, checked, onChange, name }: { label: string; checked: boolean; onChange: (value: boolean) => void; name: string }) {
  return (
    <label className="hm-effect-check">
      <input type="checkbox" name={name} checked={checked} onChange={(event) => onChange(event.target.checked)} /> {label}
    </label>
  );
}

export interface SliderProps {
  label: string;
  name: string;
  value: number;
  min: number;
  max: number;
  step?: number;
  onChange: (value: number) => void;
  onCommit?: () => void;
}

export function Slider({ label, name, value, min, max, step = 1, onChange, onCommit }: SliderProps) {
  return (
    <label className="hm-effect-slider">
      <span>{label}</span>
      <input
        type="range"
        name={name}
        aria-label={label}
        min={min}
        max={max}
        step={step}
        value={Number.isFinite(value) ? value : min}
        onChange={(event) => onChange(step < 1 ? Math.round(Number(event.target.value) * 10) / 10 : Math.round(Number(event.target.value)))}
        onPointerUp={onCommit}
        onKeyUp={onCommit}
        onBlur={onCommit}
      />
    </label>
  );
}

