// Texts of the preset bars, their dialog and the left dock.

export const presetBar = {
  add: '添加新预设',
  actions: {
    open: '打开预设 {{label}} 的操作',
    run: '运行预设',
    edit: '编辑预设',
    delete: '删除预设',
  },
  panel: {
    show: '显示面板',
    hide: '隐藏面板',
  },
  dock: {
    show: '显示预设面板',
  },
  dialog: {
    addTitle: '添加预设',
    editTitle: '编辑预设',
    label: '标签',
    labelPlaceholder: '例如 Prod',
    command: '命令',
    commandPlaceholder: '例如 ssh deploy@prod.example.com 或 npm run build',
    sendEnter: '输入后发送 Enter',
    sendEnterNote: '禁用时，预设只输入文本而不提交。',
    cancel: '取消',
    add: '添加',
    save: '保存',
  },
};
