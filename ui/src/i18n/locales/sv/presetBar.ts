// Swedish texts of the presetBar family: the preset bars, their dialog and the left dock.

export const presetBar = {
  add: 'Lägg till ny förinställning',
  actions: {
    open: 'Öppna åtgärder för förinställningen {{label}}',
    run: 'Kör förinställning',
    edit: 'Redigera förinställning',
    delete: 'Ta bort förinställning',
  },
  panel: {
    show: 'Visa panelen',
    hide: 'Dölj panelen',
  },
  dock: {
    show: 'Visa panelen med förinställningar',
  },
  dialog: {
    addTitle: 'Lägg till förinställning',
    editTitle: 'Redigera förinställning',
    label: 'Etikett',
    labelPlaceholder: 't.ex. Prod',
    command: 'Kommando',
    commandPlaceholder: 't.ex. ssh deploy@prod.example.com eller npm run build',
    sendEnter: 'Skicka Enter efter inskrivning',
    sendEnterNote: 'När det är av skriver förinställningen bara in texten utan att skicka den.',
    cancel: 'Avbryt',
    add: 'Lägg till',
    save: 'Spara',
  },
};
