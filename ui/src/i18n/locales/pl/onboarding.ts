// The first-run language choice in Polish.

export const onboarding = {
  language: {
    heading: 'Wybierz język aplikacji',
    body: 'Harrowmint może używać języka systemu albo stale wybranego języka. Możesz to później zmienić w ustawieniach.',
    detected: 'Wykryto w systemie: {{language}}',
    pickerLabel: 'Język interfejsu',
    startupFailed: 'Nie udało się dokończyć uruchamiania.',
  },
};
