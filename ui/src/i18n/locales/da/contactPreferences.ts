// Danish texts of the optional reply e-mail dialog.

export const contactPreferences = {
  title: 'Valgfri e-mail til svar',
  intro:
    'Dette er valgfrit. Med en gemt e-mailadresse kan Harrowmint svare på stemmer om funktioner, følge op på feedback, når noget er uklart, eller kontakte dig om noget, der virkelig er vigtigt. Hensigten er ikke spam.',
  options: {
    importantOnly: {
      label: 'Kun det supervigtige',
      description: 'Brug kun min e-mail til svar på feedback eller stemmer, kritiske kontoproblemer eller sjældne produktmeddelelser, der virkelig betyder noget.',
    },
    occasionalUpdates: {
      label: 'Nyheder fra Harrowmint engang imellem er fint',
      description:
        'I må svare om feedback og stemmer, og det er også i orden at sende e-mail om produktet eller en lancering engang imellem, når der er en god grund.',
    },
    doNotShare: {
      label: 'Del ikke e-mailadressen',
      description:
        'Spring e-mail helt over. Du kan gå glip af fremtidig opfølgning på stemmer, opklarende spørgsmål om feedback eller sjældne meddelelser om adgang til udgivelser.',
    },
  },
  status: {
    invalidEmail: 'Angiv en gyldig e-mailadresse, eller vælg Del ikke e-mailadressen.',
    sharing: 'Denne e-mail kan videregives til fremtidige afstemningssider, som Harrowmint står for, og bruges som standardadresse til svar i feedback.',
    notSharing:
      'Der gemmes ingen e-mail. Det holder tingene private, men du kan gå glip af fremtidige svar om stemmer, opklarende spørgsmål eller sjældne udgivelsesnoter.',
  },
  actions: {
    doNotShare: 'Del ikke e-mail',
    save: 'Gem valg',
  },
  notifications: {
    invalidEmail: 'Tilføj en gyldig e-mail til svar, eller vælg Del ikke e-mailadressen, hvis du vil springe dette over.',
    saved: 'Kontaktvalget er gemt for denne installation.',
  },
};
