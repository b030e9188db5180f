// What the user asks the theme designer for: the brief, its sliders, the surfaces
// the generation may change and an optional reference image.

export interface GenerationScope {
  terminalColors: boolean;
  terminalGradient: boolean;
  shell: boolean;
  tabs: boolean;
  presetDock: boolean;
  settings: boolean;
  assistant: boolean;
  statusBar: boolean;
  typography: boolean;
  effects: boolean;
}

export type ScopeSwitch = keyof GenerationScope;

/** Switch order, with the chip label and the word the prompt uses for it. */
export const SCOPE_SWITCHES: ReadonlyArray<{ key: ScopeSwitch; label: string; word: string }> = [
  { key: 'terminalColors', label: 'Terminal colors', word: 'terminal colors' },
  { key: 'terminalGradient', label: 'Terminal gradients', word: 'terminal gradients' },
  { key: 'shell', label: 'Shell chrome', word: 'shell chrome' },
  { key: 'tabs', label: 'Tabs', word: 'tabs' },
  { key: 'presetDock', label: 'Preset dock', word: 'preset dock' },
  { key: 'settings', label: 'Settings window', word: 'settings surfaces' },
  { key: 'assistant', label: 'AI Help window', word: 'AI Help window surfaces' },
  { key: 'statusBar', label: 'Status bar', word: 'status bar' },
  { key: 'typography', label: 'Typography', word: 'typography' },
  { key: 'effects', label: 'Effects', word: 'effects' },
];

/** The chrome switches, each naming the app section it covers. */
export const CHROME_SWITCHES = ['shell', 'tabs', 'presetDock', 'settings', 'assistant', 'statusBar'] as const;

export interface ReferenceImage {
  name: string;
  mimeType: string;
  dataUrl: string;
}

export interface ThemeBrief {
  prompt: string;
  contrast: number;
  colorfulness: number;
  wildness: number;
  gradientIntensity: number;
  scope: Partial<GenerationScope>;
  referenceImage: ReferenceImage | null;
}

export function fullGenerationScope(): GenerationScope {
  return Object.fromEntries(SCOPE_SWITCHES.map(({ key }) => [key, true])) as unknown as GenerationScope;
}

/** A missing switch counts as on. */
export function scopeOn(scope: Partial<GenerationScope>, key: ScopeSwitch): boolean {
  return scope[key] !== false;
}

export function anyChromeOn(scope: Partial<GenerationScope>): boolean {
  return CHROME_SWITCHES.some((key) => scopeOn(scope, key));
}

export function initialBrief(): ThemeBrief {
  return {
    prompt: '',
    contrast: 78,
    colorfulness: 62,
    wildness: 34,
    gradientIntensity: 0,
    scope: fullGenerationScope(),
    referenceImage: null,
  };
}
