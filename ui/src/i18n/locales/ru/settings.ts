// The settings window in Russian. Each page keeps its texts under its own key.

import { fontsPage } from './fontsPage';
import { themesPage } from './themesPage';

export const settings = {
  tabs: {
    themes: 'Темы',
    appLook: 'Оформление',
    terminal: 'Терминал',
    fonts: 'Шрифты',
    layout: 'Макет',
    effects: 'Эффекты',
    assistant: 'Помощь ИИ',
    advanced: 'Дополнительно',
  },
  footer: {
    revertClose: 'Отменить и закрыть',
    saveClose: 'Сохранить и закрыть',
  },
  localization: {
    heading: 'Язык и регион',
    note: 'Выберите, как Harrowmint определяет язык интерфейса. Существующие установки сохраняют прежнее поведение, пока вы не измените его здесь.',
    pickerLabel: 'Язык интерфейса',
    current: 'Текущий язык приложения: {{language}}',
    detected: 'Язык системы: {{language}}',
    applyNote: 'Изменения сразу применяются в главном окне, отдельных окнах и системных меню.',
  },
  themes: themesPage,
  fonts: fontsPage,
};
