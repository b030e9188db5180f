// The first-run language choice.

export const onboarding = {
  language: {
    heading: 'Sprache der App wählen',
    body: 'Harrowmint kann der Systemsprache folgen oder fest bei einer bestimmten Sprache bleiben. Sie können das später in den Einstellungen ändern.',
    detected: 'Vom System erkannt: {{language}}',
    pickerLabel: 'Anzeigesprache',
    startupFailed: 'Der Start konnte nicht abgeschlossen werden.',
  },
};
