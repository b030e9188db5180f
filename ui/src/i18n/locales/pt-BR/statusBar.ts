// Brazilian Portuguese texts of the statusBar family.

export const statusBar = {
  renderer: {
    button: 'Renderizador: {{renderer}}',
    inactive: 'inativo',
    choose: 'Escolher o renderizador do terminal',
    preference: 'Preferência de renderizador',
    webglPreferred: 'WebGL preferencial',
    canvasOnly: 'Somente Canvas',
    domMode: 'Modo DOM',
    domUnavailable: 'O xterm.js 5.5 não oferece DOM como modo de renderização selecionável.',
  },
  gpu: {
    on: 'GPU ativada',
    fallback: 'GPU alternativa',
    off: 'GPU desativada',
  },
  links: 'Links ativados',
  gradient: 'Gradiente',
  tabPosition: 'Aba {{current}} de {{total}}',
  layout_one: 'Layout de {{count}} painel',
  layout_many: 'Layout de {{count}} painéis',
  layout_other: 'Layout de {{count}} painéis',
  perf: 'Perf F{{fitCount}}/{{averageFitMs}}ms S{{snapshotCount}}/{{averageSnapshotMs}}ms O{{outputKb}}KB L{{layoutSyncCount}}',
  zoom: {
    out: 'Diminuir o texto do terminal',
    in: 'Aumentar o texto do terminal',
    reset: 'Redefinir o tamanho do texto do terminal',
  },
  aiDebug: 'Depuração IA',
  feedback: 'Comentários',
  agent: {
    button: 'Instr. agente',
    tooltip: 'Copiar as instruções da CLI para agentes para a área de transferência',
    copied: 'Instruções para agentes copiadas para a área de transferência.',
    copiedPartly: 'Instruções para agentes copiadas, mas um auxiliar de automação ainda não está disponível.',
    failed: 'Não foi possível copiar as instruções para agentes.',
  },
  aiHelp: 'Ajuda IA',
  share: 'Compartilhar',
};
