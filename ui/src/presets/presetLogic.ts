// What a preset types, how the dialog's fields become one, and the number rules of the
// left dock (width, vault height, logo zoom, auto-hide) and of the bottom panels.

import { clampDockWidth, clampSecretDockHeight } from '../config';
import type { PresetItem } from '../config/types';

export type PresetVariant = 'top' | 'left' | 'bottom';

const TRAILING_LINE_BREAKS = /[\r\n]+$/;

/** The stored command without its trailing CR and LF characters. */
export function effectiveCommand(command: string): string {
  return command.replace(TRAILING_LINE_BREAKS, '');
}

/** An explicit choice wins; without one, Enter follows a stored command that ends in CR or LF. */
export function sendsEnter(preset: Pick<PresetItem, 'command' | 'sendEnter'>): boolean {
  if (typeof preset.sendEnter === 'boolean') return preset.sendEnter;
  return /[\r\n]$/.test(preset.command);
}

/** The text a preset types into the terminal. */
export function typedText(preset: Pick<PresetItem, 'command' | 'sendEnter'>): string {
  return effectiveCommand(preset.command) + (sendsEnter(preset) ? '\r' : '');
}

/** The main button's tooltip. */
export function presetTooltip(preset: Pick<PresetItem, 'command' | 'sendEnter'>): string {
  return effectiveCommand(preset.command) + (sendsEnter(preset) ? ' [Enter]' : '');
}

export interface PresetDraft {
  label: string;
  command: string;
  sendEnter: boolean;
}

export function emptyDraft(): PresetDraft {
  return { label: '', command: '', sendEnter: true };
}

/** The dialog's fields when editing a stored preset. */
export function draftFromPreset(preset: PresetItem): PresetDraft {
  return { label: preset.label, command: effectiveCommand(preset.command), sendEnter: sendsEnter(preset) };
}

/** The preset the dialog saves, or null when the label or the command is empty. */
export function presetFromDraft(draft: PresetDraft): PresetItem | null {
  const label = draft.label.trim();
  const command = effectiveCommand(draft.command).trim();
  if (!label || !command) return null;
  return { label, command, sendEnter: draft.sendEnter };
}

/** The list with `item` appended (index null) or put in place of the entry at `index`. */
export function withPresetSaved(list: readonly PresetItem[], index: number | null, item: PresetItem): PresetItem[] {
  if (index === null || index < 0 || index >= list.length) return [...list, item];
  return list.map((entry, i) => (i === index ? item : entry));
}

export function withoutPreset(list: readonly PresetItem[], index: number): PresetItem[] {
  return list.filter((_, i) => i !== index);
}

/** Which configuration list a bar shows and edits. */
export function presetListKey(variant: PresetVariant): 'presets' | 'sshPresets' {
  return variant === 'left' ? 'sshPresets' : 'presets';
}

/** The usage event of running a preset from a bar. */
export function presetRunEvent(variant: PresetVariant): { name: string; props: { surface: PresetVariant; presetKind: 'shell' | 'ssh' } } {
  return variant === 'left'
    ? { name: 'ssh_preset_run', props: { surface: 'left', presetKind: 'ssh' } }
    : { name: 'preset_run', props: { surface: variant, presetKind: 'shell' } };
}

// ---- the left dock ----

export const LOGO_ZOOM_STEP = 0.18;
export const LOGO_ZOOM_MIN_STEPS = -3;
export const LOGO_ZOOM_MAX_STEPS = 12;

export function logoZoomSteps(steps: number, change: 1 | -1): number {
  return Math.min(LOGO_ZOOM_MAX_STEPS, Math.max(LOGO_ZOOM_MIN_STEPS, steps + change));
}

export function logoScale(steps: number): number {
  return 1 + LOGO_ZOOM_STEP * steps;
}

/** The dock's width after the pointer moved `dx` pixels from where a drag began. */
export function draggedDockWidth(startWidth: unknown, dx: number): number {
  return clampDockWidth(clampDockWidth(startWidth) + dx);
}

/** The vault section's height after the pointer moved `dy` pixels; upwards (negative) makes it taller. */
export function draggedSecretDockHeight(startHeight: unknown, dy: number): number {
  return clampSecretDockHeight(clampSecretDockHeight(startHeight) - dy);
}

export const AUTO_HIDE_MIN_DELAY_MS = 250;

export function autoHideDelay(ms: unknown): number {
  const value = typeof ms === 'number' && Number.isFinite(ms) ? ms : AUTO_HIDE_MIN_DELAY_MS;
  return Math.max(AUTO_HIDE_MIN_DELAY_MS, value);
}

/** The opacity the dock rests at once the pointer has been away long enough. */
export function restingOpacity(opacity: unknown): number {
  const value = typeof opacity === 'number' && Number.isFinite(opacity) ? opacity : 0.35;
  return Math.min(1, Math.max(0.2, value));
}

// ---- the bottom panels ----

export const BOTTOM_PANEL_MIN_PERCENT = 12;
export const BOTTOM_PANEL_MAX_PERCENT = 45;

export function bottomPanelSize(size: unknown): number {
  const value = typeof size === 'number' && Number.isFinite(size) ? size : BOTTOM_PANEL_MIN_PERCENT;
  return Math.min(BOTTOM_PANEL_MAX_PERCENT, Math.max(BOTTOM_PANEL_MIN_PERCENT, value));
}
