// Texts of the Quick Secrets panel of the left dock.

export const secretVault = {
  title: '빠른 비밀 정보',
  header: {
    showAddForm: '비밀 정보 추가',
    showAddFormLabel: '비밀 정보 추가',
    hideAddForm: '추가 양식 숨기기',
    hideAddFormLabel: '비밀 정보 추가 양식 숨기기',
    lock: '보관함 잠그기',
    lockLabel: '비밀 정보 보관함 잠그기',
    lockedIcon: '비밀 정보 보관함 잠김',
  },
  autoLock: {
    manual: '수동 잠금만',
    minutes: '{{minutes}}분 후 자동 잠금',
  },
  setup: {
    note: '빠르게 붙여 넣을 암호나 기타 텍스트를 위한 로컬 암호화 보관함을 만듭니다. PBKDF2-SHA-256으로 잠금 해제 코드에서 AES-256-GCM 키를 파생합니다. 짧은 PIN보다 암호 문구가 더 안전합니다.',
    chooseCode: '잠금 해제 코드 정하기',
    confirmCode: '잠금 해제 코드 확인',
    create: '보관함 만들기',
    mismatch: '잠금 해제 코드가 아직 일치하지 않습니다.',
  },
  locked: {
    note: '보관함 잠금을 해제하면 저장된 비밀 정보를 활성 터미널에 붙여 넣을 수 있습니다.',
    code: '잠금 해제 코드',
    unlock: '보관함 잠금 해제',
  },
  unlocked: {
    empty: '아직 저장된 비밀 정보가 없습니다. + 버튼으로 추가하면 보관함 잠금을 다시 해제할 때까지 암호화된 상태로 유지됩니다.',
    pasteEnter: '붙여넣기 + Enter',
    pasteOnly: '붙여넣기만',
    delete: '비밀 정보 {{label}} 삭제',
  },
  form: {
    label: '레이블',
    labelPlaceholder: 'prod sudo',
    secret: '비밀 텍스트',
    secretPlaceholder: '터미널에 입력할 텍스트를 그대로 붙여 넣으세요',
    sendEnter: '붙여 넣은 후 Enter 누르기',
    add: '비밀 정보 추가',
  },
};
