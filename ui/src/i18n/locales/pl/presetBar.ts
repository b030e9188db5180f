// Polish texts of the presetBar family: the preset bars, their dialog and the left dock.

export const presetBar = {
  add: 'Dodaj nowy preset',
  actions: {
    open: 'Otwórz akcje presetu {{label}}',
    run: 'Uruchom preset',
    edit: 'Edytuj preset',
    delete: 'Usuń preset',
  },
  panel: {
    show: 'Pokaż panel',
    hide: 'Ukryj panel',
  },
  dock: {
    show: 'Pokaż panel presetów',
  },
  dialog: {
    addTitle: 'Dodaj preset',
    editTitle: 'Edytuj preset',
    label: 'Etykieta',
    labelPlaceholder: 'np. Prod',
    command: 'Polecenie',
    commandPlaceholder: 'np. ssh deploy@prod.example.com lub npm run build',
    sendEnter: 'Wyślij Enter po wpisaniu',
    sendEnterNote: 'Gdy ta opcja jest wyłączona, preset tylko wpisuje tekst i go nie zatwierdza.',
    cancel: 'Anuluj',
    add: 'Dodaj',
    save: 'Zapisz',
  },
};
