// Product name, window titles and the words dialogs share, in Italian.

export const appName = 'Harrowmint';

export const windowTitle = {
  main: 'Harrowmint',
  assistant: 'Aiuto IA',
  settings: 'Impostazioni',
};

export const common = {
  continue: 'Continua',
  systemDefault: 'Predefinito di sistema',
  loading: 'Caricamento...',
  cancel: 'Annulla',
  save: 'Salva',
  send: 'Invia',
  category: 'Categoria',
  replyEmail: 'Email di risposta',
  message: 'Messaggio',
  settingsNotSavedTitle: 'Impostazioni non salvate',
  settingsNotSavedMessage: 'Impossibile salvare le impostazioni: {{error}}. Harrowmint riproverà alla prossima modifica.',
  settingsUnreadableTitle: 'Impossibile leggere le impostazioni',
  settingsUnreadableMessage:
    'Harrowmint si è avviato con le impostazioni predefinite perché non è stato possibile leggere {{path}} ({{error}}). Non si perde nulla: al primo salvataggio delle impostazioni, quel file viene conservato accanto come config.json.unreadable-<ora>.',
  settingsKeptTitle: 'File delle impostazioni illeggibile conservato',
  settingsKeptMessage:
    'Le tue impostazioni sono salvate. Il file che Harrowmint non è riuscito a leggere è stato conservato come {{path}}.',
  settingsResetTitle: 'Alcune impostazioni sono state reimpostate',
  settingsResetMessage:
    'Queste impostazioni in {{path}} avevano valori del tipo sbagliato e ora usano i valori predefiniti: {{members}}. Al primo salvataggio delle impostazioni, quel file viene conservato accanto come config.json.unreadable-<ora>.',
  settingsTooLargeTitle: 'Impostazioni troppo grandi per essere salvate',
  settingsTooLargeMessage:
    '{{path}} supera i 32 MiB che Harrowmint può salvare: le modifiche restano in uso fino alla chiusura di Harrowmint, ma non vengono salvate.',
  openAssistantFailed: 'Impossibile aprire Aiuto IA.',
  openSettingsFailed: 'Impossibile aprire le Impostazioni.',
  openWebPageFailed: 'Impossibile aprire la pagina web.',
  webPageAddressOnly: 'Solo gli indirizzi http e https si aprono in una finestra di pagina web.',
  webPageTitle: 'Pagina web',
  createWindowFailed: 'Impossibile creare la finestra: {{label}}',
};
