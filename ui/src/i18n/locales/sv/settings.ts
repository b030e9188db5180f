// Swedish texts of the settings window. Each page keeps its texts under its own key.

import { fontsPage } from './fontsPage';
import { themesPage } from './themesPage';

export const settings = {
  tabs: {
    themes: 'Teman',
    appLook: 'Appens utseende',
    terminal: 'Terminal',
    fonts: 'Typsnitt',
    layout: 'Layout',
    effects: 'Effekter',
    assistant: 'AI-hjälp',
    advanced: 'Avancerat',
  },
  footer: {
    revertClose: 'Återställ och stäng',
    saveClose: 'Spara och stäng',
  },
  localization: {
    heading: 'Språk och region',
    note: 'Välj hur Harrowmint bestämmer visningsspråket. Befintliga installationer behåller sitt nuvarande beteende tills du ändrar det här.',
    pickerLabel: 'Visningsspråk',
    current: 'Appens aktuella språk: {{language}}',
    detected: 'Systemets språk: {{language}}',
    applyNote: 'Ändringar gäller direkt i huvudfönstret, fristående fönster och systemmenyer.',
  },
  themes: themesPage,
  fonts: fontsPage,
};
