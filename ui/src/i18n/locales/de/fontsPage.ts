// The settings window's Fonts page.

export const fontsPage = {
  wholeApp: {
    heading: 'V5-Schriften für die ganze App',
    useShell: 'Shell-UI-Schrift in der ganzen App verwenden',
    useAssistant: 'Schrift der KI-Hilfe in der ganzen App verwenden',
    note: 'Überträgt Schriftfamilie, Google-Schrift, Stärke, Abstand und Textumwandlung auf Shell, Tabs, Dock, Einstellungen, KI-Hilfe und Statusleiste und behält dabei die Größe jedes Bereichs bei.',
  },
  zones: {
    shell: 'Shell (UI)',
    tabs: 'Tabs',
    presetDock: 'Befehlsdock',
    settings: 'Einstellungsdialog',
    assistant: 'Fenster der KI-Hilfe',
    statusBar: 'Statusleiste',
  },
  systemDefault: '(Systemstandard)',
  defaultMono: '(Standard-Monospace)',
  bundledSuffix: ' (mitgeliefert)',
  systemSuffix: ' (System)',
  localSuffix: ' (lokal)',
  detectedSuffix: ' (erkannt)',
  customStack: 'Eigene Schriftliste',
  fontStack: 'Schriftliste',
  size: 'Größe',
  weight: 'Stärke',
  boldWeight: 'Stärke für Fett',
  google: {
    heading: 'Google Fonts',
    enable: 'Laden von Google Fonts aktivieren',
    note: 'Standardmäßig aus. Wenn deaktiviert, wird das aktuelle Design auf mitgelieferte Schriften bereinigt, und die Auswahlfelder unten zeigen nur mitgelieferte Schriften.',
  },
  terminal: {
    heading: 'Terminalschrift',
    brightBold: 'Fetter Text nutzt helle ANSI-Farben',
    detecting: 'Es wird geprüft, welche Stärken dieser Schrift unterschiedlich dargestellt werden...',
    detected:
      'Wahrscheinlich unterscheidbare Stärken in dieser App: {{weights}}. Dies ist eine Schätzung anhand der Darstellung, keine Schriftenliste des Betriebssystems.',
    fileWeights: 'Tatsächliche Dateistärken dieser Schrift: {{weights}}.',
    files: 'Dateien: {{files}}.',
  },
};
