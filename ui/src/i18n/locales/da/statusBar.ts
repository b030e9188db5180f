// Danish texts of the statusBar family.

export const statusBar = {
  renderer: {
    button: 'Gengivelse: {{renderer}}',
    inactive: 'inaktiv',
    choose: 'Vælg gengivelse til terminalen',
    preference: 'Foretrukken gengivelse',
    webglPreferred: 'Helst WebGL',
    canvasOnly: 'Kun canvas',
    domMode: 'DOM-tilstand',
    domUnavailable: 'xterm.js 5.5 tilbyder ikke DOM som en gengivelsestilstand, der kan vælges.',
  },
  gpu: {
    on: 'GPU til',
    fallback: 'GPU-reserve',
    off: 'GPU fra',
  },
  links: 'Links til',
  gradient: 'Farveforløb',
  tabPosition: 'Fane {{current}} af {{total}}',
  layout_one: 'Layout {{count}} rude',
  layout_other: 'Layout {{count}} ruder',
  perf: 'Perf F{{fitCount}}/{{averageFitMs}}ms S{{snapshotCount}}/{{averageSnapshotMs}}ms O{{outputKb}}KB L{{layoutSyncCount}}',
  zoom: {
    out: 'Formindsk terminalteksten',
    in: 'Forstør terminalteksten',
    reset: 'Nulstil størrelsen på terminalteksten',
  },
  aiDebug: 'AI-fejlfinding',
  feedback: 'Giv feedback',
  agent: {
    button: 'Agentinstr.',
    tooltip: 'Kopiér CLI-instruktioner til agenter til udklipsholderen',
    copied: 'Agentinstruktionerne er kopieret til udklipsholderen.',
    copiedPartly: 'Agentinstruktionerne er kopieret, men et automatiseringsværktøj er stadig ikke tilgængeligt.',
    failed: 'Agentinstruktionerne kunne ikke kopieres.',
  },
  aiHelp: 'AI-hjælp',
  share: 'Del',
};
