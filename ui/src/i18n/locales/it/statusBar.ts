// Italian texts of the statusBar family.

export const statusBar = {
  renderer: {
    button: 'Rendering: {{renderer}}',
    inactive: 'inattivo',
    choose: 'Scegli il motore di rendering del terminale',
    preference: 'Rendering preferito',
    webglPreferred: 'WebGL preferito',
    canvasOnly: 'Solo Canvas',
    domMode: 'Modalità DOM',
    domUnavailable: 'xterm.js 5.5 non offre DOM come modalità di rendering selezionabile.',
  },
  gpu: {
    on: 'GPU attiva',
    fallback: 'GPU di riserva',
    off: 'GPU disattivata',
  },
  links: 'Link attivi',
  gradient: 'Sfumatura',
  tabPosition: 'Scheda {{current}} di {{total}}',
  layout_one: 'Layout {{count}} riquadro',
  layout_many: 'Layout {{count}} riquadri',
  layout_other: 'Layout {{count}} riquadri',
  perf: 'Perf F{{fitCount}}/{{averageFitMs}}ms S{{snapshotCount}}/{{averageSnapshotMs}}ms O{{outputKb}}KB L{{layoutSyncCount}}',
  zoom: {
    out: 'Riduci il testo del terminale',
    in: 'Ingrandisci il testo del terminale',
    reset: 'Ripristina la dimensione del testo del terminale',
  },
  aiDebug: 'Debug IA',
  feedback: 'Feedback',
  agent: {
    button: 'Istr. agente',
    tooltip: 'Copia negli appunti le istruzioni CLI per gli agenti',
    copied: 'Istruzioni per gli agenti copiate negli appunti.',
    copiedPartly: 'Istruzioni per gli agenti copiate, ma uno strumento di automazione non è ancora disponibile.',
    failed: 'Impossibile copiare le istruzioni per gli agenti.',
  },
  aiHelp: 'Aiuto IA',
  share: 'Condividi',
};
