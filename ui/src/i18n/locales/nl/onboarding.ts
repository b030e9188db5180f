// Dutch texts of the first-run language choice.

export const onboarding = {
  language: {
    heading: 'Kies de taal van de app',
    body: 'Harrowmint kan je systeemtaal volgen of vast een bepaalde taal gebruiken. Je kunt dit later wijzigen in Instellingen.',
    detected: 'Gedetecteerd op je systeem: {{language}}',
    pickerLabel: 'Weergavetaal',
    startupFailed: 'Kan het opstarten niet voltooien.',
  },
};
