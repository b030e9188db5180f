// Spanish texts of the statusBar family.

export const statusBar = {
  renderer: {
    button: 'Renderizador: {{renderer}}',
    inactive: 'inactivo',
    choose: 'Elegir el renderizador del terminal',
    preference: 'Preferencia de renderizador',
    webglPreferred: 'WebGL preferido',
    canvasOnly: 'Solo Canvas',
    domMode: 'Modo DOM',
    domUnavailable: 'xterm.js 5.5 no ofrece DOM como modo de renderizado seleccionable.',
  },
  gpu: {
    on: 'GPU activa',
    fallback: 'GPU de respaldo',
    off: 'GPU inactiva',
  },
  links: 'Enlaces activos',
  gradient: 'Degradado',
  tabPosition: 'Pestaña {{current}} de {{total}}',
  layout_one: 'Diseño de {{count}} panel',
  layout_many: 'Diseño de {{count}} paneles',
  layout_other: 'Diseño de {{count}} paneles',
  perf: 'Perf F{{fitCount}}/{{averageFitMs}}ms S{{snapshotCount}}/{{averageSnapshotMs}}ms O{{outputKb}}KB L{{layoutSyncCount}}',
  zoom: {
    out: 'Reducir el texto del terminal',
    in: 'Ampliar el texto del terminal',
    reset: 'Restablecer el tamaño del texto del terminal',
  },
  aiDebug: 'Depuración IA',
  feedback: 'Comentarios',
  agent: {
    button: 'Instr. agente',
    tooltip: 'Copiar las instrucciones de la CLI para agentes al portapapeles',
    copied: 'Instrucciones para agentes copiadas al portapapeles.',
    copiedPartly: 'Instrucciones para agentes copiadas, pero un asistente de automatización aún no está disponible.',
    failed: 'No se pudieron copiar las instrucciones para agentes.',
  },
  aiHelp: 'Ayuda IA',
  share: 'Compartir',
};
