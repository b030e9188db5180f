// Dutch texts of the terminalPane family.

export const terminalPane = {
  spawnFailed: '[Kan proces niet starten: {{error}}]',
  processExited: '[Proces beëindigd]',
  menu: {
    label: 'Terminalacties',
    copy: 'Kopiëren',
    paste: 'Plakken',
    pasteSlowly: 'Langzaam plakken',
    close: 'Terminal sluiten',
  },
  close: {
    label: 'Terminal {{title}} sluiten',
    tooltip: 'Terminal sluiten',
    lastTab: 'Er moet minstens één terminal open blijven',
  },
};
