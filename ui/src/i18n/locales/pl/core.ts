// Product name, window titles and the words dialogs share, in Polish.

export const appName = 'Harrowmint';

export const windowTitle = {
  main: 'Harrowmint',
  assistant: 'Pomoc AI',
  settings: 'Ustawienia',
};

export const common = {
  continue: 'Dalej',
  systemDefault: 'Ustawienie systemowe',
  loading: 'Wczytywanie...',
  cancel: 'Anuluj',
  save: 'Zapisz',
  send: 'Wyślij',
  category: 'Kategoria',
  replyEmail: 'E-mail do odpowiedzi',
  message: 'Wiadomość',
  settingsNotSavedTitle: 'Nie zapisano ustawień',
  settingsNotSavedMessage: 'Nie udało się zapisać ustawień: {{error}}. Harrowmint spróbuje ponownie przy następnej zmianie.',
  settingsUnreadableTitle: 'Nie można odczytać ustawień',
  settingsUnreadableMessage:
    'Harrowmint używa ustawień domyślnych, ponieważ nie udało się odczytać pliku ustawień ({{error}}). Plik pozostaje bez zmian, a zmiany nie są zapisywane.',
  openAssistantFailed: 'Nie udało się otworzyć Pomocy AI.',
  openSettingsFailed: 'Nie udało się otworzyć ustawień.',
  openWebPageFailed: 'Nie udało się otworzyć strony internetowej.',
  webPageAddressOnly: 'W oknie strony internetowej otwierają się tylko adresy http i https.',
  webPageTitle: 'Strona internetowa',
  createWindowFailed: 'Nie udało się utworzyć okna: {{label}}',
};
