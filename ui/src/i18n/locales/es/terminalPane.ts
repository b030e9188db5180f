// Spanish texts of the terminalPane family.

export const terminalPane = {
  spawnFailed: '[No se pudo iniciar el proceso: {{error}}]',
  processExited: '[El proceso ha terminado]',
  menu: {
    label: 'Acciones del terminal',
    copy: 'Copiar',
    paste: 'Pegar',
    pasteSlowly: 'Pegar despacio',
    close: 'Cerrar el terminal',
  },
  close: {
    label: 'Cerrar el terminal {{title}}',
    tooltip: 'Cerrar el terminal',
    lastTab: 'Debe quedar abierto al menos un terminal',
  },
};
