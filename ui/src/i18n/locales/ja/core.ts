// Product name, window titles and the words dialogs share.

export const appName = 'Harrowmint';

export const windowTitle = {
  main: 'Harrowmint',
  assistant: 'AI ヘルプ',
  settings: '設定',
};

export const common = {
  continue: '続行',
  systemDefault: 'システムのデフォルト',
  loading: '読み込み中...',
  cancel: 'キャンセル',
  save: '保存',
  send: '送信',
  category: 'カテゴリ',
  replyEmail: '返信用メールアドレス',
  message: 'メッセージ',
  settingsNotSavedTitle: '設定が保存されませんでした',
  settingsNotSavedMessage: '設定を保存できませんでした: {{error}}。次に変更したときに Harrowmint が再試行します。',
  settingsUnreadableTitle: '設定を読み込めませんでした',
  settingsUnreadableMessage:
    '{{path}} を読み込めなかったため（{{error}}）、Harrowmint はデフォルト設定で起動しました。何も失われません。設定を初めて保存するときに、そのファイルは config.json.unreadable-<時刻> としてそばに保管されます。',
  settingsKeptTitle: '読み込めない設定ファイルを保管しました',
  settingsKeptMessage: '設定を保存しました。Harrowmint が読み込めなかったファイルは {{path}} として保管されています。',
  settingsResetTitle: '一部の設定をリセットしました',
  settingsResetMessage:
    '{{path}} の次の設定は値の型が正しくなかったため、デフォルト値を使用しています: {{members}}。設定を初めて保存するときに、そのファイルは config.json.unreadable-<時刻> としてそばに保管されます。',
  settingsTooLargeTitle: '設定が大きすぎて保存できません',
  settingsTooLargeMessage:
    '{{path}} は Harrowmint が保存できる 32 MiB を超えているため、変更は Harrowmint を終了するまで使用されますが、保存されません。',
  openAssistantFailed: 'AI ヘルプを開けませんでした。',
  openSettingsFailed: '設定を開けませんでした。',
  openWebPageFailed: 'Web ページを開けませんでした。',
  webPageAddressOnly: 'Web ページウインドウで開けるのは http と https のアドレスだけです。',
  webPageTitle: 'Web ページ',
  createWindowFailed: 'ウインドウを作成できませんでした: {{label}}',
};
