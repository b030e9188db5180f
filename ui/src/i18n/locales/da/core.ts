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
    'Harrowmint startede med standardindstillinger, fordi {{path}} ikke kunne læses ({{error}}). Intet går tabt: Når dine indstillinger gemmes første gang, beholdes filen ved siden af som config.json.unreadable-<tidspunkt>.',
  settingsKeptTitle: 'Ulæselig indstillingsfil beholdt',
  settingsKeptMessage: 'Dine indstillinger er gemt. Filen, som Harrowmint ikke kunne læse, blev beholdt som {{path}}.',
  settingsResetTitle: 'Nogle indstillinger blev nulstillet',
  settingsResetMessage:
    'Disse indstillinger i {{path}} havde værdier af den forkerte type og bruger nu deres standardværdier: {{members}}. Når dine indstillinger gemmes første gang, beholdes filen ved siden af som config.json.unreadable-<tidspunkt>.',
  settingsTooLargeTitle: 'Indstillingerne er for store til at blive gemt',
  settingsTooLargeMessage:
    '{{path}} er større end de 32 MiB, Harrowmint kan gemme, så dine ændringer bruges, indtil Harrowmint afsluttes, men gemmes ikke.',
  openAssistantFailed: 'AI-hjælp kunne ikke åbnes.',
  openSettingsFailed: 'Indstillinger kunne ikke åbnes.',
  openWebPageFailed: 'Websiden kunne ikke åbnes.',
  webPageAddressOnly: 'Kun http- og https-adresser åbnes i et websidevindue.',
  webPageTitle: 'Webside',
  createWindowFailed: 'Vinduet kunne ikke oprettes: {{label}}',
};
