// Finnish texts of the optional reply e-mail dialog.

export const contactPreferences = {
  title: 'Valinnainen sähköposti vastauksia varten',
  intro:
    'Tämä on valinnaista. Tallennetun sähköpostiosoitteen avulla Harrowmint voi vastata ominaisuusäänestyksiin, tarkentaa palautetta, kun jokin on epäselvää, tai ottaa sinuun yhteyttä jostain todella tärkeästä. Tarkoitus ei ole lähettää roskapostia.',
  options: {
    importantOnly: {
      label: 'Vain erittäin tärkeät asiat',
      description: 'Käytä sähköpostiani vain palautteeseen tai äänestyksiin vastaamiseen, tiliä koskeviin kriittisiin asioihin tai harvinaisiin, todella merkittäviin tuotetiedotteisiin.',
    },
    occasionalUpdates: {
      label: 'Satunnaiset Harrowmint-uutiset sopivat',
      description:
        'Saatte vastata palautteeseen ja äänestyksiin, ja voitte myös lähettää satunnaisesti sähköpostia tuotteesta tai julkaisusta, kun siihen on hyvä syy.',
    },
    doNotShare: {
      label: 'Älä jaa sähköpostiosoitetta',
      description:
        'Ei sähköpostia lainkaan. Saatat jäädä paitsi tulevista äänestysten jatkoviesteistä, palautetta tarkentavista kysymyksistä tai harvinaisista julkaisujen käyttöoikeutta koskevista tiedotteista.',
    },
  },
  status: {
    invalidEmail: 'Anna kelvollinen sähköpostiosoite tai valitse Älä jaa sähköpostiosoitetta.',
    sharing: 'Tämä sähköpostiosoite voidaan välittää tuleville Harrowmintin ylläpitämille äänestyssivuille ja käyttää palautteen oletusvastausosoitteena.',
    notSharing:
      'Sähköpostia ei tallenneta. Tietosi pysyvät yksityisinä, mutta saatat jäädä paitsi tulevista äänestysvastauksista, tarkentavista kysymyksistä tai harvinaisista julkaisutiedotteista.',
  },
  actions: {
    doNotShare: 'Älä jaa sähköpostia',
    save: 'Tallenna valinta',
  },
  notifications: {
    invalidEmail: 'Lisää kelvollinen sähköpostiosoite vastauksia varten tai valitse Älä jaa sähköpostiosoitetta, jos haluat ohittaa tämän.',
    saved: 'Yhteydenottotoive tallennettiin tälle asennukselle.',
  },
};
