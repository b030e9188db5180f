// Spanish texts of the presetBar family: the preset bars, their dialog and the left dock.

export const presetBar = {
  add: 'Añadir un preajuste',
  actions: {
    open: 'Abrir las acciones del preajuste {{label}}',
    run: 'Ejecutar el preajuste',
    edit: 'Editar el preajuste',
    delete: 'Eliminar el preajuste',
  },
  panel: {
    show: 'Mostrar el panel',
    hide: 'Ocultar el panel',
  },
  dock: {
    show: 'Mostrar el panel de preajustes',
  },
  dialog: {
    addTitle: 'Añadir preajuste',
    editTitle: 'Editar preajuste',
    label: 'Etiqueta',
    labelPlaceholder: 'p. ej., Prod',
    command: 'Comando',
    commandPlaceholder: 'p. ej., ssh deploy@prod.example.com o npm run build',
    sendEnter: 'Enviar Enter después de escribir',
    sendEnterNote: 'Si está desactivado, el preajuste solo escribe el texto y no lo envía.',
    cancel: 'Cancelar',
    add: 'Añadir',
    save: 'Guardar',
  },
};
