// Texts of the preset bars, their dialog and the left dock.

export const presetBar = {
  add: '新しいプリセットを追加',
  actions: {
    open: 'プリセット {{label}} のアクションを開く',
    run: 'プリセットを実行',
    edit: 'プリセットを編集',
    delete: 'プリセットを削除',
  },
  panel: {
    show: 'パネルを表示',
    hide: 'パネルを隠す',
  },
  dock: {
    show: 'プリセットパネルを表示',
  },
  dialog: {
    addTitle: 'プリセットを追加',
    editTitle: 'プリセットを編集',
    label: 'ラベル',
    labelPlaceholder: '例: Prod',
    command: 'コマンド',
    commandPlaceholder: '例: ssh deploy@prod.example.com または npm run build',
    sendEnter: '入力後に Enter を送信',
    sendEnterNote: '無効にすると、プリセットはテキストを入力するだけで送信しません。',
    cancel: 'キャンセル',
    add: '追加',
    save: '保存',
  },
};
