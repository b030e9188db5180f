// A group of settings that is inactive while its switch is off: dimmed (the range sliders to the
// given opacity) but still editable, its texts and outlines in colours that stay readable.

import type { CSSProperties, ReactNode } from 'react';
import { useConfigStore } from '../stores/configStore';
import { inactiveColourVariables } from '../theme/readableColours';

export function InactiveGroup({ active, opacity, className, children }: { active: boolean; opacity: number; className?: string; children: ReactNode }) {
  const app = useConfigStore((s) => s.config.theme.app);
  const vars = active ? null : inactiveColourVariables(app, opacity);
  // Colours the theme does not give as hex fall back to dimming the whole group.
  const style: CSSProperties | undefined = active ? undefined : ((vars ?? { opacity }) as CSSProperties);
  return (
    <div className={className ? `hm-inactive-group ${className}` : 'hm-inactive-group'} data-inactive={vars ? 'true' : undefined} style={style}>
      {children}
    </div>
  );
}
