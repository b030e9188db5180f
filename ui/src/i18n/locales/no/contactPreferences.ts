// Norwegian (Bokmål) texts of the optional reply e-mail dialog.

export const contactPreferences = {
  title: 'Valgfri e-post for svar',
  intro:
    'Dette er valgfritt. Med en lagret e-postadresse kan Harrowmint svare på stemmer om funksjoner, følge opp tilbakemeldinger når noe er uklart, eller kontakte deg om noe som virkelig er viktig. Hensikten er ikke søppelpost.',
  options: {
    importantOnly: {
      label: 'Bare det superviktige',
      description: 'Bruk e-posten min bare til svar på tilbakemeldinger eller stemmer, kritiske kontoproblemer eller sjeldne produktmeldinger som virkelig betyr noe.',
    },
    occasionalUpdates: {
      label: 'Nyheter fra Harrowmint av og til er greit',
      description:
        'Dere kan svare om tilbakemeldinger og stemmer, og det er også greit å sende e-post om produktet eller en lansering av og til når det er en god grunn.',
    },
    doNotShare: {
      label: 'Ikke del e-postadressen',
      description:
        'Hopp over e-post helt. Du kan gå glipp av fremtidig oppfølging av stemmer, oppklarende spørsmål om tilbakemeldinger eller sjeldne meldinger om tilgang til utgivelser.',
    },
  },
  status: {
    invalidEmail: 'Skriv inn en gyldig e-postadresse, eller velg Ikke del e-postadressen.',
    sharing: 'Denne e-posten kan videresendes til fremtidige avstemningssider som Harrowmint står for, og brukes som standard svaradresse i tilbakemeldinger.',
    notSharing:
      'Ingen e-post blir lagret. Det holder ting privat, men du kan gå glipp av fremtidige svar om stemmer, oppklarende spørsmål eller sjeldne utgivelsesnotater.',
  },
  actions: {
    doNotShare: 'Ikke del e-post',
    save: 'Lagre valget',
  },
  notifications: {
    invalidEmail: 'Legg til en gyldig e-post for svar, eller velg Ikke del e-postadressen hvis du vil hoppe over dette.',
    saved: 'Kontaktvalget er lagret for denne installasjonen.',
  },
};
