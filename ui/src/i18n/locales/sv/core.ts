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
    'Harrowmint startade med standardinställningar eftersom det inte gick att läsa {{path}} ({{error}}). Inget går förlorat: när dina inställningar sparas första gången behålls filen bredvid dem som config.json.unreadable-<tid>.',
  settingsKeptTitle: 'Oläsbar inställningsfil behållen',
  settingsKeptMessage: 'Dina inställningar är sparade. Filen som Harrowmint inte kunde läsa behölls som {{path}}.',
  settingsResetTitle: 'Några inställningar återställdes',
  settingsResetMessage:
    'De här inställningarna i {{path}} hade värden av fel typ och använder nu sina standardvärden: {{members}}. När dina inställningar sparas första gången behålls filen bredvid dem som config.json.unreadable-<tid>.',
  settingsTooLargeTitle: 'Inställningarna är för stora för att sparas',
  settingsTooLargeMessage:
    '{{path}} är större än de 32 MiB som Harrowmint kan spara, så dina ändringar används tills Harrowmint avslutas men sparas inte.',
  openAssistantFailed: 'Det gick inte att öppna AI-hjälp.',
  openSettingsFailed: 'Det gick inte att öppna Inställningar.',
  openWebPageFailed: 'Det gick inte att öppna webbsidan.',
  webPageAddressOnly: 'Bara http- och https-adresser öppnas i ett webbsidefönster.',
  webPageTitle: 'Webbsida',
  createWindowFailed: 'Det gick inte att skapa fönstret: {{label}}',
};
