// Texts of the terminal pane.

export const terminalPane = {
  spawnFailed: '[无法启动进程：{{error}}]',
  processExited: '[进程已退出]',
  menu: {
    label: '终端操作',
    copy: '复制',
    paste: '粘贴',
    pasteSlowly: '慢速粘贴',
    close: '关闭终端',
  },
  close: {
    label: '关闭终端 {{title}}',
    tooltip: '关闭终端',
    lastTab: '必须至少保留一个打开的终端',
  },
};
