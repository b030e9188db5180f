// The settings window's Fonts page in Polish.

export const fontsPage = {
  wholeApp: {
    heading: 'Czcionki całej aplikacji (V5)',
    useShell: 'Używaj czcionki interfejsu powłoki w całej aplikacji',
    useAssistant: 'Używaj czcionki Pomocy AI w całej aplikacji',
    note: 'Kopiuje rodzinę czcionki, czcionkę Google, grubość, odstępy i przekształcenie tekstu na powłokę, karty, dok, ustawienia, Pomoc AI i pasek stanu, zachowując własny rozmiar każdego obszaru.',
  },
  zones: {
    shell: 'Powłoka (interfejs)',
    tabs: 'Karty',
    presetDock: 'Dok poleceń',
    settings: 'Okno ustawień',
    assistant: 'Okno Pomocy AI',
    statusBar: 'Pasek stanu',
  },
  systemDefault: '(Domyślna systemowa)',
  defaultMono: '(Domyślna o stałej szerokości)',
  bundledSuffix: ' (wbudowana)',
  systemSuffix: ' (systemowa)',
  localSuffix: ' (lokalna)',
  detectedSuffix: ' (wykryta)',
  customStack: 'Własny zestaw czcionek',
  fontStack: 'Zestaw czcionek',
  size: 'Rozmiar',
  weight: 'Grubość',
  boldWeight: 'Grubość pogrubienia',
  google: {
    heading: 'Czcionki Google',
    enable: 'Włącz wczytywanie czcionek Google',
    note: 'Domyślnie wyłączone. Gdy ta opcja jest wyłączona, bieżący motyw korzysta tylko z wbudowanych czcionek, a poniższe listy pokazują wyłącznie wbudowane warianty.',
  },
  terminal: {
    heading: 'Czcionka terminala',
    brightBold: 'Pogrubiony tekst używa jasnych kolorów ANSI',
    detecting: 'Sprawdzanie, które grubości tej czcionki renderują się inaczej...',
    detected: 'Prawdopodobnie rozróżnialne grubości w tej aplikacji: {{weights}}. To heurystyka renderowania, a nie spis czcionek systemu.',
    fileWeights: 'Rzeczywiste grubości w plikach tej czcionki: {{weights}}.',
    files: 'Pliki: {{files}}.',
  },
};
