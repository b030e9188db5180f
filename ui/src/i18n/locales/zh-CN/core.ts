// Product name, window titles and the words dialogs share.

export const appName = 'Harrowmint';

export const windowTitle = {
  main: 'Harrowmint',
  assistant: 'AI 帮助',
  settings: '设置',
};

export const common = {
  continue: '继续',
  systemDefault: '系统默认',
  loading: '正在加载...',
  cancel: '取消',
  save: '保存',
  send: '发送',
  category: '类别',
  replyEmail: '回复邮箱',
  message: '消息',
  settingsNotSavedTitle: '设置未保存',
  settingsNotSavedMessage: '无法保存您的设置：{{error}}。Harrowmint 会在您下次更改时重试。',
  settingsUnreadableTitle: '无法读取设置',
  settingsUnreadableMessage:
    '由于无法读取 {{path}}（{{error}}），Harrowmint 已使用默认设置启动。不会丢失任何内容：首次保存设置时，该文件会以 config.json.unreadable-<时间> 的名称保留在旁边。',
  settingsKeptTitle: '已保留无法读取的设置文件',
  settingsKeptMessage: '您的设置已保存。Harrowmint 无法读取的文件已保留为 {{path}}。',
  settingsResetTitle: '部分设置已重置',
  settingsResetMessage:
    '{{path}} 中以下设置的值类型错误，现已改用默认值：{{members}}。首次保存设置时，该文件会以 config.json.unreadable-<时间> 的名称保留在旁边。',
  settingsTooLargeTitle: '设置过大，无法保存',
  settingsTooLargeMessage:
    '{{path}} 超过了 Harrowmint 能够保存的 32 MiB，因此您的更改会一直使用到退出 Harrowmint，但不会被保存。',
  openAssistantFailed: '无法打开 AI 帮助。',
  openSettingsFailed: '无法打开设置。',
  openWebPageFailed: '无法打开网页。',
  webPageAddressOnly: '网页窗口只能打开 http 和 https 地址。',
  webPageTitle: '网页',
  createWindowFailed: '创建窗口失败：{{label}}',
};
