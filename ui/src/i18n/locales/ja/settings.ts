// The settings window. Each page keeps its texts under its own key.

import { fontsPage } from './fontsPage';
import { themesPage } from './themesPage';

export const settings = {
  tabs: {
    themes: 'テーマ',
    appLook: 'アプリの外観',
    terminal: 'ターミナル',
    fonts: 'フォント',
    layout: 'レイアウト',
    effects: 'エフェクト',
    assistant: 'AI ヘルプ',
    advanced: '詳細',
  },
  footer: {
    revertClose: '元に戻して閉じる',
    saveClose: '保存して閉じる',
  },
  localization: {
    heading: '言語と地域',
    note: 'Harrowmint が表示言語を決める方法を選択します。既存のインストールは、ここで変更するまで現在の動作を維持します。',
    pickerLabel: '表示言語',
    current: '現在のアプリの言語: {{language}}',
    detected: '検出されたシステムの言語: {{language}}',
    applyNote: '変更はメインウインドウ、切り離したウインドウ、ネイティブメニューにすぐに反映されます。',
  },
  themes: themesPage,
  fonts: fontsPage,
};
