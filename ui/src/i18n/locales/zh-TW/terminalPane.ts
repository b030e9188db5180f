// Texts of the terminal pane.

export const terminalPane = {
  spawnFailed: '[無法啟動處理程序：{{error}}]',
  processExited: '[處理程序已結束]',
  menu: {
    label: '終端機動作',
    copy: '複製',
    paste: '貼上',
    pasteSlowly: '慢速貼上',
    close: '關閉終端機',
  },
  close: {
    label: '關閉終端機 {{title}}',
    tooltip: '關閉終端機',
    lastTab: '至少必須保留一個開啟的終端機',
  },
};
