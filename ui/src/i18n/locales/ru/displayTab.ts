// Russian texts of the displayTab family.

export const displayTab = {
  kicker: 'Экран Harrowmint',
  openWindow: 'Открыть в отдельном окне',
  openBrowser: 'Открыть в браузере',
  linkedPage: 'Связанная веб-страница',
  loadingHost:
    '{{host}} загружается в этой вкладке. Некоторые сайты всё равно запрещают встраивание в iframe собственными заголовками X-Frame-Options или Content-Security-Policy frame-ancestors.',
  loadingPage:
    'Страница загружается в этой вкладке. Некоторые сайты всё равно запрещают встраивание в iframe собственными заголовками X-Frame-Options или Content-Security-Policy frame-ancestors.',
  limitedNotice:
    'Сайты во вкладках ограничены адресом {{host}}, так как параметр «Разрешить любые сайты во вкладках» выключен.',
  limitedHelp:
    'Снова включите «Разрешить любые сайты во вкладках» в разделе «Настройки» > «Дополнительно» > «Безопасность», если хотите, чтобы внешние сайты снова открывались во вкладках Harrowmint.',
  frameTitle: 'Связанная веб-страница: {{title}}',
};
