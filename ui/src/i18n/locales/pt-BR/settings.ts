// The settings window, in Brazilian Portuguese. Each page keeps its texts under its own key.

import { fontsPage } from './fontsPage';
import { themesPage } from './themesPage';

export const settings = {
  tabs: {
    themes: 'Temas',
    appLook: 'Aparência',
    terminal: 'Terminal',
    fonts: 'Fontes',
    layout: 'Layout',
    effects: 'Efeitos',
    assistant: 'Ajuda IA',
    advanced: 'Avançado',
  },
  footer: {
    revertClose: 'Reverter e fechar',
    saveClose: 'Salvar e fechar',
  },
  localization: {
    heading: 'Idioma e região',
    note: 'Escolha como o Harrowmint define o idioma de exibição. As instalações existentes mantêm o comportamento atual até você alterar isso aqui.',
    pickerLabel: 'Idioma de exibição',
    current: 'Idioma atual do app: {{language}}',
    detected: 'Idioma do sistema detectado: {{language}}',
    applyNote: 'As alterações são aplicadas imediatamente na janela principal, nas janelas destacadas e nos menus nativos.',
  },
  themes: themesPage,
  fonts: fontsPage,
};
