// German texts of the feedbackDialog family.

export const feedbackDialog = {
  title: 'Feedback senden',
  note:
    'Senden Sie einen Fehlerbericht, eine Beschwerde, eine Idee oder einen Funktionswunsch. Dieses Formular hängt Terminalinhalte, Befehle, Text aus der Zwischenablage, Dateipfade oder Geheimnisse nicht automatisch an. Es sendet nur, was Sie hier eingeben, sowie anonyme App-Metadaten wie Version, Betriebssystem und Gebietsschema. Wenn Sie beim ersten Start bereits eine E-Mail-Adresse für Antworten angegeben haben, wird sie hier als Standardkontakt verwendet.',
  categories: {
    bugReport: 'Fehlerbericht',
    featureRequest: 'Funktionswunsch',
    uiIdea: 'Idee zur Oberfläche',
    aiHelp: 'Beschwerde oder Idee zur KI-Hilfe',
    performance: 'Leistungsproblem',
    pricing: 'Bedenken zum Preis',
    other: 'Sonstige Beschwerde oder Idee',
  },
  messagePlaceholder:
    'Schreiben Sie, was schiefgelaufen ist, was Sie sich wünschen oder was Sie geändert haben möchten.',
  unavailable: 'Feedback ist vorübergehend nicht verfügbar, weil der Feedback-Endpunkt nicht konfiguriert ist.',
  sent: 'Feedback gesendet. Danke für den Bericht oder die Idee.',
  sendFailed: 'Feedback kann gerade nicht gesendet werden.',
  errors: {
    notConfigured: 'Der Feedback-Endpunkt ist derzeit nicht konfiguriert.',
    emptyMessage: 'Geben Sie eine Nachricht ein, bevor Sie Feedback senden.',
    requestFailed: 'Feedback-Anfrage mit {{status}} fehlgeschlagen.',
  },
};
