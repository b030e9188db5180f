// Texts of the preset bars, their dialog and the left dock.

export const presetBar = {
  add: '새 프리셋 추가',
  actions: {
    open: '프리셋 {{label}} 작업 열기',
    run: '프리셋 실행',
    edit: '프리셋 편집',
    delete: '프리셋 삭제',
  },
  panel: {
    show: '패널 표시',
    hide: '패널 숨기기',
  },
  dock: {
    show: '프리셋 패널 표시',
  },
  dialog: {
    addTitle: '프리셋 추가',
    editTitle: '프리셋 편집',
    label: '레이블',
    labelPlaceholder: '예: Prod',
    command: '명령',
    commandPlaceholder: '예: ssh deploy@prod.example.com 또는 npm run build',
    sendEnter: '입력 후 Enter 보내기',
    sendEnterNote: '끄면 프리셋이 텍스트만 입력하고 제출하지 않습니다.',
    cancel: '취소',
    add: '추가',
    save: '저장',
  },
};
