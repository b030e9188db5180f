// The boot splash: the product logo over the whole window (animated when the logo
// renderer runs, else the still image), the "Animation Tweaks" panel, the invitation to
// give feedback and "OK". Pointer input passes through everywhere but its controls.

import { useEffect, useRef, useState } from 'react';
import { PRODUCT_LOGO_ALT, PRODUCT_LOGO_URL } from '../brand';
import { bootLogoRenderer, type BootLogoRendererHandle } from './bootLogoRenderer';
import {
  BOOT_LOGO_PRESETS,
  BOOT_LOGO_TWEAK_RANGES,
  DEFAULT_BOOT_LOGO_TWEAKS,
  clampBootLogoTweak,
  type BootLogoPreset,
  type BootLogoTweakRange,
  type BootLogoTweaks,
} from './bootLogoTweaks';
import { closeBootSplash } from './firstRunSteps';

export const BOOT_SPLASH_INVITATION =
  'You are encouraged to hit that feedback button located in the bottom status bar, to complain about bugs, or to suggest ideas. Every message is read, and the good ideas end up in the app.';

/** Chips are told apart by where they come from and their place: names may repeat. */
type ChipId = `builtin:${number}` | `saved:${number}`;

function formatValue(range: BootLogoTweakRange, value: number): string {
  return range.step < 1 ? value.toFixed(2) : String(Math.round(value));
}

export interface BootSplashProps {
  /** Called after "OK" has done its work (tests; the store hides the splash). */
  onClosed?: () => void;
}

export function BootSplash({ onClosed }: BootSplashProps) {
  const [tweaks, setTweaks] = useState<BootLogoTweaks>(() => ({ ...DEFAULT_BOOT_LOGO_TWEAKS }));
  const [chosen, setChosen] = useState<ChipId | null>('builtin:0');
  const [saved, setSaved] = useState<BootLogoPreset[]>([]);
  const [presetName, setPresetName] = useState('');
  const [dontShowAgain, setDontShowAgain] = useState(false);
  const [closing, setClosing] = useState(false);
  const [still, setStill] = useState(() => bootLogoRenderer() === null);
  const [logoFailed, setLogoFailed] = useState(false);
  const canvas = useRef<HTMLCanvasElement>(null);
  const renderer = useRef<BootLogoRendererHandle | null>(null);
  const tweaksRef = useRef(tweaks);
  tweaksRef.current = tweaks;

  useEffect(() => {
    const start = bootLogoRenderer();
    if (!start || !canvas.current) {
      setStill(true);
      return;
    }
    let handle: BootLogoRendererHandle | null = null;
    try {
      handle = start(canvas.current, PRODUCT_LOGO_URL, tweaksRef.current, () => setStill(true));
    } catch {
      setStill(true);
    }
    renderer.current = handle;
    return () => {
      renderer.current = null;
      handle?.stop();
    };
  }, []);

  useEffect(() => renderer.current?.setTweaks(tweaks), [tweaks]);

  const choose = (id: ChipId, preset: BootLogoPreset) => {
    setTweaks({ ...preset.tweaks });
    setChosen(id);
  };

  const move = (range: BootLogoTweakRange, value: string) => {
    setTweaks((before) => ({ ...before, [range.key]: clampBootLogoTweak(range.key, value) }));
    setChosen(null);
  };

  const save = () => {
    const label = presetName.trim();
    if (label === '') return;
    const preset: BootLogoPreset = { label, tweaks: { ...tweaks } };
    const same = saved.findIndex((p) => p.label === label);
    const index = same >= 0 ? same : saved.length;
    setSaved(same >= 0 ? saved.map((p, i) => (i === same ? preset : p)) : [...saved, preset]);
    setChosen(`saved:${index}`);
    setPresetName('');
  };

  const reset = () => choose('builtin:0', BOOT_LOGO_PRESETS[0]!);

  const ok = async () => {
    setClosing(true);
    try {
      await closeBootSplash(dontShowAgain);
    } finally {
      setClosing(false);
      onClosed?.();
    }
  };

  const slider = (range: BootLogoTweakRange) => (
    <label key={range.key} className="hm-boot-tweak">
      <span className="hm-boot-tweak-label">{range.label}</span>
      <input
        type="range"
        name={range.key}
        aria-label={range.label}
        min={range.min}
        max={range.max}
        step={range.step}
        value={tweaks[range.key]}
        onChange={(event) => move(range, event.target.value)}
      />
      <output>{formatValue(range, tweaks[range.key])}</output>
    </label>
  );

  const chips: { id: ChipId; preset: BootLogoPreset }[] = [
    ...BOOT_LOGO_PRESETS.map((preset, i) => ({ id: `builtin:${i}` as ChipId, preset })),
    ...saved.map((preset, i) => ({ id: `saved:${i}` as ChipId, preset })),
  ];

  return (
    <div className="hm-boot-splash" data-testid="boot-splash" data-logo={still ? 'still' : 'animated'}>
      {bootLogoRenderer() !== null ? <canvas ref={canvas} className="hm-boot-splash-canvas" hidden={still} /> : null}
      {still ? (
        <div className="hm-boot-splash-still">
          {logoFailed ? (
            <span className="hm-boot-splash-name">{PRODUCT_LOGO_ALT}</span>
          ) : (
            <img src={PRODUCT_LOGO_URL} alt={PRODUCT_LOGO_ALT} onError={() => setLogoFailed(true)} />
          )}
        </div>
      ) : null}
      <section className="hm-boot-tweaks" aria-labelledby="hm-boot-tweaks-heading">
        <h3 id="hm-boot-tweaks-heading">Animation Tweaks</h3>
        <div className="hm-boot-chips">
          {chips.map(({ id, preset }) => (
            <button key={id} type="button" className="hm-boot-chip" aria-pressed={chosen === id} onClick={() => choose(id, preset)}>
              {preset.label}
            </button>
          ))}
        </div>
        {BOOT_LOGO_TWEAK_RANGES.filter((r) => !r.effect).map(slider)}
        <h4>New effects</h4>
        {BOOT_LOGO_TWEAK_RANGES.filter((r) => r.effect).map(slider)}
        <div className="hm-boot-tweak-save">
          <label>
            <span>Preset name</span>
            <input
              type="text"
              value={presetName}
              onChange={(event) => setPresetName(event.target.value)}
              onKeyDown={(event) => {
                if (event.key === 'Enter') save();
              }}
            />
          </label>
          <button type="button" disabled={presetName.trim() === ''} onClick={save}>
            Save
          </button>
          <button type="button" onClick={reset}>
            Reset Defaults
          </button>
        </div>
      </section>
      <footer className="hm-boot-footer">
        <p>{BOOT_SPLASH_INVITATION}</p>
        <div className="hm-boot-footer-actions">
          <label>
            <input type="checkbox" checked={dontShowAgain} onChange={(event) => setDontShowAgain(event.target.checked)} />
            <span>Don't show this again</span>
          </label>
          <button type="button" className="hm-firstrun-primary" disabled={closing} onClick={() => void ok()}>
            OK
          </button>
        </div>
      </footer>
    </div>
  );
}
