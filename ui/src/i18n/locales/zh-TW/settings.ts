// The settings window. Each page keeps its texts under its own key.

import { fontsPage } from './fontsPage';
import { themesPage } from './themesPage';

export const settings = {
  tabs: {
    themes: '主題',
    appLook: '應用程式外觀',
    terminal: '終端機',
    fonts: '字型',
    layout: '版面配置',
    effects: '效果',
    assistant: 'AI 協助',
    advanced: '進階',
  },
  footer: {
    revertClose: '還原並關閉',
    saveClose: '儲存並關閉',
  },
  localization: {
    heading: '語言與地區',
    note: '選擇 Harrowmint 決定顯示語言的方式。現有安裝會維持目前的行為，直到您在此變更。',
    pickerLabel: '顯示語言',
    current: '目前的應用程式語言：{{language}}',
    detected: '偵測到的系統語言：{{language}}',
    applyNote: '變更會立即套用到主視窗、分離的視窗和原生選單。',
  },
  themes: themesPage,
  fonts: fontsPage,
};
