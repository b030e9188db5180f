// Texts of the terminal pane.

export const terminalPane = {
  spawnFailed: '[프로세스를 시작하지 못했습니다: {{error}}]',
  processExited: '[프로세스가 종료되었습니다]',
  menu: {
    label: '터미널 작업',
    copy: '복사',
    paste: '붙여넣기',
    pasteSlowly: '천천히 붙여넣기',
    close: '터미널 닫기',
  },
  close: {
    label: '터미널 {{title}} 닫기',
    tooltip: '터미널 닫기',
    lastTab: '터미널을 하나 이상 열어 두어야 합니다',
  },
};
