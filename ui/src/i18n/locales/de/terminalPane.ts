// German texts of the terminalPane family.

export const terminalPane = {
  spawnFailed: '[Prozess konnte nicht gestartet werden: {{error}}]',
  processExited: '[Prozess beendet]',
  menu: {
    label: 'Terminal-Aktionen',
    copy: 'Kopieren',
    paste: 'Einfügen',
    pasteSlowly: 'Langsam einfügen',
    close: 'Terminal schließen',
  },
  close: {
    label: 'Terminal {{title}} schließen',
    tooltip: 'Terminal schließen',
    lastTab: 'Mindestens ein Terminal muss geöffnet bleiben',
  },
};
