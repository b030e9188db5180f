// What other areas call to reach AI Help: the status bar's "AI Help" and "AI Debug" buttons
// and the AI Help header's debug switch.

import { track } from '../reporting/usage';
import { openAssistantWindow } from '../services/windows';
import { useConfigStore } from '../stores/configStore';

const SURFACE = 'assistant-window';

/** Opens (or shows) the AI Help window. */
export function openAiHelp(): Promise<void> {
  return openAssistantWindow();
}

/** Flips the "AI Debug" panel; answers the new state. */
export function toggleAssistantDebugPanel(surface: string = SURFACE): boolean {
  const store = useConfigStore.getState();
  const enabled = !store.config.features.assistantDebugPanel;
  store.updateConfig({ features: { assistantDebugPanel: enabled } });
  track('ai_debug_panel_toggled', { surface, featureFlag: enabled ? 'enabled' : 'disabled' });
  return enabled;
}

/** The status bar's "AI Debug": the panel on, then the AI Help window that shows it. */
export function openAiDebug(surface = 'status-bar'): Promise<void> {
  const store = useConfigStore.getState();
  if (!store.config.features.assistantDebugPanel) toggleAssistantDebugPanel(surface);
  return openAssistantWindow();
}
