// Terminal: colours, font, the background gradient and the sixteen ANSI colours.

import type { AnsiColors, GradientRadialPosition, GradientRadialShape, GradientType, ThemeMode } from '../config/types';
import { useConfigStore } from '../stores/configStore';
import { CheckField, ColorField, Note, NumberField, Section, SelectField, TextField } from './controls';
import { effectiveGradientStops } from './settingsLogic';

export const ANSI_SLOTS: readonly [keyof AnsiColors, string, string][] = [
  ['black', 'Black', 'blk'],
  ['red', 'Red', 'red'],
  ['green', 'Green', 'grn'],
  ['yellow', 'Yellow', 'ylw'],
  ['blue', 'Blue', 'blu'],
  ['magenta', 'Magenta', 'mag'],
  ['cyan', 'Cyan', 'cyn'],
  ['white', 'White', 'wht'],
  ['brightBlack', 'Bright Black', 'b-blk'],
  ['brightRed', 'Bright Red', 'b-red'],
  ['brightGreen', 'Bright Green', 'b-grn'],
  ['brightYellow', 'Bright Yellow', 'b-ylw'],
  ['brightBlue', 'Bright Blue', 'b-blu'],
  ['brightMagenta', 'Bright Magenta', 'b-mag'],
  ['brightCyan', 'Bright Cyan', 'b-cyn'],
  ['brightWhite', 'Bright White', 'b-wht'],
];

const GRADIENT_TYPES: { value: GradientType; label: string }[] = [
  { value: 'linear', label: 'Linear' },
  { value: 'radial', label: 'Radial' },
  { value: 'conic', label: 'Conic' },
  { value: 'repeating-linear', label: 'Repeating Linear' },
  { value: 'repeating-radial', label: 'Repeating Radial' },
  { value: 'repeating-conic', label: 'Repeating Conic' },
];

const POSITIONS: { value: GradientRadialPosition; label: string }[] = [
  ['center', 'Center'],
  ['top', 'Top'],
  ['bottom', 'Bottom'],
  ['left', 'Left'],
  ['right', 'Right'],
  ['top left', 'Top Left'],
  ['top right', 'Top Right'],
  ['bottom left', 'Bottom Left'],
  ['bottom right', 'Bottom Right'],
].map(([value, label]) => ({ value: value as GradientRadialPosition, label }));

export function GradientStops() {
  const terminal = useConfigStore((s) => s.config.theme.terminal);
  const updateTheme = useConfigStore((s) => s.updateTheme);
  const stops = effectiveGradientStops(terminal);
  const write = (next: string[]) => updateTheme({ terminal: { gradientColors: next } });
  return (
    <div className="hm-settings-stops" aria-label="Color Stops">
      <span>Color Stops</span>
      {stops.map((stop, index) => (
        <div className="hm-settings-stop" key={index}>
          <span>{index + 1}</span>
          <ColorField label={`Stop ${index + 1}`} value={stop} onChange={(v) => write(stops.map((s, i) => (i === index ? v : s)))} />
          <button type="button" aria-label={`Remove stop ${index + 1}`} disabled={stops.length <= 2} onClick={() => write(stops.filter((_, i) => i !== index))}>
            −
          </button>
        </div>
      ))}
      <button type="button" aria-label="Add stop" onClick={() => write([...stops, stops[stops.length - 1] ?? '#ffffff'])}>
        +
      </button>
    </div>
  );
}

export function TerminalPage() {
  const theme = useConfigStore((s) => s.config.theme);
  const { updateTheme, updateTerminalTheme, updateTerminalFontSettings } = useConfigStore.getState();
  const terminal = theme.terminal;
  const type = terminal.gradientType ?? 'linear';
  const showsAngle = ['linear', 'conic', 'repeating-linear', 'repeating-conic'].includes(type);
  const showsPosition = ['radial', 'conic', 'repeating-radial', 'repeating-conic'].includes(type);
  const showsShape = type === 'radial' || type === 'repeating-radial';
  return (
    <div className="hm-settings-page" data-page="terminal">
      <Section title="Terminal">
        <SelectField
          label="Theme Mode"
          value={theme.mode}
          options={[
            { value: 'system', label: 'System' },
            { value: 'dark', label: 'Dark' },
            { value: 'light', label: 'Light' },
          ]}
          onChange={(v) => updateTheme({ mode: v as ThemeMode })}
        />
        <div className="hm-settings-grid">
          <ColorField label="Background" value={terminal.background} onChange={(v) => updateTheme({ terminal: { background: v } })} />
          <ColorField label="Foreground" value={terminal.foreground} onChange={(v) => updateTheme({ terminal: { foreground: v } })} />
          <ColorField label="Cursor" value={terminal.cursor} onChange={(v) => updateTheme({ terminal: { cursor: v } })} />
        </div>
        <TextField label="Terminal Font Family" value={terminal.fontFamily} onChange={(v) => updateTerminalFontSettings({ fontFamily: v })} />
        <NumberField label="Font Size" min={8} max={40} value={terminal.fontSize} rule={{ fallback: 14 }} onChange={(v) => updateTerminalFontSettings({ fontSize: v })} />
        <CheckField label="Cursor Blink" checked={terminal.cursorBlink} onChange={(v) => updateTheme({ terminal: { cursorBlink: v } })} />
        <CheckField label="Terminal Gradient Background" checked={terminal.useGradient} onChange={(v) => updateTheme({ terminal: { useGradient: v } })} />
      </Section>
      {terminal.useGradient ? (
        <Section title="Gradient">
          <CheckField label="Animate Gradient" checked={terminal.gradientAnimation} onChange={(v) => updateTheme({ terminal: { gradientAnimation: v } })} />
          {terminal.gradientAnimation ? (
            <label className="hm-settings-field">
              <span>Speed: {terminal.gradientSpeed ?? 12}s</span>
              <input
                type="range"
                aria-label="Speed"
                min={2}
                max={60}
                step={1}
                value={terminal.gradientSpeed ?? 12}
                onChange={(event) => updateTheme({ terminal: { gradientSpeed: Number(event.target.value) } })}
              />
            </label>
          ) : null}
          <SelectField label="Type" value={type} options={GRADIENT_TYPES} onChange={(v) => updateTheme({ terminal: { gradientType: v as GradientType } })} />
          {showsAngle ? (
            <NumberField label="Angle (deg)" min={0} max={360} value={terminal.gradientAngle ?? 135} rule={{ fallback: 135 }} onChange={(v) => updateTheme({ terminal: { gradientAngle: v } })} />
          ) : null}
          {showsPosition ? (
            <SelectField
              label="Position"
              value={terminal.gradientRadialPosition ?? 'center'}
              options={POSITIONS}
              onChange={(v) => updateTheme({ terminal: { gradientRadialPosition: v as GradientRadialPosition } })}
            />
          ) : null}
          {showsShape ? (
            <SelectField
              label="Shape"
              value={terminal.gradientRadialShape ?? 'circle'}
              options={[
                { value: 'circle', label: 'Circle' },
                { value: 'ellipse', label: 'Ellipse' },
              ]}
              onChange={(v) => updateTheme({ terminal: { gradientRadialShape: v as GradientRadialShape } })}
            />
          ) : null}
          <GradientStops />
          {type.startsWith('repeating-') ? <Note>Repeating gradients tile the stop sequence. Stops are auto-spaced across a 30% window.</Note> : null}
          {type === 'conic' || type === 'repeating-conic' ? (
            <Note>Animation shifts the background origin — most visible with linear and radial types.</Note>
          ) : null}
        </Section>
      ) : null}
      <Section
        title="ANSI Colors"
        note="This preview updates immediately. Terminal themes can override all 16 ANSI colors, and those colors only show up in terminal output that actually uses ANSI escapes."
      >
        <div className="hm-settings-ansi-preview" style={{ background: terminal.background }}>
          {ANSI_SLOTS.map(([slot, label, sample]) => (
            <span className="hm-settings-ansi-chip" key={slot} data-slot={slot}>
              <i style={{ background: terminal.ansiColors[slot] }} />
              <small>{label}</small>
              <b style={{ color: terminal.ansiColors[slot] }}>{sample}</b>
            </span>
          ))}
        </div>
        <div className="hm-settings-grid">
          {ANSI_SLOTS.map(([slot, label]) => (
            <ColorField key={slot} label={label} value={terminal.ansiColors[slot]} onChange={(v) => updateTerminalTheme({ ansiColors: { [slot]: v } })} />
          ))}
        </div>
      </Section>
    </div>
  );
}
