// Texts of the Quick Secrets panel of the left dock.

export const secretVault = {
  title: 'クイックシークレット',
  header: {
    showAddForm: 'シークレットを追加',
    showAddFormLabel: 'シークレットを追加',
    hideAddForm: '追加フォームを隠す',
    hideAddFormLabel: 'シークレットの追加フォームを隠す',
    lock: '保管庫をロック',
    lockLabel: 'シークレット保管庫をロック',
    lockedIcon: 'シークレット保管庫はロックされています',
  },
  autoLock: {
    manual: '手動ロックのみ',
    minutes: '{{minutes}} 分で自動ロック',
  },
  setup: {
    note: 'すばやく貼り付けたいパスワードなどのテキスト用に、ローカルの暗号化された保管庫を作成します。PBKDF2-SHA-256 を使って、ロック解除コードから AES-256-GCM 鍵を導出します。短い PIN よりパスフレーズのほうが安全です。',
    chooseCode: 'ロック解除コードを決める',
    confirmCode: 'ロック解除コードを確認',
    create: '保管庫を作成',
    mismatch: 'ロック解除コードがまだ一致しません。',
  },
  locked: {
    note: '保管庫のロックを解除すると、保存したシークレットをアクティブなターミナルに貼り付けられます。',
    code: 'ロック解除コード',
    unlock: '保管庫のロックを解除',
  },
  unlocked: {
    empty: 'まだシークレットは保存されていません。+ ボタンで追加すると、次に保管庫のロックを解除するまで暗号化されたまま保存されます。',
    pasteEnter: '貼り付け + Enter',
    pasteOnly: '貼り付けのみ',
    delete: 'シークレット {{label}} を削除',
  },
  form: {
    label: 'ラベル',
    labelPlaceholder: 'prod sudo',
    secret: 'シークレットのテキスト',
    secretPlaceholder: 'ターミナルに入力するテキストをそのまま貼り付け',
    sendEnter: '貼り付け後に Enter を押す',
    add: 'シークレットを追加',
  },
};
