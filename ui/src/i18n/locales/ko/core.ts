// Product name, window titles and the words dialogs share.

export const appName = 'Harrowmint';

export const windowTitle = {
  main: 'Harrowmint',
  assistant: 'AI 도움말',
  settings: '설정',
};

export const common = {
  continue: '계속',
  systemDefault: '시스템 기본값',
  loading: '불러오는 중...',
  cancel: '취소',
  save: '저장',
  send: '보내기',
  category: '카테고리',
  replyEmail: '회신 이메일',
  message: '메시지',
  settingsNotSavedTitle: '설정이 저장되지 않음',
  settingsNotSavedMessage: '설정을 저장할 수 없습니다: {{error}}. 다음에 변경하면 Harrowmint가 다시 시도합니다.',
  settingsUnreadableTitle: '설정을 읽을 수 없음',
  settingsUnreadableMessage:
    '설정 파일을 읽을 수 없어({{error}}) Harrowmint가 기본 설정을 사용하고 있습니다. 파일은 그대로 유지되며 변경 사항은 저장되지 않습니다.',
  openAssistantFailed: 'AI 도움말을 열 수 없습니다.',
  openSettingsFailed: '설정을 열 수 없습니다.',
  openWebPageFailed: '웹 페이지를 열 수 없습니다.',
  webPageAddressOnly: '웹 페이지 창에서는 http 및 https 주소만 열 수 있습니다.',
  webPageTitle: '웹 페이지',
  createWindowFailed: '창을 만들지 못했습니다: {{label}}',
};
