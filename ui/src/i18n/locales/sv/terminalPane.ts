// Swedish texts of the terminalPane family.

export const terminalPane = {
  spawnFailed: '[Det gick inte att starta processen: {{error}}]',
  processExited: '[Processen avslutades]',
  menu: {
    label: 'Terminalåtgärder',
    copy: 'Kopiera',
    paste: 'Klistra in',
    pasteSlowly: 'Klistra in långsamt',
    close: 'Stäng terminalen',
  },
  close: {
    label: 'Stäng terminalen {{title}}',
    tooltip: 'Stäng terminalen',
    lastTab: 'Minst en terminal måste vara öppen',
  },
};
