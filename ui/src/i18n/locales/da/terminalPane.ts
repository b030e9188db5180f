// Danish texts of the terminalPane family.

export const terminalPane = {
  spawnFailed: '[Processen kunne ikke startes: {{error}}]',
  processExited: '[Processen er afsluttet]',
  menu: {
    label: 'Terminalhandlinger',
    copy: 'Kopiér',
    paste: 'Indsæt',
    pasteSlowly: 'Indsæt langsomt',
    close: 'Luk terminalen',
  },
  close: {
    label: 'Luk terminalen {{title}}',
    tooltip: 'Luk terminalen',
    lastTab: 'Mindst én terminal skal forblive åben',
  },
};
