// Dutch texts of the presetBar family: the preset bars, their dialog and the left dock.

export const presetBar = {
  add: 'Nieuwe voorinstelling toevoegen',
  actions: {
    open: 'Acties openen voor voorinstelling {{label}}',
    run: 'Voorinstelling uitvoeren',
    edit: 'Voorinstelling bewerken',
    delete: 'Voorinstelling verwijderen',
  },
  panel: {
    show: 'Paneel tonen',
    hide: 'Paneel verbergen',
  },
  dock: {
    show: 'Paneel met voorinstellingen tonen',
  },
  dialog: {
    addTitle: 'Voorinstelling toevoegen',
    editTitle: 'Voorinstelling bewerken',
    label: 'Naam',
    labelPlaceholder: 'bijv. Prod',
    command: 'Opdracht',
    commandPlaceholder: 'bijv. ssh deploy@prod.example.com of npm run build',
    sendEnter: 'Enter verzenden na typen',
    sendEnterNote: 'Als dit uit staat, typt de voorinstelling alleen de tekst en verzendt ze die niet.',
    cancel: 'Annuleren',
    add: 'Toevoegen',
    save: 'Opslaan',
  },
};
