// Italian texts of the presetBar family: the preset bars, their dialog and the left dock.

export const presetBar = {
  add: 'Aggiungi preimpostazione',
  actions: {
    open: 'Apri le azioni della preimpostazione {{label}}',
    run: 'Esegui preimpostazione',
    edit: 'Modifica preimpostazione',
    delete: 'Elimina preimpostazione',
  },
  panel: {
    show: 'Mostra pannello',
    hide: 'Nascondi pannello',
  },
  dock: {
    show: 'Mostra il pannello delle preimpostazioni',
  },
  dialog: {
    addTitle: 'Aggiungi preimpostazione',
    editTitle: 'Modifica preimpostazione',
    label: 'Etichetta',
    labelPlaceholder: 'es. Prod',
    command: 'Comando',
    commandPlaceholder: 'es. ssh deploy@prod.example.com o npm run build',
    sendEnter: 'Invia Enter dopo la digitazione',
    sendEnterNote: 'Se disattivato, la preimpostazione digita solo il testo senza inviarlo.',
    cancel: 'Annulla',
    add: 'Aggiungi',
    save: 'Salva',
  },
};
