// Texts of the status bar.

export const statusBar = {
  renderer: {
    button: '渲染器：{{renderer}}',
    inactive: '未激活',
    choose: '选择终端渲染器',
    preference: '渲染器偏好',
    webglPreferred: '首选 WebGL',
    canvasOnly: '仅 Canvas',
    domMode: 'DOM 模式',
    domUnavailable: 'xterm.js 5.5 未提供可选择的 DOM 渲染器模式。',
  },
  gpu: {
    on: 'GPU 已开',
    fallback: 'GPU 回退',
    off: 'GPU 已关',
  },
  links: '链接已开',
  gradient: '渐变',
  tabPosition: '标签页 {{current}}/{{total}}',
  layout_other: '布局 {{count}} 个窗格',
  perf: '性能 F{{fitCount}}/{{averageFitMs}}ms S{{snapshotCount}}/{{averageSnapshotMs}}ms O{{outputKb}}KB L{{layoutSyncCount}}',
  zoom: {
    out: '缩小终端文字',
    in: '放大终端文字',
    reset: '重置终端文字大小',
  },
  aiDebug: 'AI 调试',
  feedback: '反馈',
  agent: {
    button: '代理说明',
    tooltip: '将代理 CLI 使用说明复制到剪贴板',
    copied: '代理说明已复制到剪贴板。',
    copiedPartly: '代理说明已复制，但仍有一个自动化辅助程序不可用。',
    failed: '无法复制代理说明。',
  },
  aiHelp: 'AI 帮助',
  share: '分享',
};
