// Finnish texts of the settings window's Fonts page.

export const fontsPage = {
  wholeApp: {
    heading: 'V5 Koko sovelluksen fontit',
    useShell: 'Käytä kuoren käyttöliittymäfonttia koko sovelluksessa',
    useAssistant: 'Käytä AI-avun fonttia koko sovelluksessa',
    note: 'Kopioi fonttiperheen, Google-fontin, painon, välistyksen ja tekstimuunnoksen kuoreen, välilehtiin, telakkaan, asetuksiin, AI-apuun ja tilariville, mutta jokainen alue säilyttää oman kokonsa.',
  },
  zones: {
    shell: 'Kuori (käyttöliittymä)',
    tabs: 'Välilehdet',
    presetDock: 'Komentotelakka',
    settings: 'Asetusikkuna',
    assistant: 'AI-avun ikkuna',
    statusBar: 'Tilarivi',
  },
  systemDefault: '(Järjestelmän oletus)',
  defaultMono: '(Oletustasalevyinen)',
  bundledSuffix: ' (mukana)',
  systemSuffix: ' (järjestelmä)',
  localSuffix: ' (paikallinen)',
  detectedSuffix: ' (havaittu)',
  customStack: 'Mukautettu fonttipino',
  fontStack: 'Fonttipino',
  size: 'Koko',
  weight: 'Paino',
  boldWeight: 'Lihavoinnin paino',
  google: {
    heading: 'Google Fonts',
    enable: 'Ota Google Fonts -fonttien lataus käyttöön',
    note: 'Oletuksena pois päältä. Kun lataus on pois käytöstä, nykyinen teema rajataan mukana tuleviin fontteihin, ja alla olevat valitsimet näyttävät vain mukana tulevat vaihtoehdot.',
  },
  terminal: {
    heading: 'Päätteen fontti',
    brightBold: 'Lihavoitu teksti käyttää kirkkaita ANSI-värejä',
    detecting: 'Tarkistetaan, mitkä tämän fontin painot piirtyvät eri tavoin...',
    detected: 'Tässä sovelluksessa todennäköisesti erottuvat painot: {{weights}}. Tämä on piirtoon perustuva arvio, ei käyttöjärjestelmän fonttiluettelo.',
    fileWeights: 'Tämän fontin tiedostojen todelliset painot: {{weights}}.',
    files: 'Tiedostot: {{files}}.',
  },
};
