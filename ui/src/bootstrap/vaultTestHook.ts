// The test hook's part for the secret vault: the feature made available for the page's life,
// and the vault's state without any secret in it.

import { makeFeatureAvailableUnderAutomation } from '../services/features';
import { useConfigStore } from '../stores/configStore';
import { useSecretVaultStore } from '../vault/secretVaultStore';

export interface VaultTestHook {
  /** Makes "quickSecrets" available until the page closes and redraws the dock; false when refused. */
  enableQuickSecrets(): boolean;
  /** The vault's state; labels only, never a secret. */
  vaultState(): { status: string; labels: string[]; isBusy: boolean; error: string | null; autoLockExpiresAt: number | null };
  /** The store's own actions (benchmarks); the unlock answers its duration in ms as the page measures it. */
  vaultCreate(code: string): Promise<boolean>;
  vaultUnlock(code: string): Promise<{ ok: boolean; ms: number }>;
  vaultLock(): void;
}

export function vaultTestHook(): VaultTestHook {
  return {
    enableQuickSecrets: () => {
      if (!makeFeatureAvailableUnderAutomation('quickSecrets')) return false;
      // Feature availability is not observable: hand the dock a fresh layout object with the same
      // values so it renders again (nothing is saved or sent to other windows).
      useConfigStore.setState((s) => ({ config: { ...s.config, layout: { ...s.config.layout } } }));
      return true;
    },
    vaultState: () => {
      const s = useSecretVaultStore.getState();
      return { status: s.status, labels: s.entries.map((e) => e.label), isBusy: s.isBusy, error: s.error, autoLockExpiresAt: s.autoLockExpiresAt };
    },
    vaultCreate: (code) => useSecretVaultStore.getState().createVault(code),
    vaultUnlock: async (code) => {
      const started = performance.now();
      const ok = await useSecretVaultStore.getState().unlockVault(code);
      return { ok, ms: performance.now() - started };
    },
    vaultLock: () => useSecretVaultStore.getState().lockVault(),
  };
}
