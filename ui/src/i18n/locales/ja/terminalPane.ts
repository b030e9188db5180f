// Texts of the terminal pane.

export const terminalPane = {
  spawnFailed: '[プロセスを起動できませんでした: {{error}}]',
  processExited: '[プロセスが終了しました]',
  menu: {
    label: 'ターミナルのアクション',
    copy: 'コピー',
    paste: '貼り付け',
    pasteSlowly: 'ゆっくり貼り付け',
    close: 'ターミナルを閉じる',
  },
  close: {
    label: 'ターミナル {{title}} を閉じる',
    tooltip: 'ターミナルを閉じる',
    lastTab: '少なくとも 1 つのターミナルを開いたままにする必要があります',
  },
};
