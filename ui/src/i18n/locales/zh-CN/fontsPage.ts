// The settings window's Fonts page.

export const fontsPage = {
  wholeApp: {
    heading: 'V5 全应用字体',
    useShell: '在整个应用中使用 Shell 界面字体',
    useAssistant: '在整个应用中使用 AI 帮助字体',
    note: '将字体系列、Google 字体、字重、间距和文本转换复制到 Shell、标签页、停靠栏、设置、AI 帮助和状态栏，同时保留各区域自己的字号。',
  },
  zones: {
    shell: 'Shell（界面）',
    tabs: '标签页',
    presetDock: '命令停靠栏',
    settings: '设置对话框',
    assistant: 'AI 帮助窗口',
    statusBar: '状态栏',
  },
  systemDefault: '（系统默认）',
  defaultMono: '（默认等宽）',
  bundledSuffix: '（内置）',
  systemSuffix: '（系统）',
  localSuffix: '（本地）',
  detectedSuffix: '（已检测）',
  customStack: '自定义字体栈',
  fontStack: '字体栈',
  size: '字号',
  weight: '字重',
  boldWeight: '粗体字重',
  google: {
    heading: 'Google 字体',
    enable: '启用 Google 字体加载',
    note: '默认关闭。禁用时，当前主题会被限制为内置字体，下方的选择器也只显示内置选项。',
  },
  terminal: {
    heading: '终端字体',
    brightBold: '粗体文字使用亮色 ANSI 颜色',
    detecting: '正在检查此字体的哪些字重渲染效果不同...',
    detected: '此应用中可能不同的字重：{{weights}}。这是基于渲染的推测，并非系统字体清单。',
    fileWeights: '此字体文件的实际字重：{{weights}}。',
    files: '文件：{{files}}。',
  },
};
