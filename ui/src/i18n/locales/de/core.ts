// Product name, window titles and the words dialogs share.

export const appName = 'Harrowmint';

export const windowTitle = {
  main: 'Harrowmint',
  assistant: 'KI-Hilfe',
  settings: 'Einstellungen',
};

export const common = {
  continue: 'Weiter',
  systemDefault: 'Systemstandard',
  loading: 'Wird geladen...',
  cancel: 'Abbrechen',
  save: 'Speichern',
  send: 'Senden',
  category: 'Kategorie',
  replyEmail: 'E-Mail für Antworten',
  message: 'Nachricht',
  settingsNotSavedTitle: 'Einstellungen nicht gespeichert',
  settingsNotSavedMessage:
    'Ihre Einstellungen konnten nicht gespeichert werden: {{error}}. Harrowmint versucht es bei Ihrer nächsten Änderung erneut.',
  settingsUnreadableTitle: 'Einstellungen konnten nicht gelesen werden',
  settingsUnreadableMessage:
    'Harrowmint wurde mit den Standardeinstellungen gestartet, weil {{path}} nicht gelesen werden konnte ({{error}}). Es geht nichts verloren: Beim ersten Speichern Ihrer Einstellungen wird diese Datei daneben als config.json.unreadable-<Zeitpunkt> aufbewahrt.',
  settingsKeptTitle: 'Unlesbare Einstellungsdatei aufbewahrt',
  settingsKeptMessage:
    'Ihre Einstellungen sind gespeichert. Die Datei, die Harrowmint nicht lesen konnte, wurde als {{path}} aufbewahrt.',
  settingsResetTitle: 'Einige Einstellungen wurden zurückgesetzt',
  settingsResetMessage:
    'Diese Einstellungen in {{path}} hatten Werte des falschen Typs und verwenden jetzt ihre Standardwerte: {{members}}. Beim ersten Speichern Ihrer Einstellungen wird diese Datei daneben als config.json.unreadable-<Zeitpunkt> aufbewahrt.',
  settingsTooLargeTitle: 'Einstellungen zu groß zum Speichern',
  settingsTooLargeMessage:
    '{{path}} ist größer als die 32 MiB, die Harrowmint speichern kann: Ihre Änderungen gelten, bis Harrowmint beendet wird, werden aber nicht gespeichert.',
  openAssistantFailed: 'KI-Hilfe konnte nicht geöffnet werden.',
  openSettingsFailed: 'Einstellungen konnten nicht geöffnet werden.',
  openWebPageFailed: 'Webseite konnte nicht geöffnet werden.',
  webPageAddressOnly: 'In einem Webseitenfenster öffnen sich nur http- und https-Adressen.',
  webPageTitle: 'Webseite',
  createWindowFailed: 'Fenster konnte nicht erstellt werden: {{label}}',
};
