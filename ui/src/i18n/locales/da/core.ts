// Danish product name, window titles and the words dialogs share.

export const appName = 'Harrowmint';

export const windowTitle = {
  main: 'Harrowmint',
  assistant: 'AI-hjælp',
  settings: 'Indstillinger',
};

export const common = {
  continue: 'Fortsæt',
  systemDefault: 'Systemstandard',
  loading: 'Indlæser...',
  cancel: 'Annuller',
  save: 'Gem',
  send: 'Send',
  category: 'Kategori',
  replyEmail: 'E-mail til svar',
  message: 'Besked',
  settingsNotSavedTitle: 'Indstillingerne blev ikke gemt',
  settingsNotSavedMessage: 'Dine indstillinger kunne ikke gemmes: {{error}}. Harrowmint prøver igen ved din næste ændring.',
  settingsUnreadableTitle: 'Indstillingerne kunne ikke læses',
  settingsUnreadableMessage:
    'Harrowmint bruger standardindstillinger, fordi din indstillingsfil ikke kunne læses ({{error}}). Filen forbliver uændret, og ændringer gemmes ikke.',
  openAssistantFailed: 'AI-hjælp kunne ikke åbnes.',
  openSettingsFailed: 'Indstillinger kunne ikke åbnes.',
  openWebPageFailed: 'Websiden kunne ikke åbnes.',
  webPageAddressOnly: 'Kun http- og https-adresser åbnes i et websidevindue.',
  webPageTitle: 'Webside',
  createWindowFailed: 'Vinduet kunne ikke oprettes: {{label}}',
};
