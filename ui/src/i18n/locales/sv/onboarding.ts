// Swedish texts of the first-run language choice.

export const onboarding = {
  language: {
    heading: 'Välj språk för appen',
    body: 'Harrowmint kan följa systemets språk eller alltid använda ett visst språk. Du kan ändra detta senare i Inställningar.',
    detected: 'Hittat i ditt system: {{language}}',
    pickerLabel: 'Visningsspråk',
    startupFailed: 'Det gick inte att slutföra starten.',
  },
};
