// Norwegian (Bokmål) texts of the presetBar family: the preset bars, their dialog and the left dock.

export const presetBar = {
  add: 'Legg til nytt forhåndsvalg',
  actions: {
    open: 'Åpne handlinger for forhåndsvalget {{label}}',
    run: 'Kjør forhåndsvalg',
    edit: 'Rediger forhåndsvalg',
    delete: 'Slett forhåndsvalg',
  },
  panel: {
    show: 'Vis panelet',
    hide: 'Skjul panelet',
  },
  dock: {
    show: 'Vis panelet med forhåndsvalg',
  },
  dialog: {
    addTitle: 'Legg til forhåndsvalg',
    editTitle: 'Rediger forhåndsvalg',
    label: 'Etikett',
    labelPlaceholder: 'f.eks. Prod',
    command: 'Kommando',
    commandPlaceholder: 'f.eks. ssh deploy@prod.example.com eller npm run build',
    sendEnter: 'Send Enter etter skriving',
    sendEnterNote: 'Når dette er av, skriver forhåndsvalget bare inn teksten uten å sende den.',
    cancel: 'Avbryt',
    add: 'Legg til',
    save: 'Lagre',
  },
};
