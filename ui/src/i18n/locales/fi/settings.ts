// Finnish texts of the settings window. Each page keeps its texts under its own key.

import { fontsPage } from './fontsPage';
import { themesPage } from './themesPage';

export const settings = {
  tabs: {
    themes: 'Teemat',
    appLook: 'Ulkoasu',
    terminal: 'Pääte',
    fonts: 'Fontit',
    layout: 'Asettelu',
    effects: 'Tehosteet',
    assistant: 'AI-apu',
    advanced: 'Lisäasetukset',
  },
  footer: {
    revertClose: 'Kumoa ja sulje',
    saveClose: 'Tallenna ja sulje',
  },
  localization: {
    heading: 'Kieli ja alue',
    note: 'Valitse, miten Harrowmint määrittää näyttökielensä. Aiemmat asennukset toimivat kuten ennenkin, kunnes muutat asetusta tässä.',
    pickerLabel: 'Näyttökieli',
    current: 'Sovelluksen nykyinen kieli: {{language}}',
    detected: 'Havaittu järjestelmän kieli: {{language}}',
    applyNote: 'Muutokset tulevat heti voimaan pääikkunassa, irrotetuissa ikkunoissa ja järjestelmävalikoissa.',
  },
  themes: themesPage,
  fonts: fontsPage,
};
