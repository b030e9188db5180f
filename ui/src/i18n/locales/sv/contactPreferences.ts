// Swedish texts of the optional reply e-mail dialog.

export const contactPreferences = {
  title: 'Valfri e-postadress för svar',
  intro:
    'Det här är valfritt. Med en sparad e-postadress kan Harrowmint svara på röster om funktioner, följa upp feedback när något är oklart eller kontakta dig om något som verkligen är viktigt. Avsikten är inte skräppost.',
  options: {
    importantOnly: {
      label: 'Bara det som är superviktigt',
      description: 'Använd min e-postadress bara för svar på feedback eller röster, kritiska kontoproblem eller sällsynta produktmeddelanden som verkligen spelar roll.',
    },
    occasionalUpdates: {
      label: 'Nyheter från Harrowmint ibland går bra',
      description:
        'Ni får svara om feedback och röster, och det går också bra att ibland skicka e-post om produkten eller en lansering när det finns goda skäl.',
    },
    doNotShare: {
      label: 'Dela inte e-postadressen',
      description:
        'Hoppa över e-post helt. Du kan missa framtida uppföljningar av röster, förtydligande frågor om feedback eller sällsynta meddelanden om tillgång till releaser.',
    },
  },
  status: {
    invalidEmail: 'Ange en giltig e-postadress eller välj Dela inte e-postadressen.',
    sharing: 'Den här e-postadressen kan skickas vidare till framtida röstningssidor som Harrowmint driver och användas som standardadress för svar i feedback.',
    notSharing:
      'Ingen e-postadress sparas. Det håller saker privata, men du kan missa framtida svar om röster, förtydligande frågor eller sällsynta versionsmeddelanden.',
  },
  actions: {
    doNotShare: 'Dela inte e-post',
    save: 'Spara val',
  },
  notifications: {
    invalidEmail: 'Lägg till en giltig e-postadress för svar, eller välj Dela inte e-postadressen om du vill hoppa över detta.',
    saved: 'Kontaktvalet har sparats för den här installationen.',
  },
};
