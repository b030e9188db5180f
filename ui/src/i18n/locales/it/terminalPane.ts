// Italian texts of the terminalPane family.

export const terminalPane = {
  spawnFailed: '[Impossibile avviare il processo: {{error}}]',
  processExited: '[Processo terminato]',
  menu: {
    label: 'Azioni del terminale',
    copy: 'Copia',
    paste: 'Incolla',
    pasteSlowly: 'Incolla lentamente',
    close: 'Chiudi terminale',
  },
  close: {
    label: 'Chiudi il terminale {{title}}',
    tooltip: 'Chiudi terminale',
    lastTab: 'Deve restare aperto almeno un terminale',
  },
};
