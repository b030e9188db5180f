// Running and saving presets: the one place the bars reach the workspace and the configuration.

import type { PresetItem } from '../config/types';
import { logDebug } from '../reporting/logger';
import { track } from '../reporting/usage';
import { useConfigStore } from '../stores/configStore';
import { useWorkspaceStore } from '../stores/workspaceStore';
import { presetListKey, presetRunEvent, typedText, type PresetVariant } from './presetLogic';

const SCOPE = 'presets';

/** Types the preset into the active tab; does nothing without one. A refusal (a display tab) is only logged. */
export function runPreset(variant: PresetVariant, preset: PresetItem): void {
  const { activeTabId, writeToTab } = useWorkspaceStore.getState();
  if (!activeTabId) return;
  const event = presetRunEvent(variant);
  track(event.name, event.props);
  void writeToTab(activeTabId, typedText(preset)).catch((error: unknown) => {
    logDebug(SCOPE, 'Preset not typed', { tabId: activeTabId, error: String(error) });
  });
}

export function presetsOf(variant: PresetVariant): PresetItem[] {
  return useConfigStore.getState().config[presetListKey(variant)];
}

/** Replaces the bar's list in the configuration and saves it at once. */
export async function savePresetList(variant: PresetVariant, list: PresetItem[]): Promise<void> {
  const store = useConfigStore.getState();
  store.updateConfig({ [presetListKey(variant)]: list });
  await store.saveConfig();
}
