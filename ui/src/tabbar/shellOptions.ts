// The shells the new-terminal menu offers: the detected ones merged with the user's
// custom shell profiles, and the label of the default shell.

import type { ShellInfo } from '../backend';
import type { CustomShellProfile } from '../config/types';

export interface ShellMenuOption {
  id: string;
  label: string;
  command: string;
  source: 'detected' | 'custom';
}

const commandKey = (command: string) => command.trim().toLocaleLowerCase();

/**
 * Detected shells first (trimmed, empty and repeated commands skipped), then each custom
 * profile: one with the command of a listed option takes that option's place, the others
 * are appended.
 */
export function mergeShellOptions(
  detected: ShellInfo['availableShells'] | null | undefined,
  custom: readonly CustomShellProfile[] | null | undefined,
): ShellMenuOption[] {
  const options: ShellMenuOption[] = [];
  const indexOf = (command: string) => options.findIndex((o) => commandKey(o.command) === commandKey(command));
  for (const entry of detected ?? []) {
    const label = typeof entry?.label === 'string' ? entry.label.trim() : '';
    const command = typeof entry?.command === 'string' ? entry.command.trim() : '';
    if (!label || !command || indexOf(command) >= 0) continue;
    options.push({ id: `detected:${commandKey(command)}`, label, command, source: 'detected' });
  }
  for (const profile of custom ?? []) {
    const id = typeof profile?.id === 'string' ? profile.id.trim() : '';
    const label = typeof profile?.label === 'string' ? profile.label.trim() : '';
    const command = typeof profile?.command === 'string' ? profile.command.trim() : '';
    if (!id || !label || !command) continue;
    const option: ShellMenuOption = { id, label, command, source: 'custom' };
    const index = indexOf(command);
    if (index >= 0) options[index] = option;
    else options.push(option);
  }
  return options;
}

/**
 * The label of the shell a plain new terminal gets: the option whose command is the
 * configured shell (for "default", the system's default shell), else null when the
 * configured shell is "default" (shown as "Automatic"), else the configured text.
 */
export function defaultShellLabel(
  configuredShell: string | null | undefined,
  shellInfo: ShellInfo | null,
  options: readonly ShellMenuOption[],
): string | null {
  const configured = configuredShell?.trim() || 'default';
  const command = configured === 'default' ? shellInfo?.defaultShell || 'default' : configured;
  const match = options.find((o) => o.command === command);
  if (match) return match.label;
  return configured === 'default' ? null : configured;
}
