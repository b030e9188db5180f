// Norwegian (Bokmål) texts of the first-run language choice.

export const onboarding = {
  language: {
    heading: 'Velg språk for appen',
    body: 'Harrowmint kan følge systemspråket ditt eller holde seg til et bestemt språk. Du kan endre dette senere i Innstillinger.',
    detected: 'Funnet på systemet ditt: {{language}}',
    pickerLabel: 'Visningsspråk',
    startupFailed: 'Kunne ikke fullføre oppstarten.',
  },
};
