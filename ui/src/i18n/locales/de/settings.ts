// The settings window. Each page keeps its texts under its own key.

import { fontsPage } from './fontsPage';
import { themesPage } from './themesPage';

export const settings = {
  tabs: {
    themes: 'Designs',
    appLook: 'Erscheinungsbild',
    terminal: 'Terminal',
    fonts: 'Schriften',
    layout: 'Layout',
    effects: 'Effekte',
    assistant: 'KI-Hilfe',
    advanced: 'Erweitert',
  },
  footer: {
    revertClose: 'Verwerfen & schließen',
    saveClose: 'Speichern & schließen',
  },
  localization: {
    heading: 'Sprache & Region',
    note: 'Legen Sie fest, wie Harrowmint seine Anzeigesprache bestimmt. Bestehende Installationen behalten ihr bisheriges Verhalten, bis Sie es hier ändern.',
    pickerLabel: 'Anzeigesprache',
    current: 'Aktuelle Sprache der App: {{language}}',
    detected: 'Erkannte Systemsprache: {{language}}',
    applyNote: 'Änderungen gelten sofort im Hauptfenster, in abgelösten Fenstern und in den nativen Menüs.',
  },
  themes: themesPage,
  fonts: fontsPage,
};
