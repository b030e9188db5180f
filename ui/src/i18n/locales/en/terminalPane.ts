// English texts of the terminalPane family; the views that use it add their texts here.

export const terminalPane = {
  spawnFailed: '[Failed to spawn process: {{error}}]',
  processExited: '[Process exited]',
  menu: {
    label: 'Terminal actions',
    copy: 'Copy',
    paste: 'Paste',
    pasteSlowly: 'Paste Slowly',
    close: 'Close terminal',
  },
  close: {
    label: 'Close terminal {{title}}',
    tooltip: 'Close terminal',
    lastTab: 'At least one terminal must remain open',
  },
};
