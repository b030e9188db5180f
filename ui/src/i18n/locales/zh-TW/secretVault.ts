// Texts of the Quick Secrets panel of the left dock.

export const secretVault = {
  title: '快速機密',
  header: {
    showAddForm: '新增機密',
    showAddFormLabel: '新增機密',
    hideAddForm: '隱藏新增表單',
    hideAddFormLabel: '隱藏新增機密表單',
    lock: '鎖定保險箱',
    lockLabel: '鎖定機密保險箱',
    lockedIcon: '機密保險箱已鎖定',
  },
  autoLock: {
    manual: '僅手動鎖定',
    minutes: '{{minutes}} 分鐘後自動鎖定',
  },
  setup: {
    note: '建立本機加密保險箱，存放想要快速貼上的密碼或其他文字。它使用 PBKDF2-SHA-256 從您的解鎖碼衍生 AES-256-GCM 金鑰。密語比簡短的 PIN 更安全。',
    chooseCode: '設定解鎖碼',
    confirmCode: '確認解鎖碼',
    create: '建立保險箱',
    mismatch: '兩次輸入的解鎖碼尚不相符。',
  },
  locked: {
    note: '解鎖保險箱後，即可將已儲存的機密貼到目前的終端機。',
    code: '解鎖碼',
    unlock: '解鎖保險箱',
  },
  unlocked: {
    empty: '尚未儲存任何機密。使用 + 按鈕新增一筆，在您再次解鎖保險箱之前，它都會保持加密。',
    pasteEnter: '貼上 + Enter',
    pasteOnly: '僅貼上',
    delete: '刪除機密 {{label}}',
  },
  form: {
    label: '標籤',
    labelPlaceholder: 'prod sudo',
    secret: '機密文字',
    secretPlaceholder: '貼上要輸入到終端機的確切文字',
    sendEnter: '貼上後按 Enter',
    add: '新增機密',
  },
};
