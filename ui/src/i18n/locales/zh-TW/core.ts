// Product name, window titles and the words dialogs share.

export const appName = 'Harrowmint';

export const windowTitle = {
  main: 'Harrowmint',
  assistant: 'AI 協助',
  settings: '設定',
};

export const common = {
  continue: '繼續',
  systemDefault: '系統預設',
  loading: '正在載入...',
  cancel: '取消',
  save: '儲存',
  send: '傳送',
  category: '類別',
  replyEmail: '回覆電子郵件',
  message: '訊息',
  settingsNotSavedTitle: '設定未儲存',
  settingsNotSavedMessage: '無法儲存您的設定：{{error}}。Harrowmint 會在您下次變更時重試。',
  settingsUnreadableTitle: '無法讀取設定',
  settingsUnreadableMessage:
    '由於無法讀取 {{path}}（{{error}}），Harrowmint 已使用預設設定啟動。不會遺失任何內容：第一次儲存設定時，該檔案會以 config.json.unreadable-<時間> 的名稱保留在旁邊。',
  settingsKeptTitle: '已保留無法讀取的設定檔案',
  settingsKeptMessage: '您的設定已儲存。Harrowmint 無法讀取的檔案已保留為 {{path}}。',
  settingsResetTitle: '部分設定已重設',
  settingsResetMessage:
    '{{path}} 中下列設定的值類型錯誤，現已改用預設值：{{members}}。第一次儲存設定時，該檔案會以 config.json.unreadable-<時間> 的名稱保留在旁邊。',
  settingsTooLargeTitle: '設定過大，無法儲存',
  settingsTooLargeMessage:
    '{{path}} 超過 Harrowmint 能儲存的 32 MiB，因此您的變更會一直使用到結束 Harrowmint，但不會被儲存。',
  openAssistantFailed: '無法開啟 AI 協助。',
  openSettingsFailed: '無法開啟設定。',
  openWebPageFailed: '無法開啟網頁。',
  webPageAddressOnly: '網頁視窗只能開啟 http 和 https 網址。',
  webPageTitle: '網頁',
  createWindowFailed: '無法建立視窗：{{label}}',
};
