// German texts of the statusBar family.

export const statusBar = {
  renderer: {
    button: 'Renderer: {{renderer}}',
    inactive: 'inaktiv',
    choose: 'Terminal-Renderer wählen',
    preference: 'Bevorzugter Renderer',
    webglPreferred: 'WebGL bevorzugt',
    canvasOnly: 'Nur Canvas',
    domMode: 'DOM-Modus',
    domUnavailable: 'xterm.js 5.5 bietet DOM nicht als wählbaren Renderer-Modus an.',
  },
  gpu: {
    on: 'GPU an',
    fallback: 'GPU-Ersatz',
    off: 'GPU aus',
  },
  links: 'Links an',
  gradient: 'Verlauf',
  tabPosition: 'Tab {{current}} von {{total}}',
  layout_one: 'Layout: {{count}} Bereich',
  layout_other: 'Layout: {{count}} Bereiche',
  perf: 'Perf F{{fitCount}}/{{averageFitMs}}ms S{{snapshotCount}}/{{averageSnapshotMs}}ms O{{outputKb}}KB L{{layoutSyncCount}}',
  zoom: {
    out: 'Terminaltext verkleinern',
    in: 'Terminaltext vergrößern',
    reset: 'Terminaltextgröße zurücksetzen',
  },
  aiDebug: 'KI-Debug',
  feedback: 'Feedback',
  agent: {
    button: 'Agent-Info',
    tooltip: 'Anleitung für die Agent-CLI in die Zwischenablage kopieren',
    copied: 'Agent-Anleitung in die Zwischenablage kopiert.',
    copiedPartly: 'Agent-Anleitung kopiert, aber ein Automatisierungshelfer ist noch nicht verfügbar.',
    failed: 'Agent-Anleitung konnte nicht kopiert werden.',
  },
  aiHelp: 'KI-Hilfe',
  share: 'Teilen',
};
