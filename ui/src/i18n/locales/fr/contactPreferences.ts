// The optional reply e-mail dialog, in French.

export const contactPreferences = {
  title: 'E-mail de réponse facultatif',
  intro:
    'Ceci est facultatif. Un e-mail enregistré permet à Harrowmint de répondre à vos votes sur les fonctionnalités, de revenir vers vous au sujet d’un avis peu clair ou de vous contacter pour une chose vraiment importante. Le but n’est pas de vous envoyer du spam.',
  options: {
    importantOnly: {
      label: 'Uniquement le très important',
      description: 'Utiliser mon e-mail uniquement pour les réponses à mes avis ou votes, les problèmes critiques liés au compte ou de rares annonces produit vraiment importantes.',
    },
    occasionalUpdates: {
      label: 'J’accepte des nouvelles occasionnelles de Harrowmint',
      description:
        'Vous pouvez me répondre au sujet de mes avis et votes, et aussi m’envoyer de temps en temps un e-mail sur le produit ou un lancement quand il y a une bonne raison.',
    },
    doNotShare: {
      label: 'Ne pas partager d’adresse e-mail',
      description:
        'Se passer complètement d’e-mail. Vous risquez de manquer les suites données aux votes, les questions de précision sur vos avis ou de rares informations d’accès aux versions.',
    },
  },
  status: {
    invalidEmail: 'Saisissez une adresse e-mail valide ou choisissez Ne pas partager d’adresse e-mail.',
    sharing: 'Cet e-mail pourra être transmis aux futures pages de vote hébergées par Harrowmint et servir d’adresse de réponse par défaut pour vos avis.',
    notSharing:
      'Aucun e-mail ne sera enregistré. Vos informations restent privées, mais vous risquez de manquer des réponses aux votes, des questions de précision ou de rares notes de version.',
  },
  actions: {
    doNotShare: 'Ne pas partager d’e-mail',
    save: 'Enregistrer la préférence',
  },
  notifications: {
    invalidEmail: 'Ajoutez un e-mail de réponse valide, ou choisissez Ne pas partager d’adresse e-mail si vous voulez passer cette étape.',
    saved: 'Préférence de contact enregistrée pour cette installation.',
  },
};
