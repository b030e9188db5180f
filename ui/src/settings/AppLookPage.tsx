// App Look: the chrome colours of every window.

import type { AppChromeTheme, DeepPartial } from '../config/types';
import { useConfigStore } from '../stores/configStore';
import { ColorField, Section } from './controls';

type Row = { label: string; get: (app: AppChromeTheme) => string; patch: (value: string) => DeepPartial<AppChromeTheme> };

/** "Panel BG" colours the secondary shell background and every panel's background and header. */
export function panelBackgroundPatch(value: string): DeepPartial<AppChromeTheme> {
  return {
    shell: { backgroundSecondary: value },
    presetDock: { background: value, headerBackground: value },
    settings: { background: value, headerBackground: value },
    assistant: { background: value, headerBackground: value },
  };
}

const at =
  <G extends keyof AppChromeTheme>(group: G, key: keyof AppChromeTheme[G] & string, label: string): Row => ({
    label,
    get: (app) => String(app[group][key]),
    patch: (value) => ({ [group]: { [key]: value } }) as DeepPartial<AppChromeTheme>,
  });

const SECTIONS: { title: string; rows: Row[]; note?: string }[] = [
  {
    title: 'Shell Colors',
    rows: [
      at('shell', 'background', 'Background'),
      { label: 'Panel BG', get: (app) => app.shell.backgroundSecondary, patch: panelBackgroundPatch },
      at('shell', 'border', 'Border'),
      at('shell', 'textMain', 'Text'),
      at('shell', 'textDim', 'Text Dim'),
      at('shell', 'accent', 'Accent'),
      at('shell', 'accentHover', 'Accent Hover'),
    ],
  },
  {
    title: 'Tab Colors',
    rows: [
      at('tabs', 'activeBackground', 'Active BG'),
      at('tabs', 'idleBackground', 'Idle BG'),
      at('tabs', 'activeBorder', 'Active Border'),
      at('tabs', 'textActive', 'Text Active'),
    ],
  },
  {
    title: 'Preset Panels',
    rows: [
      at('presetDock', 'buttonBackground', 'Button BG'),
      at('presetDock', 'buttonHover', 'Button Hover'),
      at('presetDock', 'widthAccent', 'Dock Accent'),
    ],
    note: 'Preset button label color still follows Shell Colors → Text Dim. These controls change the button surfaces and dock accent.',
  },
  { title: 'Status Bar', rows: [at('statusBar', 'background', 'Background'), at('statusBar', 'text', 'Text')] },
];

export function AppLookPage() {
  const app = useConfigStore((s) => s.config.theme.app);
  const updateAppTheme = useConfigStore((s) => s.updateAppTheme);
  return (
    <div className="hm-settings-page" data-page="app-look">
      {SECTIONS.map((section) => (
        <Section key={section.title} title={section.title} note={section.note}>
          <div className="hm-settings-grid">
            {section.rows.map((row) => (
              <ColorField key={row.label} label={row.label} value={row.get(app)} onChange={(v) => updateAppTheme(row.patch(v))} />
            ))}
          </div>
        </Section>
      ))}
    </div>
  );
}
