// Texts of the feedback dialog.

export const feedbackDialog = {
  title: '发送反馈',
  note:
    '发送错误报告、投诉、想法或功能请求。此表单不会自动附加终端内容、命令、剪贴板文本、文件路径或机密信息。它只发送您在此输入的内容，以及版本、操作系统和区域设置等匿名应用元数据。如果您在首次运行时已提供回复邮箱，这里会将其用作默认联系方式。',
  categories: {
    bugReport: '错误报告',
    featureRequest: '功能请求',
    uiIdea: '界面想法',
    aiHelp: '关于 AI 帮助的投诉或想法',
    performance: '性能问题',
    pricing: '价格顾虑',
    other: '其他投诉或想法',
  },
  messagePlaceholder: '告诉我哪里出了问题、您希望有什么功能，或您想改变什么。',
  unavailable: '由于未配置反馈端点，反馈功能暂时不可用。',
  sent: '反馈已发送。感谢您的报告或想法。',
  sendFailed: '目前无法发送反馈。',
  errors: {
    notConfigured: '目前未配置反馈端点。',
    emptyMessage: '发送反馈前请先添加消息。',
    requestFailed: '反馈请求失败，状态码 {{status}}。',
  },
};
