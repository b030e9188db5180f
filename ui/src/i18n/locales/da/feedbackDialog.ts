// Danish texts of the feedbackDialog family.

export const feedbackDialog = {
  title: 'Send feedback',
  note:
    'Send en fejlrapport, en klage, en idé eller et ønske om en funktion. Formularen vedhæfter ikke automatisk terminalindhold, kommandoer, tekst fra udklipsholderen, filstier eller hemmeligheder. Den sender kun det, du skriver her, samt anonyme appmetadata som version, operativsystem og sprogindstilling. Hvis du allerede har delt en e-mail til svar ved første start, bruges den her som standardkontakt.',
  categories: {
    bugReport: 'Fejlrapport',
    featureRequest: 'Ønske om funktion',
    uiIdea: 'Idé til brugerfladen',
    aiHelp: 'Klage eller idé om AI-hjælp',
    performance: 'Problem med ydeevne',
    pricing: 'Bekymring om prisen',
    other: 'Anden klage eller idé',
  },
  messagePlaceholder: 'Fortæl, hvad der gik galt, hvad du ønsker fandtes, eller hvad du vil have ændret.',
  unavailable: 'Feedback er midlertidigt utilgængelig, fordi feedback-slutpunktet ikke er konfigureret.',
  sent: 'Feedback sendt. Tak for rapporten eller idéen.',
  sendFailed: 'Feedback kunne ikke sendes lige nu.',
  errors: {
    notConfigured: 'Feedback-slutpunktet er ikke konfigureret lige nu.',
    emptyMessage: 'Tilføj en besked, før du sender feedback.',
    requestFailed: 'Feedback-anmodningen mislykkedes med {{status}}.',
  },
};
