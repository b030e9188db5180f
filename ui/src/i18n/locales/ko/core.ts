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
    '{{path}} 파일을 읽을 수 없어({{error}}) Harrowmint가 기본 설정으로 시작했습니다. 잃어버리는 것은 없습니다. 설정을 처음 저장할 때 그 파일은 옆에 config.json.unreadable-<시각> 이름으로 보관됩니다.',
  settingsKeptTitle: '읽을 수 없는 설정 파일을 보관했습니다',
  settingsKeptMessage: '설정이 저장되었습니다. Harrowmint가 읽을 수 없었던 파일은 {{path}}(으)로 보관되었습니다.',
  settingsResetTitle: '일부 설정이 초기화됨',
  settingsResetMessage:
    '{{path}}의 다음 설정은 값의 형식이 잘못되어 이제 기본값을 사용합니다: {{members}}. 설정을 처음 저장할 때 그 파일은 옆에 config.json.unreadable-<시각> 이름으로 보관됩니다.',
  settingsTooLargeTitle: '설정이 너무 커서 저장할 수 없음',
  settingsTooLargeMessage:
    '{{path}} 파일이 Harrowmint가 저장할 수 있는 32 MiB보다 커서, 변경 사항은 Harrowmint를 종료할 때까지 사용되지만 저장되지는 않습니다.',
  openAssistantFailed: 'AI 도움말을 열 수 없습니다.',
  openSettingsFailed: '설정을 열 수 없습니다.',
  openWebPageFailed: '웹 페이지를 열 수 없습니다.',
  webPageAddressOnly: '웹 페이지 창에서는 http 및 https 주소만 열 수 있습니다.',
  webPageTitle: '웹 페이지',
  createWindowFailed: '창을 만들지 못했습니다: {{label}}',
};
