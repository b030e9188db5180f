// The settings window in Polish. Each page keeps its texts under its own key.

import { fontsPage } from './fontsPage';
import { themesPage } from './themesPage';

export const settings = {
  tabs: {
    themes: 'Motywy',
    appLook: 'Wygląd',
    terminal: 'Terminal',
    fonts: 'Czcionki',
    layout: 'Układ',
    effects: 'Efekty',
    assistant: 'Pomoc AI',
    advanced: 'Zaawansowane',
  },
  footer: {
    revertClose: 'Cofnij i zamknij',
    saveClose: 'Zapisz i zamknij',
  },
  localization: {
    heading: 'Język i region',
    note: 'Wybierz, jak Harrowmint ustala język interfejsu. Istniejące instalacje zachowują dotychczasowe działanie, dopóki go tu nie zmienisz.',
    pickerLabel: 'Język interfejsu',
    current: 'Bieżący język aplikacji: {{language}}',
    detected: 'Wykryty język systemu: {{language}}',
    applyNote: 'Zmiany działają od razu w oknie głównym, oknach odłączonych i menu systemowych.',
  },
  themes: themesPage,
  fonts: fontsPage,
};
