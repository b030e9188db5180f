// The first-run language choice, in French.

export const onboarding = {
  language: {
    heading: 'Choisissez la langue de l’application',
    body: 'Harrowmint peut suivre la langue de votre système ou rester sur une langue précise. Vous pourrez la modifier plus tard dans les Paramètres.',
    detected: 'Détectée sur votre système : {{language}}',
    pickerLabel: 'Langue d’affichage',
    startupFailed: 'Impossible de terminer le démarrage.',
  },
};
