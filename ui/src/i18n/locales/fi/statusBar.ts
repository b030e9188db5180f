// Finnish texts of the statusBar family.

export const statusBar = {
  renderer: {
    button: 'Piirto: {{renderer}}',
    inactive: 'ei käytössä',
    choose: 'Valitse päätteen piirtotapa',
    preference: 'Ensisijainen piirtotapa',
    webglPreferred: 'Ensisijaisesti WebGL',
    canvasOnly: 'Vain canvas',
    domMode: 'DOM-tila',
    domUnavailable: 'xterm.js 5.5 ei tarjoa DOM:ia valittavana piirtotilana.',
  },
  gpu: {
    on: 'GPU päällä',
    fallback: 'GPU-varatila',
    off: 'GPU pois',
  },
  links: 'Linkit päällä',
  gradient: 'Liukuväri',
  tabPosition: 'Välilehti {{current}}/{{total}}',
  layout_one: 'Asettelu: {{count}} ruutu',
  layout_other: 'Asettelu: {{count}} ruutua',
  perf: 'Perf F{{fitCount}}/{{averageFitMs}}ms S{{snapshotCount}}/{{averageSnapshotMs}}ms O{{outputKb}}KB L{{layoutSyncCount}}',
  zoom: {
    out: 'Pienennä päätteen tekstiä',
    in: 'Suurenna päätteen tekstiä',
    reset: 'Palauta päätteen tekstin koko',
  },
  aiDebug: 'AI-vianetsintä',
  feedback: 'Palaute',
  agent: {
    button: 'Agenttiohjeet',
    tooltip: 'Kopioi agenttien CLI-ohjeet leikepöydälle',
    copied: 'Agenttiohjeet kopioitiin leikepöydälle.',
    copiedPartly: 'Agenttiohjeet kopioitiin, mutta yksi automaation apuohjelma ei ole vielä käytettävissä.',
    failed: 'Agenttiohjeita ei voitu kopioida.',
  },
  aiHelp: 'AI-apu',
  share: 'Jaa',
};
