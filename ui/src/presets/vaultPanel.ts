// The secret vault's panel, shown under the dock's presets when the vault is on. The vault
// registers its view here; until it does, the section stays empty.

import type { ComponentType } from 'react';

let vaultPanel: ComponentType | null = null;

export function registerVaultPanel(component: ComponentType | null): void {
  vaultPanel = component;
}

export function registeredVaultPanel(): ComponentType | null {
  return vaultPanel;
}
