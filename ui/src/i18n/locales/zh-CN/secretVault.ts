// Texts of the Quick Secrets panel of the left dock.

export const secretVault = {
  title: '快捷机密',
  header: {
    showAddForm: '添加机密',
    showAddFormLabel: '添加机密',
    hideAddForm: '隐藏添加表单',
    hideAddFormLabel: '隐藏添加机密表单',
    lock: '锁定保险库',
    lockLabel: '锁定机密保险库',
    lockedIcon: '机密保险库已锁定',
  },
  autoLock: {
    manual: '仅手动锁定',
    minutes: '{{minutes}} 分钟后自动锁定',
  },
  setup: {
    note: '创建一个本地加密保险库，用于存放需要快速粘贴的密码或其他文本。它使用 PBKDF2-SHA-256 从您的解锁码派生 AES-256-GCM 密钥。口令短语比简短的 PIN 更安全。',
    chooseCode: '设定解锁码',
    confirmCode: '确认解锁码',
    create: '创建保险库',
    mismatch: '两次输入的解锁码还不一致。',
  },
  locked: {
    note: '解锁保险库后，即可将已保存的机密粘贴到当前终端。',
    code: '解锁码',
    unlock: '解锁保险库',
  },
  unlocked: {
    empty: '尚未保存机密。使用 + 按钮添加一条，在您再次解锁保险库之前它会一直保持加密。',
    pasteEnter: '粘贴 + 回车',
    pasteOnly: '仅粘贴',
    delete: '删除机密 {{label}}',
  },
  form: {
    label: '标签',
    labelPlaceholder: 'prod sudo',
    secret: '机机密本',
    secretPlaceholder: '粘贴要输入到终端的确切文本',
    sendEnter: '粘贴后按 Enter',
    add: '添加机密',
  },
};
