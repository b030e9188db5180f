// French texts of the feedbackDialog family.

export const feedbackDialog = {
  title: 'Envoyer un avis',
  note:
    'Envoyez un rapport de bogue, une réclamation, une idée ou une demande de fonctionnalité. Ce formulaire ne joint pas automatiquement le contenu du terminal, les commandes, le texte du presse-papiers, les chemins de fichiers ou les secrets. Il envoie uniquement ce que vous saisissez ici, ainsi que des métadonnées anonymes de l’application comme la version, le système d’exploitation et la langue. Si vous avez déjà communiqué un e-mail de réponse au premier lancement, il est utilisé ici comme contact par défaut.',
  categories: {
    bugReport: 'Rapport de bogue',
    featureRequest: 'Demande de fonctionnalité',
    uiIdea: 'Idée d’interface',
    aiHelp: 'Réclamation ou idée sur l’Aide IA',
    performance: 'Problème de performances',
    pricing: 'Question de prix',
    other: 'Autre réclamation ou idée',
  },
  messagePlaceholder:
    'Dites-moi ce qui n’a pas fonctionné, ce que vous aimeriez voir exister ou ce que vous voulez changer.',
  unavailable: 'Les avis sont temporairement indisponibles, car le point de terminaison des avis n’est pas configuré.',
  sent: 'Avis envoyé. Merci pour le rapport ou l’idée.',
  sendFailed: 'Impossible d’envoyer l’avis pour le moment.',
  errors: {
    notConfigured: 'Le point de terminaison des avis n’est pas configuré pour le moment.',
    emptyMessage: 'Ajoutez un message avant d’envoyer votre avis.',
    requestFailed: 'La demande d’avis a échoué avec le code {{status}}.',
  },
};
