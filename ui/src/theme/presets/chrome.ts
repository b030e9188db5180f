// The chrome layout the generated presets and the Gogh imports share: their colours, with
// the same fixed sizes (tabs 34 px high, panels, status bar, controls).

import type { ControlsChrome, PanelChrome, ShellChrome, StatusBarChrome, TabsChrome } from '../../config/types';
import type { ThemePatch } from './types';

type Colours<T> = Omit<T, 'height' | 'paddingX' | 'gap' | 'radius' | 'padding' | 'itemGap'>;

export interface ChromeColours {
  shell: ShellChrome;
  tabs: Colours<TabsChrome>;
  /** The preset dock's and the settings window's colours. */
  panel: Colours<PanelChrome>;
  assistant: Colours<PanelChrome>;
  statusBar: Omit<StatusBarChrome, 'height'>;
  controls: Pick<ControlsChrome, 'inputBorder' | 'inputBackground' | 'focusRing'>;
}

export function sizedChrome(colours: ChromeColours): NonNullable<ThemePatch['app']> {
  return {
    shell: colours.shell,
    tabs: { ...colours.tabs, height: 34, paddingX: 10, gap: 4, radius: 5 },
    presetDock: { ...colours.panel, padding: 10, itemGap: 8 },
    settings: { ...colours.panel, padding: 16, itemGap: 12 },
    assistant: { ...colours.assistant, padding: 12, itemGap: 8 },
    statusBar: { ...colours.statusBar, height: 24 },
    controls: { buttonRadius: 4, buttonPaddingX: 14, buttonPaddingY: 8, inputRadius: 4, ...colours.controls },
  };
}
