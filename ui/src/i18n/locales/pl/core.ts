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
    'Harrowmint uruchomił się z ustawieniami domyślnymi, ponieważ nie udało się odczytać {{path}} ({{error}}). Nic nie przepada: przy pierwszym zapisie ustawień ten plik zostanie zachowany obok jako config.json.unreadable-<czas>.',
  settingsKeptTitle: 'Zachowano nieczytelny plik ustawień',
  settingsKeptMessage:
    'Twoje ustawienia są zapisane. Plik, którego Harrowmint nie mógł odczytać, zachowano jako {{path}}.',
  settingsResetTitle: 'Niektóre ustawienia zostały zresetowane',
  settingsResetMessage:
    'Te ustawienia w {{path}} miały wartości niewłaściwego typu i teraz używają wartości domyślnych: {{members}}. Przy pierwszym zapisie ustawień ten plik zostanie zachowany obok jako config.json.unreadable-<czas>.',
  settingsTooLargeTitle: 'Ustawienia są za duże, by je zapisać',
  settingsTooLargeMessage:
    '{{path}} przekracza 32 MiB, które Harrowmint może zapisać, więc zmiany obowiązują do zamknięcia Harrowmint, ale nie są zapisywane.',
  openAssistantFailed: 'Nie udało się otworzyć Pomocy AI.',
  openSettingsFailed: 'Nie udało się otworzyć ustawień.',
  openWebPageFailed: 'Nie udało się otworzyć strony internetowej.',
  webPageAddressOnly: 'W oknie strony internetowej otwierają się tylko adresy http i https.',
  webPageTitle: 'Strona internetowa',
  createWindowFailed: 'Nie udało się utworzyć okna: {{label}}',
};
