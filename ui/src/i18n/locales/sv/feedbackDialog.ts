// Swedish texts of the feedbackDialog family.

export const feedbackDialog = {
  title: 'Skicka feedback',
  note:
    'Skicka en felrapport, ett klagomål, en idé eller en funktionsönskan. Formuläret bifogar inte automatiskt terminalinnehåll, kommandon, text från urklipp, filsökvägar eller hemligheter. Det skickar bara det du skriver här, plus anonyma appmetadata som version, operativsystem och språkinställning. Om du redan delade en e-postadress för svar vid första starten används den här som standardkontakt.',
  categories: {
    bugReport: 'Felrapport',
    featureRequest: 'Funktionsönskan',
    uiIdea: 'Gränssnittsidé',
    aiHelp: 'Klagomål eller idé om AI-hjälp',
    performance: 'Prestandaproblem',
    pricing: 'Synpunkt på priset',
    other: 'Annat klagomål eller annan idé',
  },
  messagePlaceholder: 'Berätta vad som gick fel, vad du önskar fanns eller vad du vill ändra.',
  unavailable: 'Feedback är tillfälligt otillgängligt eftersom feedbackslutpunkten inte är konfigurerad.',
  sent: 'Feedback skickad. Tack för rapporten eller idén.',
  sendFailed: 'Det gick inte att skicka feedback just nu.',
  errors: {
    notConfigured: 'Feedbackslutpunkten är inte konfigurerad just nu.',
    emptyMessage: 'Lägg till ett meddelande innan du skickar feedback.',
    requestFailed: 'Feedbackbegäran misslyckades med {{status}}.',
  },
};
