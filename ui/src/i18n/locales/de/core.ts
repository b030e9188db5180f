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
    'Harrowmint verwendet die Standardeinstellungen, weil Ihre Einstellungsdatei nicht gelesen werden konnte ({{error}}). Die Datei bleibt unverändert, und Änderungen werden nicht gespeichert.',
  openAssistantFailed: 'KI-Hilfe konnte nicht geöffnet werden.',
  openSettingsFailed: 'Einstellungen konnten nicht geöffnet werden.',
  openWebPageFailed: 'Webseite konnte nicht geöffnet werden.',
  webPageAddressOnly: 'In einem Webseitenfenster öffnen sich nur http- und https-Adressen.',
  webPageTitle: 'Webseite',
  createWindowFailed: 'Fenster konnte nicht erstellt werden: {{label}}',
};
