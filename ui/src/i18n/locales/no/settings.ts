// Norwegian (Bokmål) texts of the settings window. Each page keeps its texts under its own key.

import { fontsPage } from './fontsPage';
import { themesPage } from './themesPage';

export const settings = {
  tabs: {
    themes: 'Temaer',
    appLook: 'Appens utseende',
    terminal: 'Terminal',
    fonts: 'Skrifter',
    layout: 'Oppsett',
    effects: 'Effekter',
    assistant: 'AI-hjelp',
    advanced: 'Avansert',
  },
  footer: {
    revertClose: 'Tilbakestill og lukk',
    saveClose: 'Lagre og lukk',
  },
  localization: {
    heading: 'Språk og region',
    note: 'Velg hvordan Harrowmint bestemmer visningsspråket. Eksisterende installasjoner beholder den nåværende oppførselen til du endrer den her.',
    pickerLabel: 'Visningsspråk',
    current: 'Appens gjeldende språk: {{language}}',
    detected: 'Funnet systemspråk: {{language}}',
    applyNote: 'Endringer gjelder umiddelbart i hovedvinduet, frittstående vinduer og systemmenyer.',
  },
  themes: themesPage,
  fonts: fontsPage,
};
