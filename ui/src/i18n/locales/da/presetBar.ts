// Danish texts of the presetBar family: the preset bars, their dialog and the left dock.

export const presetBar = {
  add: 'Tilføj ny forudindstilling',
  actions: {
    open: 'Åbn handlinger for forudindstillingen {{label}}',
    run: 'Kør forudindstilling',
    edit: 'Rediger forudindstilling',
    delete: 'Slet forudindstilling',
  },
  panel: {
    show: 'Vis panelet',
    hide: 'Skjul panelet',
  },
  dock: {
    show: 'Vis panelet med forudindstillinger',
  },
  dialog: {
    addTitle: 'Tilføj forudindstilling',
    editTitle: 'Rediger forudindstilling',
    label: 'Etiket',
    labelPlaceholder: 'f.eks. Prod',
    command: 'Kommando',
    commandPlaceholder: 'f.eks. ssh deploy@prod.example.com eller npm run build',
    sendEnter: 'Send Enter efter indtastning',
    sendEnterNote: 'Når det er slået fra, skriver forudindstillingen kun teksten uden at sende den.',
    cancel: 'Annuller',
    add: 'Tilføj',
    save: 'Gem',
  },
};
