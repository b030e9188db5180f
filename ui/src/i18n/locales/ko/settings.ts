// The settings window. Each page keeps its texts under its own key.

import { fontsPage } from './fontsPage';
import { themesPage } from './themesPage';

export const settings = {
  tabs: {
    themes: '테마',
    appLook: '앱 모양',
    terminal: '터미널',
    fonts: '글꼴',
    layout: '레이아웃',
    effects: '효과',
    assistant: 'AI 도움말',
    advanced: '고급',
  },
  footer: {
    revertClose: '되돌리고 닫기',
    saveClose: '저장하고 닫기',
  },
  localization: {
    heading: '언어 및 지역',
    note: 'Harrowmint가 표시 언어를 정하는 방식을 선택합니다. 기존 설치는 여기에서 변경할 때까지 현재 동작을 유지합니다.',
    pickerLabel: '표시 언어',
    current: '현재 앱 언어: {{language}}',
    detected: '감지된 시스템 언어: {{language}}',
    applyNote: '변경 사항은 기본 창, 분리된 창, 네이티브 메뉴에 즉시 적용됩니다.',
  },
  themes: themesPage,
  fonts: fontsPage,
};
