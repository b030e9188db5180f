// Norwegian (Bokmål) texts of the feedbackDialog family.

export const feedbackDialog = {
  title: 'Send tilbakemelding',
  note:
    'Send en feilrapport, en klage, en idé eller et ønske om en funksjon. Skjemaet legger ikke automatisk ved terminalinnhold, kommandoer, tekst fra utklippstavlen, filstier eller hemmeligheter. Det sender bare det du skriver her, pluss anonyme appmetadata som versjon, operativsystem og språkinnstilling. Hvis du allerede delte en e-postadresse for svar ved første oppstart, brukes den her som standardkontakt.',
  categories: {
    bugReport: 'Feilrapport',
    featureRequest: 'Ønske om funksjon',
    uiIdea: 'Idé til grensesnittet',
    aiHelp: 'Klage eller idé om AI-hjelp',
    performance: 'Ytelsesproblem',
    pricing: 'Bekymring om prisen',
    other: 'Annen klage eller idé',
  },
  messagePlaceholder: 'Fortell hva som gikk galt, hva du skulle ønske fantes, eller hva du vil ha endret.',
  unavailable: 'Tilbakemelding er midlertidig utilgjengelig fordi endepunktet for tilbakemelding ikke er konfigurert.',
  sent: 'Tilbakemelding sendt. Takk for rapporten eller ideen.',
  sendFailed: 'Kunne ikke sende tilbakemelding akkurat nå.',
  errors: {
    notConfigured: 'Endepunktet for tilbakemelding er ikke konfigurert akkurat nå.',
    emptyMessage: 'Legg til en melding før du sender tilbakemelding.',
    requestFailed: 'Forespørselen om tilbakemelding mislyktes med {{status}}.',
  },
};
