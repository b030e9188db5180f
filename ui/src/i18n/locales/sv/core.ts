// Swedish product name, window titles and the words dialogs share.

export const appName = 'Harrowmint';

export const windowTitle = {
  main: 'Harrowmint',
  assistant: 'AI-hjälp',
  settings: 'Inställningar',
};

export const common = {
  continue: 'Fortsätt',
  systemDefault: 'Systemstandard',
  loading: 'Läser in...',
  cancel: 'Avbryt',
  save: 'Spara',
  send: 'Skicka',
  category: 'Kategori',
  replyEmail: 'E-post för svar',
  message: 'Meddelande',
  settingsNotSavedTitle: 'Inställningarna sparades inte',
  settingsNotSavedMessage: 'Det gick inte att spara dina inställningar: {{error}}. Harrowmint försöker igen vid nästa ändring.',
  settingsUnreadableTitle: 'Det gick inte att läsa inställningarna',
  settingsUnreadableMessage:
    'Harrowmint använder standardinställningar eftersom det inte gick att läsa din inställningsfil ({{error}}). Filen lämnas som den är och ändringar sparas inte.',
  openAssistantFailed: 'Det gick inte att öppna AI-hjälp.',
  openSettingsFailed: 'Det gick inte att öppna Inställningar.',
  openWebPageFailed: 'Det gick inte att öppna webbsidan.',
  webPageAddressOnly: 'Bara http- och https-adresser öppnas i ett webbsidefönster.',
  webPageTitle: 'Webbsida',
  createWindowFailed: 'Det gick inte att skapa fönstret: {{label}}',
};
