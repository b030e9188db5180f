// The test hook's part for the configuration store: a window whose first load answers late,
// as on a busy machine, where a window shows its page seconds before its load has ended.
//
// The local storage key LATE_CONFIG_LOAD_KEY ({ms, labels?}) is read when the hook installs,
// before the window's view mounts: set it in one window, then open another (or restart with
// the same HOME), and that window's first load answers `ms` after the file was read.

import { loadConfig as nativeLoadConfig } from '../backend';
import { setConfigStoreIO } from '../stores/configStore';

export const LATE_CONFIG_LOAD_KEY = 'harrowmint.test.lateConfigLoad.v1';

export interface LateConfigLoadPlan {
  /** How long after the read the first load answers. */
  ms: number;
  /** The windows whose first load is late; every window when left out. */
  labels?: string[];
}

/** Makes this window's first load late when LATE_CONFIG_LOAD_KEY holds a plan for it. */
export function startStoredLateConfigLoad(label: string | null, storage: Storage | undefined): void {
  let plan: LateConfigLoadPlan | null = null;
  try {
    const text = storage?.getItem(LATE_CONFIG_LOAD_KEY);
    plan = text ? (JSON.parse(text) as LateConfigLoadPlan) : null;
  } catch {
    plan = null;
  }
  if (!plan || !(typeof plan.ms === 'number' && plan.ms > 0)) return;
  if (Array.isArray(plan.labels) && !plan.labels.includes(label ?? '')) return;
  const ms = plan.ms;
  let first = true;
  setConfigStoreIO({
    loadConfig: async () => {
      const text = await nativeLoadConfig();
      if (first) {
        first = false;
        await new Promise((resolve) => setTimeout(resolve, ms));
      }
      return text;
    },
  });
}
