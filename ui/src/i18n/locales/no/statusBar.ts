// Norwegian (Bokmål) texts of the statusBar family.

export const statusBar = {
  renderer: {
    button: 'Gjengivelse: {{renderer}}',
    inactive: 'inaktiv',
    choose: 'Velg gjengivelse for terminalen',
    preference: 'Foretrukket gjengivelse',
    webglPreferred: 'Helst WebGL',
    canvasOnly: 'Bare canvas',
    domMode: 'DOM-modus',
    domUnavailable: 'xterm.js 5.5 tilbyr ikke DOM som en gjengivelsesmodus som kan velges.',
  },
  gpu: {
    on: 'GPU på',
    fallback: 'GPU-reserve',
    off: 'GPU av',
  },
  links: 'Lenker på',
  gradient: 'Fargeovergang',
  tabPosition: 'Fane {{current}} av {{total}}',
  layout_one: 'Oppsett {{count}} rute',
  layout_other: 'Oppsett {{count}} ruter',
  perf: 'Perf F{{fitCount}}/{{averageFitMs}}ms S{{snapshotCount}}/{{averageSnapshotMs}}ms O{{outputKb}}KB L{{layoutSyncCount}}',
  zoom: {
    out: 'Forminsk terminalteksten',
    in: 'Forstørr terminalteksten',
    reset: 'Tilbakestill størrelsen på terminalteksten',
  },
  aiDebug: 'AI-feilsøking',
  feedback: 'Tilbakemelding',
  agent: {
    button: 'Agentinstr.',
    tooltip: 'Kopier CLI-instruksjoner for agenter til utklippstavlen',
    copied: 'Agentinstruksjonene er kopiert til utklippstavlen.',
    copiedPartly: 'Agentinstruksjonene er kopiert, men ett automatiseringsverktøy er fortsatt ikke tilgjengelig.',
    failed: 'Kunne ikke kopiere agentinstruksjonene.',
  },
  aiHelp: 'AI-hjelp',
  share: 'Del',
};
