// Dutch texts of the optional reply e-mail dialog.

export const contactPreferences = {
  title: 'Optioneel e-mailadres voor antwoorden',
  intro:
    'Dit is optioneel. Met een opgeslagen e-mailadres kan Harrowmint reageren op stemmen voor functies, navragen als feedback onduidelijk is, of contact met je opnemen over iets dat echt belangrijk is. Het is niet bedoeld voor spam.',
  options: {
    importantOnly: {
      label: 'Alleen superbelangrijke zaken',
      description: 'Gebruik mijn e-mailadres alleen voor antwoorden op feedback of stemmen, kritieke accountproblemen of zeldzame productberichten die er echt toe doen.',
    },
    occasionalUpdates: {
      label: 'Af en toe nieuws over Harrowmint is prima',
      description:
        'Jullie mogen reageren op feedback en stemmen, en af en toe een e-mail over het product of een lancering sturen als daar een goede reden voor is.',
    },
    doNotShare: {
      label: 'E-mailadres niet delen',
      description:
        'Helemaal geen e-mail. Je mist dan mogelijk reacties op stemmen, verduidelijkende vragen over feedback of zeldzame berichten over toegang tot releases.',
    },
  },
  status: {
    invalidEmail: 'Voer een geldig e-mailadres in of kies E-mailadres niet delen.',
    sharing: 'Dit e-mailadres kan worden doorgegeven aan toekomstige stempagina\'s van Harrowmint en worden gebruikt als standaard antwoordadres bij feedback.',
    notSharing:
      'Er wordt geen e-mailadres opgeslagen. Zo blijft alles privé, maar je mist dan mogelijk reacties op stemmen, verduidelijkende vragen of zeldzame releaseberichten.',
  },
  actions: {
    doNotShare: 'E-mail niet delen',
    save: 'Voorkeur opslaan',
  },
  notifications: {
    invalidEmail: 'Voeg een geldig e-mailadres voor antwoorden toe, of kies E-mailadres niet delen als je dit wilt overslaan.',
    saved: 'Contactvoorkeur opgeslagen voor deze installatie.',
  },
};
