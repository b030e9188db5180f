// Polish texts of the terminalPane family.

export const terminalPane = {
  spawnFailed: '[Nie udało się uruchomić procesu: {{error}}]',
  processExited: '[Proces zakończył działanie]',
  menu: {
    label: 'Akcje terminala',
    copy: 'Kopiuj',
    paste: 'Wklej',
    pasteSlowly: 'Wklej powoli',
    close: 'Zamknij terminal',
  },
  close: {
    label: 'Zamknij terminal {{title}}',
    tooltip: 'Zamknij terminal',
    lastTab: 'Co najmniej jeden terminal musi pozostać otwarty',
  },
};
