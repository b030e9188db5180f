// Dutch texts of the feedbackDialog family.

export const feedbackDialog = {
  title: 'Feedback versturen',
  note:
    'Stuur een bugmelding, klacht, idee of functieverzoek. Dit formulier voegt niet automatisch terminalinhoud, opdrachten, tekst van het klembord, bestandspaden of geheimen toe. Het verstuurt alleen wat je hier typt, plus anonieme app-metadata zoals versie, besturingssysteem en landinstelling. Als je bij de eerste start al een e-mailadres voor antwoord hebt gedeeld, wordt dat hier als standaardcontact gebruikt.',
  categories: {
    bugReport: 'Bugmelding',
    featureRequest: 'Functieverzoek',
    uiIdea: 'Idee voor de interface',
    aiHelp: 'Klacht of idee over AI-hulp',
    performance: 'Prestatieprobleem',
    pricing: 'Zorg over de prijs',
    other: 'Andere klacht of ander idee',
  },
  messagePlaceholder: 'Vertel wat er misging, wat je zou willen hebben of wat je veranderd wilt zien.',
  unavailable: 'Feedback is tijdelijk niet beschikbaar omdat het feedback-eindpunt niet is geconfigureerd.',
  sent: 'Feedback verstuurd. Bedankt voor de melding of het idee.',
  sendFailed: 'Feedback kan nu niet worden verstuurd.',
  errors: {
    notConfigured: 'Het feedback-eindpunt is op dit moment niet geconfigureerd.',
    emptyMessage: 'Voeg een bericht toe voordat je feedback verstuurt.',
    requestFailed: 'Feedbackverzoek mislukt met {{status}}.',
  },
};
