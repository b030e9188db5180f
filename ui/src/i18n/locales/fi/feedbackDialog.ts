// Finnish texts of the feedbackDialog family.

export const feedbackDialog = {
  title: 'Lähetä palautetta',
  note:
    'Lähetä virheraportti, valitus, idea tai ominaisuustoive. Lomake ei liitä automaattisesti päätteen sisältöä, komentoja, leikepöydän tekstiä, tiedostopolkuja eikä salaisuuksia. Se lähettää vain tähän kirjoitetun tekstin sekä nimettömiä sovelluksen metatietoja, kuten version, käyttöjärjestelmän ja kieliasetuksen. Jos vastausosoite jaettiin jo ensimmäisellä käynnistyskerralla, sitä käytetään tässä oletusyhteystietona.',
  categories: {
    bugReport: 'Virheraportti',
    featureRequest: 'Ominaisuustoive',
    uiIdea: 'Käyttöliittymäidea',
    aiHelp: 'Valitus tai idea AI-avusta',
    performance: 'Suorituskykyongelma',
    pricing: 'Hinnoitteluun liittyvä huoli',
    other: 'Muu valitus tai idea',
  },
  messagePlaceholder: 'Kerro, mikä meni vikaan, mitä toivoisit olevan olemassa tai mitä haluat muuttaa.',
  unavailable: 'Palaute ei ole tilapäisesti käytettävissä, koska palautteen päätepistettä ei ole määritetty.',
  sent: 'Palaute lähetetty. Kiitos raportista tai ideasta.',
  sendFailed: 'Palautetta ei voitu lähettää juuri nyt.',
  errors: {
    notConfigured: 'Palautteen päätepistettä ei ole nyt määritetty.',
    emptyMessage: 'Lisää viesti ennen palautteen lähettämistä.',
    requestFailed: 'Palautepyyntö epäonnistui: {{status}}.',
  },
};
