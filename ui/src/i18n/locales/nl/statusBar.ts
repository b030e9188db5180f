// Dutch texts of the statusBar family.

export const statusBar = {
  renderer: {
    button: 'Weergave: {{renderer}}',
    inactive: 'inactief',
    choose: 'Weergavemethode van terminal kiezen',
    preference: 'Voorkeursweergave',
    webglPreferred: 'Bij voorkeur WebGL',
    canvasOnly: 'Alleen canvas',
    domMode: 'DOM-modus',
    domUnavailable: 'xterm.js 5.5 biedt DOM niet aan als selecteerbare weergavemodus.',
  },
  gpu: {
    on: 'GPU aan',
    fallback: 'GPU-terugval',
    off: 'GPU uit',
  },
  links: 'Koppelingen aan',
  gradient: 'Verloop',
  tabPosition: 'Tabblad {{current}} van {{total}}',
  layout_one: 'Indeling {{count}} paneel',
  layout_other: 'Indeling {{count}} panelen',
  perf: 'Perf F{{fitCount}}/{{averageFitMs}}ms S{{snapshotCount}}/{{averageSnapshotMs}}ms O{{outputKb}}KB L{{layoutSyncCount}}',
  zoom: {
    out: 'Terminaltekst verkleinen',
    in: 'Terminaltekst vergroten',
    reset: 'Grootte van terminaltekst herstellen',
  },
  aiDebug: 'AI-debug',
  feedback: 'Feedback geven',
  agent: {
    button: 'Agentinstr.',
    tooltip: 'CLI-instructies voor agents naar het klembord kopiëren',
    copied: 'Agentinstructies naar het klembord gekopieerd.',
    copiedPartly: 'Agentinstructies gekopieerd, maar één automatiseringshulpmiddel is nog niet beschikbaar.',
    failed: 'Kan agentinstructies niet kopiëren.',
  },
  aiHelp: 'AI-hulp',
  share: 'Delen',
};
