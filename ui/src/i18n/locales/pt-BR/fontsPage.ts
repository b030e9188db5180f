// The settings window's Fonts page, in Brazilian Portuguese.

export const fontsPage = {
  wholeApp: {
    heading: 'Fontes V5 para todo o app',
    useShell: 'Usar a fonte da interface em todo o app',
    useAssistant: 'Usar a fonte da Ajuda IA em todo o app',
    note: 'Copia a família da fonte, a fonte do Google, o peso, o espaçamento e a transformação de texto para a interface, as abas, o dock, as configurações, a Ajuda IA e a barra de status, preservando o tamanho próprio de cada área.',
  },
  zones: {
    shell: 'Interface (UI)',
    tabs: 'Abas',
    presetDock: 'Dock de comandos',
    settings: 'Caixa de diálogo de configurações',
    assistant: 'Janela da Ajuda IA',
    statusBar: 'Barra de status',
  },
  systemDefault: '(Padrão do sistema)',
  defaultMono: '(Monoespaçada padrão)',
  bundledSuffix: ' (incluída)',
  systemSuffix: ' (sistema)',
  localSuffix: ' (local)',
  detectedSuffix: ' (detectada)',
  customStack: 'Lista de fontes personalizada',
  fontStack: 'Lista de fontes',
  size: 'Tamanho',
  weight: 'Peso',
  boldWeight: 'Peso do negrito',
  google: {
    heading: 'Google Fonts',
    enable: 'Ativar o carregamento do Google Fonts',
    note: 'Desativado por padrão. Quando desativado, o tema atual é limitado às fontes incluídas e os seletores abaixo mostram apenas opções incluídas.',
  },
  terminal: {
    heading: 'Fonte do terminal',
    brightBold: 'O texto em negrito usa cores ANSI brilhantes',
    detecting: 'Verificando quais pesos desta fonte são renderizados de forma diferente...',
    detected: 'Pesos provavelmente distintos neste app: {{weights}}. Esta é uma estimativa baseada na renderização, não um inventário das fontes do sistema.',
    fileWeights: 'Pesos reais dos arquivos desta fonte: {{weights}}.',
    files: 'Arquivos: {{files}}.',
  },
};
