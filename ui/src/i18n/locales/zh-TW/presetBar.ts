// Texts of the preset bars, their dialog and the left dock.

export const presetBar = {
  add: '新增預設集',
  actions: {
    open: '開啟預設集 {{label}} 的動作',
    run: '執行預設集',
    edit: '編輯預設集',
    delete: '刪除預設集',
  },
  panel: {
    show: '顯示面板',
    hide: '隱藏面板',
  },
  dock: {
    show: '顯示預設集面板',
  },
  dialog: {
    addTitle: '新增預設集',
    editTitle: '編輯預設集',
    label: '標籤',
    labelPlaceholder: '例如 Prod',
    command: '指令',
    commandPlaceholder: '例如 ssh deploy@prod.example.com 或 npm run build',
    sendEnter: '輸入後傳送 Enter',
    sendEnterNote: '停用時，預設集只會輸入文字，不會送出。',
    cancel: '取消',
    add: '新增',
    save: '儲存',
  },
};
