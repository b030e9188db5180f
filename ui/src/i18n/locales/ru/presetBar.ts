// Russian texts of the presetBar family: the preset bars, their dialog and the left dock.

export const presetBar = {
  add: 'Добавить пресет',
  actions: {
    open: 'Действия для пресета {{label}}',
    run: 'Запустить пресет',
    edit: 'Изменить пресет',
    delete: 'Удалить пресет',
  },
  panel: {
    show: 'Показать панель',
    hide: 'Скрыть панель',
  },
  dock: {
    show: 'Показать панель пресетов',
  },
  dialog: {
    addTitle: 'Новый пресет',
    editTitle: 'Изменение пресета',
    label: 'Название',
    labelPlaceholder: 'например, Prod',
    command: 'Команда',
    commandPlaceholder: 'например, ssh deploy@prod.example.com или npm run build',
    sendEnter: 'Нажимать Enter после ввода',
    sendEnterNote: 'Если выключено, пресет только вводит текст и не отправляет его.',
    cancel: 'Отмена',
    add: 'Добавить',
    save: 'Сохранить',
  },
};
