// English texts of the presetBar family: the preset bars, their dialog and the left dock.

export const presetBar = {
  add: 'Add new preset',
  actions: {
    open: 'Open actions for preset {{label}}',
    run: 'Run preset',
    edit: 'Edit preset',
    delete: 'Delete preset',
  },
  panel: {
    show: 'Show panel',
    hide: 'Hide panel',
  },
  dock: {
    show: 'Show preset panel',
  },
  dialog: {
    addTitle: 'Add Preset',
    editTitle: 'Edit Preset',
    label: 'Label',
    labelPlaceholder: 'e.g. Prod',
    command: 'Command',
    commandPlaceholder: 'e.g. ssh deploy@prod.example.com or npm run build',
    sendEnter: 'Send Enter after typing',
    sendEnterNote: 'When disabled, the preset types the text only and does not submit it.',
    cancel: 'Cancel',
    add: 'Add',
    save: 'Save',
  },
};
