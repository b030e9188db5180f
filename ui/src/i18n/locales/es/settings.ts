// The settings window, in Spanish. Each page keeps its texts under its own key.

import { fontsPage } from './fontsPage';
import { themesPage } from './themesPage';

export const settings = {
  tabs: {
    themes: 'Temas',
    appLook: 'Aspecto',
    terminal: 'Terminal',
    fonts: 'Fuentes',
    layout: 'Diseño',
    effects: 'Efectos',
    assistant: 'Ayuda IA',
    advanced: 'Avanzado',
  },
  footer: {
    revertClose: 'Revertir y cerrar',
    saveClose: 'Guardar y cerrar',
  },
  localization: {
    heading: 'Idioma y región',
    note: 'Elige cómo determina Harrowmint su idioma de interfaz. Las instalaciones existentes mantienen su comportamiento actual hasta que lo cambies aquí.',
    pickerLabel: 'Idioma de la interfaz',
    current: 'Idioma actual de la app: {{language}}',
    detected: 'Idioma del sistema detectado: {{language}}',
    applyNote: 'Los cambios se aplican al instante en la ventana principal, las ventanas separadas y los menús nativos.',
  },
  themes: themesPage,
  fonts: fontsPage,
};
