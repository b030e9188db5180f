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
    'O Harrowmint foi iniciado com as configurações padrão porque não foi possível ler {{path}} ({{error}}). Nada se perde: quando suas configurações forem salvas pela primeira vez, esse arquivo será mantido ao lado delas como config.json.unreadable-<horário>.',
  settingsKeptTitle: 'Arquivo de configurações ilegível mantido',
  settingsKeptMessage:
    'Suas configurações foram salvas. O arquivo que o Harrowmint não conseguiu ler foi mantido como {{path}}.',
  settingsResetTitle: 'Algumas configurações foram redefinidas',
  settingsResetMessage:
    'Estas configurações em {{path}} tinham valores do tipo errado e agora usam os valores padrão: {{members}}. Quando suas configurações forem salvas pela primeira vez, esse arquivo será mantido ao lado delas como config.json.unreadable-<horário>.',
  settingsTooLargeTitle: 'Configurações grandes demais para salvar',
  settingsTooLargeMessage:
    '{{path}} é maior que os 32 MiB que o Harrowmint consegue salvar, então suas alterações valem até você fechar o Harrowmint, mas não são salvas.',
  openAssistantFailed: 'Não foi possível abrir a Ajuda IA.',
  openSettingsFailed: 'Não foi possível abrir as Configurações.',
  openWebPageFailed: 'Não foi possível abrir a página da web.',
  webPageAddressOnly: 'Somente endereços http e https são abertos em uma janela de página da web.',
  webPageTitle: 'Página da web',
  createWindowFailed: 'Falha ao criar a janela: {{label}}',
};
