// Dutch product name, window titles and the words dialogs share.

export const appName = 'Harrowmint';

export const windowTitle = {
  main: 'Harrowmint',
  assistant: 'AI-hulp',
  settings: 'Instellingen',
};

export const common = {
  continue: 'Doorgaan',
  systemDefault: 'Systeemstandaard',
  loading: 'Laden...',
  cancel: 'Annuleren',
  save: 'Opslaan',
  send: 'Verzenden',
  category: 'Categorie',
  replyEmail: 'E-mailadres voor antwoord',
  message: 'Bericht',
  settingsNotSavedTitle: 'Instellingen niet opgeslagen',
  settingsNotSavedMessage: 'Je instellingen konden niet worden opgeslagen: {{error}}. Harrowmint probeert het opnieuw bij je volgende wijziging.',
  settingsUnreadableTitle: 'Instellingen konden niet worden gelezen',
  settingsUnreadableMessage:
    'Harrowmint is gestart met de standaardinstellingen omdat {{path}} niet kon worden gelezen ({{error}}). Er gaat niets verloren: wanneer je instellingen voor het eerst worden opgeslagen, wordt dat bestand ernaast bewaard als config.json.unreadable-<tijd>.',
  settingsKeptTitle: 'Onleesbaar instellingenbestand bewaard',
  settingsKeptMessage:
    'Je instellingen zijn opgeslagen. Het bestand dat Harrowmint niet kon lezen, is bewaard als {{path}}.',
  settingsResetTitle: 'Sommige instellingen zijn teruggezet',
  settingsResetMessage:
    'Deze instellingen in {{path}} hadden waarden van het verkeerde type en gebruiken nu hun standaardwaarden: {{members}}. Wanneer je instellingen voor het eerst worden opgeslagen, wordt dat bestand ernaast bewaard als config.json.unreadable-<tijd>.',
  settingsTooLargeTitle: 'Instellingen te groot om op te slaan',
  settingsTooLargeMessage:
    '{{path}} is groter dan de 32 MiB die Harrowmint kan opslaan, dus je wijzigingen worden gebruikt tot je Harrowmint afsluit, maar niet opgeslagen.',
  openAssistantFailed: 'Kan AI-hulp niet openen.',
  openSettingsFailed: 'Kan Instellingen niet openen.',
  openWebPageFailed: 'Kan webpagina niet openen.',
  webPageAddressOnly: 'Alleen http- en https-adressen worden in een webpaginavenster geopend.',
  webPageTitle: 'Webpagina',
  createWindowFailed: 'Kan venster niet maken: {{label}}',
};
