// The secret vault: loading this module puts its panel into the left dock's lower section and
// locks the vault whenever Quick Secrets is switched off.

import { registerVaultPanel } from '../presets/vaultPanel';
import { lockWhenSwitchedOff } from './secretVaultStore';
import { VaultPanel } from './VaultPanel';

registerVaultPanel(VaultPanel);
lockWhenSwitchedOff();

export { VaultPanel };
export { useSecretVaultStore } from './secretVaultStore';
