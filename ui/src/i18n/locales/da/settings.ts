// Danish texts of the settings window. Each page keeps its texts under its own key.

import { fontsPage } from './fontsPage';
import { themesPage } from './themesPage';

export const settings = {
  tabs: {
    themes: 'Temaer',
    appLook: 'Appens udseende',
    terminal: 'Terminal',
    fonts: 'Skrifttyper',
    layout: 'Layout',
    effects: 'Effekter',
    assistant: 'AI-hjælp',
    advanced: 'Avanceret',
  },
  footer: {
    revertClose: 'Fortryd og luk',
    saveClose: 'Gem og luk',
  },
  localization: {
    heading: 'Sprog og område',
    note: 'Vælg, hvordan Harrowmint bestemmer visningssproget. Eksisterende installationer beholder deres nuværende adfærd, indtil du ændrer det her.',
    pickerLabel: 'Visningssprog',
    current: 'Appens aktuelle sprog: {{language}}',
    detected: 'Fundet systemsprog: {{language}}',
    applyNote: 'Ændringer træder i kraft med det samme i hovedvinduet, frigjorte vinduer og systemmenuer.',
  },
  themes: themesPage,
  fonts: fontsPage,
};
