// Product name, window titles and the words dialogs share, in Brazilian Portuguese.

export const appName = 'Harrowmint';

export const windowTitle = {
  main: 'Harrowmint',
  assistant: 'Ajuda IA',
  settings: 'Configurações',
};

export const common = {
  continue: 'Continuar',
  systemDefault: 'Padrão do sistema',
  loading: 'Carregando...',
  cancel: 'Cancelar',
  save: 'Salvar',
  send: 'Enviar',
  category: 'Categoria',
  replyEmail: 'E-mail para resposta',
  message: 'Mensagem',
  settingsNotSavedTitle: 'Configurações não salvas',
  settingsNotSavedMessage: 'Não foi possível salvar suas configurações: {{error}}. O Harrowmint tentará de novo na sua próxima alteração.',
  settingsUnreadableTitle: 'Não foi possível ler as configurações',
  settingsUnreadableMessage:
    'O Harrowmint está usando as configurações padrão porque não foi possível ler seu arquivo de configurações ({{error}}). O arquivo foi mantido como está e as alterações não serão salvas.',
  openAssistantFailed: 'Não foi possível abrir a Ajuda IA.',
  openSettingsFailed: 'Não foi possível abrir as Configurações.',
  openWebPageFailed: 'Não foi possível abrir a página da web.',
  webPageAddressOnly: 'Somente endereços http e https são abertos em uma janela de página da web.',
  webPageTitle: 'Página da web',
  createWindowFailed: 'Falha ao criar a janela: {{label}}',
};
