// The settings window's Fonts page.

export const fontsPage = {
  wholeApp: {
    heading: 'V5 Whole-App Fonts',
    useShell: 'Use Shell UI font across the app',
    useAssistant: 'Use AI Help font across the app',
    note: 'Copies font family, Google font, weight, spacing, and text transform across the shell, tabs, dock, settings, AI Help, and status bar while preserving each area\'s own size.',
  },
  zones: {
    shell: 'Shell (UI)',
    tabs: 'Tabs',
    presetDock: 'Command Dock',
    settings: 'Settings Dialog',
    assistant: 'AI Help Window',
    statusBar: 'Status Bar',
  },
  systemDefault: '(System Default)',
  defaultMono: '(Default Mono)',
  bundledSuffix: ' (bundled)',
  systemSuffix: ' (system)',
  localSuffix: ' (local)',
  detectedSuffix: ' (detected)',
  customStack: 'Custom Font Stack',
  fontStack: 'Font Stack',
  size: 'Size',
  weight: 'Weight',
  boldWeight: 'Bold Weight',
  google: {
    heading: 'Google Fonts',
    enable: 'Enable Google Fonts loading',
    note: 'Off by default. When disabled, the current theme is sanitized to bundled fonts and the selectors below only show bundled choices.',
  },
  terminal: {
    heading: 'Terminal Font',
    brightBold: 'Bold text uses bright ANSI colors',
    detecting: 'Checking which weights render differently for this font...',
    detected: 'Likely distinct weights in this app: {{weights}}. This is a rendering heuristic, not an OS font inventory.',
    fileWeights: 'Actual file weights for this font: {{weights}}.',
    files: 'Files: {{files}}.',
  },
};
