// Swedish texts of the statusBar family.

export const statusBar = {
  renderer: {
    button: 'Renderare: {{renderer}}',
    inactive: 'inaktiv',
    choose: 'Välj renderare för terminalen',
    preference: 'Önskad renderare',
    webglPreferred: 'Helst WebGL',
    canvasOnly: 'Bara canvas',
    domMode: 'DOM-läge',
    domUnavailable: 'xterm.js 5.5 erbjuder inte DOM som valbart renderarläge.',
  },
  gpu: {
    on: 'GPU på',
    fallback: 'GPU-reserv',
    off: 'GPU av',
  },
  links: 'Länkar på',
  gradient: 'Toning',
  tabPosition: 'Flik {{current}} av {{total}}',
  layout_one: 'Layout {{count}} ruta',
  layout_other: 'Layout {{count}} rutor',
  perf: 'Perf F{{fitCount}}/{{averageFitMs}}ms S{{snapshotCount}}/{{averageSnapshotMs}}ms O{{outputKb}}KB L{{layoutSyncCount}}',
  zoom: {
    out: 'Förminska terminaltexten',
    in: 'Förstora terminaltexten',
    reset: 'Återställ terminaltextens storlek',
  },
  aiDebug: 'AI-felsökning',
  feedback: 'Ge feedback',
  agent: {
    button: 'Agentinstr.',
    tooltip: 'Kopiera CLI-instruktioner för agenter till urklipp',
    copied: 'Agentinstruktionerna har kopierats till urklipp.',
    copiedPartly: 'Agentinstruktionerna har kopierats, men ett automatiseringsverktyg är fortfarande inte tillgängligt.',
    failed: 'Det gick inte att kopiera agentinstruktionerna.',
  },
  aiHelp: 'AI-hjälp',
  share: 'Dela',
};
