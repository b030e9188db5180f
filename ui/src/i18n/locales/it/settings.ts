// The settings window, in Italian. Each page keeps its texts under its own key.

import { fontsPage } from './fontsPage';
import { themesPage } from './themesPage';

export const settings = {
  tabs: {
    themes: 'Temi',
    appLook: 'Aspetto',
    terminal: 'Terminale',
    fonts: 'Caratteri',
    layout: 'Layout',
    effects: 'Effetti',
    assistant: 'Aiuto IA',
    advanced: 'Avanzate',
  },
  footer: {
    revertClose: 'Ripristina e chiudi',
    saveClose: 'Salva e chiudi',
  },
  localization: {
    heading: 'Lingua e area geografica',
    note: 'Scegli come Harrowmint determina la lingua dell’interfaccia. Le installazioni esistenti mantengono il comportamento attuale finché non lo cambi qui.',
    pickerLabel: 'Lingua dell’interfaccia',
    current: 'Lingua attuale dell’app: {{language}}',
    detected: 'Lingua di sistema rilevata: {{language}}',
    applyNote: 'Le modifiche si applicano subito nella finestra principale, nelle finestre separate e nei menu nativi.',
  },
  themes: themesPage,
  fonts: fontsPage,
};
