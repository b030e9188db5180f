// Norwegian (Bokmål) product name, window titles and the words dialogs share.

export const appName = 'Harrowmint';

export const windowTitle = {
  main: 'Harrowmint',
  assistant: 'AI-hjelp',
  settings: 'Innstillinger',
};

export const common = {
  continue: 'Fortsett',
  systemDefault: 'Systemstandard',
  loading: 'Laster inn...',
  cancel: 'Avbryt',
  save: 'Lagre',
  send: 'Send',
  category: 'Kategori',
  replyEmail: 'E-post for svar',
  message: 'Melding',
  settingsNotSavedTitle: 'Innstillingene ble ikke lagret',
  settingsNotSavedMessage: 'Kunne ikke lagre innstillingene dine: {{error}}. Harrowmint prøver igjen ved neste endring.',
  settingsUnreadableTitle: 'Kunne ikke lese innstillingene',
  settingsUnreadableMessage:
    'Harrowmint startet med standardinnstillinger fordi {{path}} ikke kunne leses ({{error}}). Ingenting går tapt: Når innstillingene dine lagres første gang, beholdes filen ved siden av som config.json.unreadable-<tidspunkt>.',
  settingsKeptTitle: 'Uleselig innstillingsfil beholdt',
  settingsKeptMessage: 'Innstillingene dine er lagret. Filen Harrowmint ikke kunne lese, ble beholdt som {{path}}.',
  settingsResetTitle: 'Noen innstillinger ble tilbakestilt',
  settingsResetMessage:
    'Disse innstillingene i {{path}} hadde verdier av feil type og bruker nå standardverdiene sine: {{members}}. Når innstillingene dine lagres første gang, beholdes filen ved siden av som config.json.unreadable-<tidspunkt>.',
  settingsTooLargeTitle: 'Innstillingene er for store til å lagres',
  settingsTooLargeMessage:
    '{{path}} er større enn de 32 MiB Harrowmint kan lagre, så endringene dine brukes til Harrowmint avsluttes, men lagres ikke.',
  openAssistantFailed: 'Kunne ikke åpne AI-hjelp.',
  openSettingsFailed: 'Kunne ikke åpne Innstillinger.',
  openWebPageFailed: 'Kunne ikke åpne nettsiden.',
  webPageAddressOnly: 'Bare http- og https-adresser åpnes i et nettsidevindu.',
  webPageTitle: 'Nettside',
  createWindowFailed: 'Kunne ikke opprette vinduet: {{label}}',
};
