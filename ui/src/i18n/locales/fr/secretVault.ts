// French texts of the secretVault family: the Quick Secrets panel of the left dock.

export const secretVault = {
  title: 'Secrets rapides',
  header: {
    showAddForm: 'Ajouter un secret',
    showAddFormLabel: 'Ajouter un secret',
    hideAddForm: 'Masquer le formulaire',
    hideAddFormLabel: 'Masquer le formulaire d’ajout de secret',
    lock: 'Verrouiller le coffre-fort',
    lockLabel: 'Verrouiller le coffre-fort des secrets',
    lockedIcon: 'Coffre-fort des secrets verrouillé',
  },
  autoLock: {
    manual: 'Verrouillage manuel uniquement',
    minutes: 'Verrouillage auto {{minutes}} min',
  },
  setup: {
    note: 'Créez un coffre-fort local chiffré pour les mots de passe ou les autres textes que vous voulez coller rapidement. Il utilise PBKDF2-SHA-256 pour dériver une clé AES-256-GCM de votre code de déverrouillage. Une phrase secrète est plus sûre qu’un code PIN court.',
    chooseCode: 'Choisissez un code de déverrouillage',
    confirmCode: 'Confirmez le code de déverrouillage',
    create: 'Créer le coffre-fort',
    mismatch: 'Les codes de déverrouillage ne correspondent pas encore.',
  },
  locked: {
    note: 'Déverrouillez le coffre-fort pour coller un secret enregistré dans le terminal actif.',
    code: 'Code de déverrouillage',
    unlock: 'Déverrouiller le coffre-fort',
  },
  unlocked: {
    empty: 'Aucun secret enregistré pour l’instant. Utilisez le bouton + pour en ajouter un : il restera chiffré jusqu’au prochain déverrouillage du coffre-fort.',
    pasteEnter: 'coller + enter',
    pasteOnly: 'coller seulement',
    delete: 'Supprimer le secret {{label}}',
  },
  form: {
    label: 'Libellé',
    labelPlaceholder: 'prod sudo',
    secret: 'Texte secret',
    secretPlaceholder: 'Collez le texte exact à saisir dans le terminal',
    sendEnter: 'Appuyer sur Enter après le collage',
    add: 'Ajouter le secret',
  },
};
