// Brazilian Portuguese texts of the presetBar family: the preset bars, their dialog and the left dock.

export const presetBar = {
  add: 'Adicionar predefinição',
  actions: {
    open: 'Abrir as ações da predefinição {{label}}',
    run: 'Executar predefinição',
    edit: 'Editar predefinição',
    delete: 'Excluir predefinição',
  },
  panel: {
    show: 'Mostrar painel',
    hide: 'Ocultar painel',
  },
  dock: {
    show: 'Mostrar o painel de predefinições',
  },
  dialog: {
    addTitle: 'Adicionar predefinição',
    editTitle: 'Editar predefinição',
    label: 'Rótulo',
    labelPlaceholder: 'ex.: Prod',
    command: 'Comando',
    commandPlaceholder: 'ex.: ssh deploy@prod.example.com ou npm run build',
    sendEnter: 'Enviar Enter depois de digitar',
    sendEnterNote: 'Quando desativado, a predefinição apenas digita o texto, sem enviá-lo.',
    cancel: 'Cancelar',
    add: 'Adicionar',
    save: 'Salvar',
  },
};
