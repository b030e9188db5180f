// French texts of the terminalPane family.

export const terminalPane = {
  spawnFailed: '[Impossible de lancer le processus : {{error}}]',
  processExited: '[Processus terminé]',
  menu: {
    label: 'Actions du terminal',
    copy: 'Copier',
    paste: 'Coller',
    pasteSlowly: 'Coller lentement',
    close: 'Fermer le terminal',
  },
  close: {
    label: 'Fermer le terminal {{title}}',
    tooltip: 'Fermer le terminal',
    lastTab: 'Au moins un terminal doit rester ouvert',
  },
};
