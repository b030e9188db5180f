// The secret vault: loading this module puts its panel into the left dock's lower section.

import { registerVaultPanel } from '../presets/vaultPanel';
import { VaultPanel } from './VaultPanel';

registerVaultPanel(VaultPanel);

export { VaultPanel };
export { useSecretVaultStore } from './secretVaultStore';
