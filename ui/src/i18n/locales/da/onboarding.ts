// Danish texts of the first-run language choice.

export const onboarding = {
  language: {
    heading: 'Vælg sprog til appen',
    body: 'Harrowmint kan følge dit systemsprog eller holde sig til et bestemt sprog. Du kan ændre dette senere i Indstillinger.',
    detected: 'Fundet på dit system: {{language}}',
    pickerLabel: 'Visningssprog',
    startupFailed: 'Opstarten kunne ikke fuldføres.',
  },
};
