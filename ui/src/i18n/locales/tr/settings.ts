// The settings window in Turkish. Each page keeps its texts under its own key.

import { fontsPage } from './fontsPage';
import { themesPage } from './themesPage';

export const settings = {
  tabs: {
    themes: 'Temalar',
    appLook: 'Uygulama Görünümü',
    terminal: 'Terminal',
    fonts: 'Yazı Tipleri',
    layout: 'Düzen',
    effects: 'Efektler',
    assistant: 'AI Yardımı',
    advanced: 'Gelişmiş',
  },
  footer: {
    revertClose: 'Geri Al ve Kapat',
    saveClose: 'Kaydet ve Kapat',
  },
  localization: {
    heading: 'Dil ve Bölge',
    note: 'Harrowmint\'in arayüz dilini nasıl belirleyeceğini seçin. Mevcut kurulumlar, burada değiştirene kadar şimdiki davranışlarını korur.',
    pickerLabel: 'Arayüz dili',
    current: 'Geçerli uygulama dili: {{language}}',
    detected: 'Algılanan sistem dili: {{language}}',
    applyNote: 'Değişiklikler ana pencerede, ayrılmış pencerelerde ve yerel menülerde hemen uygulanır.',
  },
  themes: themesPage,
  fonts: fontsPage,
};
