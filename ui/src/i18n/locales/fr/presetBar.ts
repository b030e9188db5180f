// French texts of the presetBar family: the preset bars, their dialog and the left dock.

export const presetBar = {
  add: 'Ajouter un préréglage',
  actions: {
    open: 'Ouvrir les actions du préréglage {{label}}',
    run: 'Exécuter le préréglage',
    edit: 'Modifier le préréglage',
    delete: 'Supprimer le préréglage',
  },
  panel: {
    show: 'Afficher le panneau',
    hide: 'Masquer le panneau',
  },
  dock: {
    show: 'Afficher le panneau des préréglages',
  },
  dialog: {
    addTitle: 'Ajouter un préréglage',
    editTitle: 'Modifier le préréglage',
    label: 'Libellé',
    labelPlaceholder: 'p. ex. Prod',
    command: 'Commande',
    commandPlaceholder: 'p. ex. ssh deploy@prod.example.com ou npm run build',
    sendEnter: 'Envoyer Enter après la saisie',
    sendEnterNote: 'Si cette option est désactivée, le préréglage saisit seulement le texte sans le valider.',
    cancel: 'Annuler',
    add: 'Ajouter',
    save: 'Enregistrer',
  },
};
