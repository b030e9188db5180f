// Dutch texts of the settings window. Each page keeps its texts under its own key.

import { fontsPage } from './fontsPage';
import { themesPage } from './themesPage';

export const settings = {
  tabs: {
    themes: 'Thema\'s',
    appLook: 'Uiterlijk',
    terminal: 'Terminal',
    fonts: 'Lettertypen',
    layout: 'Indeling',
    effects: 'Effecten',
    assistant: 'AI-hulp',
    advanced: 'Geavanceerd',
  },
  footer: {
    revertClose: 'Terugzetten en sluiten',
    saveClose: 'Opslaan en sluiten',
  },
  localization: {
    heading: 'Taal en regio',
    note: 'Kies hoe Harrowmint de weergavetaal bepaalt. Bestaande installaties houden hun huidige gedrag tot je het hier wijzigt.',
    pickerLabel: 'Weergavetaal',
    current: 'Huidige taal van de app: {{language}}',
    detected: 'Gedetecteerde systeemtaal: {{language}}',
    applyNote: 'Wijzigingen gelden direct in het hoofdvenster, losgekoppelde vensters en systeemmenu\'s.',
  },
  themes: themesPage,
  fonts: fontsPage,
};
