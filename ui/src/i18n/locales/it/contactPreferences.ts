// The optional reply e-mail dialog, in Italian.

export const contactPreferences = {
  title: 'Email di risposta facoltativa',
  intro:
    'Questo passaggio è facoltativo. Un’email salvata permette a Harrowmint di rispondere ai tuoi voti sulle funzionalità, chiederti chiarimenti su un feedback poco chiaro o contattarti per qualcosa di davvero importante. Lo scopo non è lo spam.',
  options: {
    importantOnly: {
      label: 'Solo cose molto importanti',
      description: 'Usa la mia email solo per risposte a feedback o voti, problemi critici dell’account o rari avvisi sul prodotto che contano davvero.',
    },
    occasionalUpdates: {
      label: 'Accetto aggiornamenti occasionali da Harrowmint',
      description:
        'Potete rispondermi su feedback e voti, e va bene anche inviarmi di tanto in tanto email sul prodotto o sui lanci quando c’è un buon motivo.',
    },
    doNotShare: {
      label: 'Non condividere l’indirizzo email',
      description:
        'Nessuna email. Potresti perdere futuri aggiornamenti sui voti, domande di chiarimento sul tuo feedback o rare note sull’accesso alle versioni.',
    },
  },
  status: {
    invalidEmail: 'Inserisci un indirizzo email valido o scegli Non condividere l’indirizzo email.',
    sharing: 'Questa email può essere inoltrata alle future pagine di voto ospitate da Harrowmint e usata come indirizzo di risposta predefinito nei feedback.',
    notSharing:
      'Non verrà salvata alcuna email. Così tutto resta privato, ma potresti perdere risposte ai voti, domande di chiarimento o rare note di rilascio.',
  },
  actions: {
    doNotShare: 'Non condividere l’email',
    save: 'Salva preferenza',
  },
  notifications: {
    invalidEmail: 'Aggiungi un’email di risposta valida, oppure scegli Non condividere l’indirizzo email se vuoi saltare questo passaggio.',
    saved: 'Preferenza di contatto salvata per questa installazione.',
  },
};
