// Russian texts of the terminalPane family.

export const terminalPane = {
  spawnFailed: '[Не удалось запустить процесс: {{error}}]',
  processExited: '[Процесс завершён]',
  menu: {
    label: 'Действия терминала',
    copy: 'Копировать',
    paste: 'Вставить',
    pasteSlowly: 'Вставить медленно',
    close: 'Закрыть терминал',
  },
  close: {
    label: 'Закрыть терминал {{title}}',
    tooltip: 'Закрыть терминал',
    lastTab: 'Должен оставаться открытым хотя бы один терминал',
  },
};
