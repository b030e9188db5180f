// The configuration a window holds, as text, with provider keys hidden.

import { useMemo } from 'react';
import type { AppConfig } from '../config/types';
import { useConfigStore } from '../stores/configStore';

const HIDDEN = '********';

/** The configuration with every non-empty `apiKey` replaced, for showing on screen. */
export function maskSecrets(config: AppConfig): unknown {
  return JSON.parse(JSON.stringify(config), (key, value) =>
    key === 'apiKey' && typeof value === 'string' && value !== '' ? HIDDEN : value,
  );
}

export function ConfigSummary() {
  const config = useConfigStore((s) => s.config);
  const text = useMemo(() => JSON.stringify(maskSecrets(config), null, 2), [config]);
  return (
    <pre className="hm-config" data-testid="config-json">
      {text}
    </pre>
  );
}
