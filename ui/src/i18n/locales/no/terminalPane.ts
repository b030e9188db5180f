// Norwegian (Bokmål) texts of the terminalPane family.

export const terminalPane = {
  spawnFailed: '[Kunne ikke starte prosessen: {{error}}]',
  processExited: '[Prosessen er avsluttet]',
  menu: {
    label: 'Terminalhandlinger',
    copy: 'Kopier',
    paste: 'Lim inn',
    pasteSlowly: 'Lim inn sakte',
    close: 'Lukk terminalen',
  },
  close: {
    label: 'Lukk terminalen {{title}}',
    tooltip: 'Lukk terminalen',
    lastTab: 'Minst én terminal må være åpen',
  },
};
