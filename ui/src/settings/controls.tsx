// The small form controls every settings page uses; each writes through the handler it is given.

import { useState, type ReactNode } from 'react';
import { readNumberField, type NumberRule } from './settingsLogic';

export function Section({ title, children, note }: { title: string; children?: ReactNode; note?: ReactNode }) {
  return (
    <section className="hm-settings-section" aria-label={title}>
      <h3>{title}</h3>
      {children}
      {note ? <p className="hm-settings-note">{note}</p> : null}
    </section>
  );
}

export function Note({ children }: { children: ReactNode }) {
  return <p className="hm-settings-note">{children}</p>;
}

const HEX6 = /^#[0-9a-fA-F]{6}$/;

/** A colour picker giving "#" and six hex digits. */
export function ColorField({ label, value, onChange }: { label: string; value: string; onChange: (value: string) => void }) {
  return (
    <label className="hm-settings-field hm-settings-color">
      <span>{label}</span>
      <input
        type="color"
        aria-label={label}
        value={HEX6.test(value) ? value.toLowerCase() : '#000000'}
        onChange={(event) => onChange(event.target.value.toLowerCase())}
      />
    </label>
  );
}

/**
 * A number field: the text is the user's while they type; every change writes the number it
 * reads as. The field follows the stored value again once it loses focus.
 */
export function NumberField({
  label,
  value,
  min,
  max,
  step,
  rule,
  disabled,
  onChange,
}: {
  label: string;
  value: number;
  min?: number;
  max?: number;
  step?: number;
  rule: NumberRule;
  disabled?: boolean;
  onChange: (value: number) => void;
}) {
  // What the user typed, kept while the field has focus (a clamped "4" on the way to "4000" stays "4").
  const [text, setText] = useState<string | null>(null);
  return (
    <label className="hm-settings-field">
      <span>{label}</span>
      <input
        type="number"
        aria-label={label}
        min={min}
        max={max}
        step={step}
        disabled={disabled}
        value={text ?? String(value)}
        onChange={(event) => {
          const next = event.target.value;
          setText(next);
          onChange(readNumberField(next, rule));
        }}
        onBlur={() => setText(null)}
      />
    </label>
  );
}

export function TextField({
  label,
  value,
  placeholder,
  type = 'text',
  list,
  disabled,
  ltr,
  onChange,
}: {
  label: string;
  value: string;
  placeholder?: string;
  type?: 'text' | 'password';
  list?: string;
  disabled?: boolean;
  /** Commands, addresses, model ids and keys read left to right in every language. */
  ltr?: boolean;
  onChange: (value: string) => void;
}) {
  return (
    <label className="hm-settings-field">
      <span>{label}</span>
      <input
        type={type}
        aria-label={label}
        value={value}
        placeholder={placeholder}
        list={list}
        disabled={disabled}
        dir={ltr ? 'ltr' : undefined}
        autoComplete="off"
        spellCheck={false}
        onChange={(event) => onChange(event.target.value)}
      />
    </label>
  );
}

export function SelectField({
  label,
  value,
  options,
  disabled,
  onChange,
}: {
  label: string;
  value: string;
  options: readonly { value: string; label: string }[];
  disabled?: boolean;
  onChange: (value: string) => void;
}) {
  return (
    <label className="hm-settings-field">
      <span>{label}</span>
      <select aria-label={label} value={value} disabled={disabled} onChange={(event) => onChange(event.target.value)}>
        {options.map((option) => (
          <option key={option.value} value={option.value}>
            {option.label}
          </option>
        ))}
      </select>
    </label>
  );
}

export function CheckField({ label, checked, disabled, onChange }: { label: string; checked: boolean; disabled?: boolean; onChange: (checked: boolean) => void }) {
  return (
    <label className="hm-settings-check">
      <input type="checkbox" aria-label={label} checked={checked} disabled={disabled} onChange={(event) => onChange(event.target.checked)} />
      <span>{label}</span>
    </label>
  );
}

export function Status({ text, testId }: { text: string; testId?: string }) {
  return text ? (
    <p className="hm-settings-status" role="status" data-testid={testId}>
      {text}
    </p>
  ) : null;
}
