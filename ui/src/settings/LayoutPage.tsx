// Layout: chrome sizes, panel density and the left dock's auto-hide.

import type { PanelDensity } from '../config/types';
import { useConfigStore } from '../stores/configStore';
import { CheckField, NumberField, Section, SelectField } from './controls';
import { InactiveGroup } from './InactiveGroup';

export const LAYOUT_RULES = {
  tabHeight: { fallback: 36, integer: true },
  tabPaddingX: { fallback: 10, integer: true },
  tabGap: { fallback: 4, integer: true },
  tabRadius: { fallback: 4, integer: true },
  statusHeight: { fallback: 24, integer: true },
  gapScale: { fallback: 1 },
  autoHideMs: { fallback: 4000, clamp: [500, 30000] as const, integer: true },
  opacity: { fallback: 0.35, clamp: [0.2, 1] as const },
};

export function LayoutPage() {
  const app = useConfigStore((s) => s.config.theme.app);
  const layout = useConfigStore((s) => s.config.layout);
  const { updateAppTheme, updateConfig } = useConfigStore.getState();
  return (
    <div className="hm-settings-page" data-page="layout">
      <Section title="Tab Styling">
        <div className="hm-settings-grid">
          <NumberField label="Height" min={28} max={60} value={app.tabs.height} rule={LAYOUT_RULES.tabHeight} onChange={(v) => updateAppTheme({ tabs: { height: v } })} />
          <NumberField label="Padding X" min={4} max={24} value={app.tabs.paddingX} rule={LAYOUT_RULES.tabPaddingX} onChange={(v) => updateAppTheme({ tabs: { paddingX: v } })} />
          <NumberField label="Gap" min={0} max={16} value={app.tabs.gap} rule={LAYOUT_RULES.tabGap} onChange={(v) => updateAppTheme({ tabs: { gap: v } })} />
          <NumberField label="Radius" min={0} max={12} value={app.tabs.radius} rule={LAYOUT_RULES.tabRadius} onChange={(v) => updateAppTheme({ tabs: { radius: v } })} />
        </div>
      </Section>
      <Section title="Status Bar">
        <NumberField label="Height" min={18} max={40} value={app.statusBar.height} rule={LAYOUT_RULES.statusHeight} onChange={(v) => updateAppTheme({ statusBar: { height: v } })} />
      </Section>
      <Section title="Panel Density">
        <SelectField
          label="Panel Density"
          value={app.layout.panelDensity}
          options={[
            { value: 'compact', label: 'Compact' },
            { value: 'default', label: 'Default' },
            { value: 'spacious', label: 'Spacious' },
          ]}
          onChange={(v) => updateAppTheme({ layout: { panelDensity: v as PanelDensity } })}
        />
        <NumberField label="Gap Scale" min={0.5} max={2} step={0.25} value={app.layout.gapScale} rule={LAYOUT_RULES.gapScale} onChange={(v) => updateAppTheme({ layout: { gapScale: v } })} />
      </Section>
      <Section title="Left Panel Auto-Hide">
        <CheckField
          label="Auto-hide the left preset dock on mouse-leave"
          checked={layout.leftPresetDockAutoHide}
          onChange={(v) => updateConfig({ layout: { leftPresetDockAutoHide: v } })}
        />
        <InactiveGroup active={layout.leftPresetDockAutoHide} opacity={0.5}>
          <NumberField label="Idle before fade (ms)" min={500} max={30000} step={250} value={layout.leftPresetDockAutoHideMs} rule={LAYOUT_RULES.autoHideMs} onChange={(v) => updateConfig({ layout: { leftPresetDockAutoHideMs: v } })} />
          <NumberField label="Rest-state opacity" min={0.2} max={1} step={0.05} value={layout.leftPresetDockOpacity} rule={LAYOUT_RULES.opacity} onChange={(v) => updateConfig({ layout: { leftPresetDockOpacity: v } })} />
        </InactiveGroup>
      </Section>
    </div>
  );
}
