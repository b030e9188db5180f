// The settings window. Each page keeps its texts under its own key.

import { fontsPage } from './fontsPage';
import { themesPage } from './themesPage';

export const settings = {
  tabs: {
    themes: '主题',
    appLook: '应用外观',
    terminal: '终端',
    fonts: '字体',
    layout: '布局',
    effects: '效果',
    assistant: 'AI 帮助',
    advanced: '高级',
  },
  footer: {
    revertClose: '还原并关闭',
    saveClose: '保存并关闭',
  },
  localization: {
    heading: '语言和地区',
    note: '选择 Harrowmint 确定显示语言的方式。现有安装会保持当前行为，直到您在此处更改。',
    pickerLabel: '显示语言',
    current: '当前应用语言：{{language}}',
    detected: '检测到的系统语言：{{language}}',
    applyNote: '更改会立即应用于主窗口、分离窗口和原生菜单。',
  },
  themes: themesPage,
  fonts: fontsPage,
};
