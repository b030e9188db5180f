// The page side of the native update plugin: `check` answers the newer signed update the
// manifest offers (or null), and the update's downloadAndInstall fetches, verifies and
// swaps it in. The manifest format and the signature check are the native side's.

import { invoke, isNativeHost } from './index';

/** The manifest entry for this platform, as the native side answers it. */
export interface UpdateEntry {
  url: string;
  signature: string;
}

export interface UpdateRawJson {
  version: string;
  date?: string | null;
  notes?: string | null;
  entry: UpdateEntry;
}

export interface UpdateObject {
  currentVersion: string;
  version: string;
  date: string | null;
  body: string | null;
  rawJson: UpdateRawJson;
}

export interface Update extends UpdateObject {
  downloadAndInstall(): Promise<void>;
}

export const UPDATER_CHECK = 'plugin:updater|check';
export const UPDATER_INSTALL = 'plugin:updater|download_and_install';

export async function check(): Promise<Update | null> {
  if (!isNativeHost()) return null;
  const found = await invoke<UpdateObject | null>(UPDATER_CHECK);
  if (!found) return null;
  return {
    ...found,
    downloadAndInstall: () => invoke<void>(UPDATER_INSTALL, { version: found.version, entry: found.rawJson.entry }),
  };
}
