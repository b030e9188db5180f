// Russian texts of the statusBar family.

export const statusBar = {
  renderer: {
    button: 'Отрисовка: {{renderer}}',
    inactive: 'неактивна',
    choose: 'Выбрать способ отрисовки терминала',
    preference: 'Предпочтительная отрисовка',
    webglPreferred: 'Предпочтительно WebGL',
    canvasOnly: 'Только Canvas',
    domMode: 'Режим DOM',
    domUnavailable: 'xterm.js 5.5 не позволяет выбрать DOM в качестве способа отрисовки.',
  },
  gpu: {
    on: 'GPU вкл.',
    fallback: 'GPU: резерв',
    off: 'GPU выкл.',
  },
  links: 'Ссылки вкл.',
  gradient: 'Градиент',
  tabPosition: 'Вкладка {{current}} из {{total}}',
  layout_one: 'Макет: {{count}} панель',
  layout_few: 'Макет: {{count}} панели',
  layout_many: 'Макет: {{count}} панелей',
  layout_other: 'Макет: {{count}} панели',
  perf: 'Perf F{{fitCount}}/{{averageFitMs}}ms S{{snapshotCount}}/{{averageSnapshotMs}}ms O{{outputKb}}KB L{{layoutSyncCount}}',
  zoom: {
    out: 'Уменьшить текст терминала',
    in: 'Увеличить текст терминала',
    reset: 'Сбросить размер текста терминала',
  },
  aiDebug: 'Отладка ИИ',
  feedback: 'Отзыв',
  agent: {
    button: 'Инстр. агента',
    tooltip: 'Скопировать инструкции CLI для агента в буфер обмена',
    copied: 'Инструкции для агента скопированы в буфер обмена.',
    copiedPartly: 'Инструкции для агента скопированы, но один из вспомогательных модулей автоматизации пока недоступен.',
    failed: 'Не удалось скопировать инструкции для агента.',
  },
  aiHelp: 'Помощь ИИ',
  share: 'Поделиться',
};
