// Polish texts of the displayTab family.

export const displayTab = {
  kicker: 'Ekran Harrowmint',
  openWindow: 'Otwórz w osobnym oknie',
  openBrowser: 'Otwórz w przeglądarce',
  linkedPage: 'Połączona strona internetowa',
  loadingHost:
    '{{host}} wczytuje się w tej karcie. Niektóre witryny nadal blokują osadzanie w iframe własnymi nagłówkami X-Frame-Options lub Content-Security-Policy frame-ancestors.',
  loadingPage:
    'Ta strona wczytuje się w tej karcie. Niektóre witryny nadal blokują osadzanie w iframe własnymi nagłówkami X-Frame-Options lub Content-Security-Policy frame-ancestors.',
  limitedNotice:
    'Witryny w kartach są ograniczone do {{host}}, ponieważ opcja Zezwalaj na dowolne witryny w kartach jest wyłączona.',
  limitedHelp:
    'Włącz ponownie opcję Zezwalaj na dowolne witryny w kartach w sekcji Ustawienia, Zaawansowane, Bezpieczeństwo, jeśli chcesz, aby zewnętrzne witryny znów wyświetlały się w kartach Harrowmint.',
  frameTitle: 'Połączona strona internetowa: {{title}}',
};
