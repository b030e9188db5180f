// Texts of the status bar.

export const statusBar = {
  renderer: {
    button: '轉譯器：{{renderer}}',
    inactive: '未啟用',
    choose: '選擇終端機轉譯器',
    preference: '轉譯器偏好設定',
    webglPreferred: '優先使用 WebGL',
    canvasOnly: '僅限 Canvas',
    domMode: 'DOM 模式',
    domUnavailable: 'xterm.js 5.5 未提供可選取的 DOM 轉譯器模式。',
  },
  gpu: {
    on: 'GPU 開啟',
    fallback: 'GPU 備援',
    off: 'GPU 關閉',
  },
  links: '連結開啟',
  gradient: '漸層',
  tabPosition: '分頁 {{current}}/{{total}}',
  layout_other: '版面 {{count}} 個窗格',
  perf: '效能 F{{fitCount}}/{{averageFitMs}}ms S{{snapshotCount}}/{{averageSnapshotMs}}ms O{{outputKb}}KB L{{layoutSyncCount}}',
  zoom: {
    out: '縮小終端機文字',
    in: '放大終端機文字',
    reset: '重設終端機文字大小',
  },
  aiDebug: 'AI 偵錯',
  feedback: '意見回饋',
  agent: {
    button: '代理說明',
    tooltip: '將代理程式 CLI 使用說明複製到剪貼簿',
    copied: '代理程式說明已複製到剪貼簿。',
    copiedPartly: '代理程式說明已複製，但仍有一個自動化輔助程式無法使用。',
    failed: '無法複製代理程式說明。',
  },
  aiHelp: 'AI 協助',
  share: '分享',
};
