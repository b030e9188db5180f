// French texts of the statusBar family.

export const statusBar = {
  renderer: {
    button: 'Rendu : {{renderer}}',
    inactive: 'inactif',
    choose: 'Choisir le moteur de rendu du terminal',
    preference: 'Moteur de rendu préféré',
    webglPreferred: 'WebGL de préférence',
    canvasOnly: 'Canvas uniquement',
    domMode: 'Mode DOM',
    domUnavailable: 'xterm.js 5.5 ne propose pas DOM comme mode de rendu sélectionnable.',
  },
  gpu: {
    on: 'GPU activé',
    fallback: 'GPU de secours',
    off: 'GPU désactivé',
  },
  links: 'Liens activés',
  gradient: 'Dégradé',
  tabPosition: 'Onglet {{current}} sur {{total}}',
  layout_one: 'Disposition {{count}} volet',
  layout_many: 'Disposition {{count}} volets',
  layout_other: 'Disposition {{count}} volets',
  perf: 'Perf F{{fitCount}}/{{averageFitMs}}ms S{{snapshotCount}}/{{averageSnapshotMs}}ms O{{outputKb}}KB L{{layoutSyncCount}}',
  zoom: {
    out: 'Réduire le texte du terminal',
    in: 'Agrandir le texte du terminal',
    reset: 'Rétablir la taille du texte du terminal',
  },
  aiDebug: 'Débogage IA',
  feedback: 'Avis',
  agent: {
    button: 'Instr. agent',
    tooltip: 'Copier les instructions CLI pour agents dans le presse-papiers',
    copied: 'Instructions pour agents copiées dans le presse-papiers.',
    copiedPartly: 'Instructions pour agents copiées, mais un outil d’automatisation reste indisponible.',
    failed: 'Impossible de copier les instructions pour agents.',
  },
  aiHelp: 'Aide IA',
  share: 'Partager',
};
