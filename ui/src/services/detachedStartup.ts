// Start-up of the settings and AI Help windows.

import { useConfigStore } from '../stores/configStore';

/** Installs the sync listener, then loads; the load does not broadcast. */
export async function startDetachedWindow(): Promise<void> {
  await useConfigStore.getState().startConfigSync();
  await useConfigStore.getState().loadConfig();
}
