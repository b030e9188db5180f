// Italian texts of the feedbackDialog family.

export const feedbackDialog = {
  title: 'Invia feedback',
  note:
    'Invia una segnalazione di bug, un reclamo, un’idea o una richiesta di funzionalità. Questo modulo non allega automaticamente il contenuto del terminale, i comandi, il testo degli appunti, i percorsi dei file o i segreti. Invia solo ciò che scrivi qui, più metadati anonimi dell’app come versione, sistema operativo e impostazioni locali. Se hai già condiviso un’email di risposta al primo avvio, qui viene usata come contatto predefinito.',
  categories: {
    bugReport: 'Segnalazione di bug',
    featureRequest: 'Richiesta di funzionalità',
    uiIdea: 'Idea per l’interfaccia',
    aiHelp: 'Reclamo o idea su Aiuto IA',
    performance: 'Problema di prestazioni',
    pricing: 'Dubbio sul prezzo',
    other: 'Altro reclamo o idea',
  },
  messagePlaceholder: 'Dimmi cosa è andato storto, cosa vorresti che esistesse o cosa vuoi cambiare.',
  unavailable: 'Il feedback non è temporaneamente disponibile perché l’endpoint del feedback non è configurato.',
  sent: 'Feedback inviato. Grazie per la segnalazione o l’idea.',
  sendFailed: 'Impossibile inviare il feedback in questo momento.',
  errors: {
    notConfigured: 'L’endpoint del feedback non è configurato al momento.',
    emptyMessage: 'Aggiungi un messaggio prima di inviare il feedback.',
    requestFailed: 'La richiesta di feedback non è riuscita con {{status}}.',
  },
};
