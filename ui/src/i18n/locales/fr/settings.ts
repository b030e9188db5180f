// The settings window, in French. Each page keeps its texts under its own key.

import { fontsPage } from './fontsPage';
import { themesPage } from './themesPage';

export const settings = {
  tabs: {
    themes: 'Thèmes',
    appLook: 'Apparence',
    terminal: 'Terminal',
    fonts: 'Polices',
    layout: 'Disposition',
    effects: 'Effets',
    assistant: 'Aide IA',
    advanced: 'Avancé',
  },
  footer: {
    revertClose: 'Annuler et fermer',
    saveClose: 'Enregistrer et fermer',
  },
  localization: {
    heading: 'Langue et région',
    note: 'Choisissez comment Harrowmint détermine sa langue d’affichage. Les installations existantes gardent leur comportement actuel jusqu’à ce que vous le changiez ici.',
    pickerLabel: 'Langue d’affichage',
    current: 'Langue actuelle de l’application : {{language}}',
    detected: 'Langue du système détectée : {{language}}',
    applyNote: 'Les modifications s’appliquent immédiatement dans la fenêtre principale, les fenêtres détachées et les menus natifs.',
  },
  themes: themesPage,
  fonts: fontsPage,
};
