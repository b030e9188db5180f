// Finnish texts of the first-run language choice.

export const onboarding = {
  language: {
    heading: 'Valitse sovelluksen kieli',
    body: 'Harrowmint voi seurata järjestelmän kieltä tai käyttää aina tiettyä kieltä. Voit muuttaa tätä myöhemmin asetuksissa.',
    detected: 'Järjestelmästä havaittu: {{language}}',
    pickerLabel: 'Näyttökieli',
    startupFailed: 'Käynnistystä ei voitu viedä loppuun.',
  },
};
