// The settings window. Each page keeps its texts under its own key.

import { fontsPage } from './fontsPage';
import { themesPage } from './themesPage';

export const settings = {
  tabs: {
    themes: 'Themes',
    appLook: 'App Look',
    terminal: 'Terminal',
    fonts: 'Fonts',
    layout: 'Layout',
    effects: 'Effects',
    assistant: 'AI Help',
    advanced: 'Advanced',
  },
  footer: {
    revertClose: 'Revert & Close',
    saveClose: 'Save & Close',
  },
  localization: {
    heading: 'Language & Region',
    note: 'Choose how Harrowmint resolves its display language. Existing installs keep their current behavior until you change it here.',
    pickerLabel: 'Display language',
    current: 'Current app language: {{language}}',
    detected: 'Detected system language: {{language}}',
    applyNote: 'Changes apply immediately in the main window, detached windows, and native menus.',
  },
  themes: themesPage,
  fonts: fontsPage,
};
