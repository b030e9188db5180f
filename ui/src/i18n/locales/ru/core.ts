// Product name, window titles and the words dialogs share, in Russian.

export const appName = 'Harrowmint';

export const windowTitle = {
  main: 'Harrowmint',
  assistant: 'Помощь ИИ',
  settings: 'Настройки',
};

export const common = {
  continue: 'Продолжить',
  systemDefault: 'Как в системе',
  loading: 'Загрузка...',
  cancel: 'Отмена',
  save: 'Сохранить',
  send: 'Отправить',
  category: 'Категория',
  replyEmail: 'Адрес для ответа',
  message: 'Сообщение',
  settingsNotSavedTitle: 'Настройки не сохранены',
  settingsNotSavedMessage: 'Не удалось сохранить настройки: {{error}}. Harrowmint повторит попытку при следующем изменении.',
  settingsUnreadableTitle: 'Не удалось прочитать настройки',
  settingsUnreadableMessage:
    'Harrowmint запущен с настройками по умолчанию, так как не удалось прочитать {{path}} ({{error}}). Ничего не потеряно: при первом сохранении настроек этот файл будет сохранён рядом под именем config.json.unreadable-<время>.',
  settingsKeptTitle: 'Нечитаемый файл настроек сохранён',
  settingsKeptMessage: 'Ваши настройки сохранены. Файл, который Harrowmint не смог прочитать, сохранён как {{path}}.',
  settingsResetTitle: 'Некоторые настройки сброшены',
  settingsResetMessage:
    'Эти настройки в {{path}} имели значения неверного типа и теперь используют значения по умолчанию: {{members}}. При первом сохранении настроек этот файл будет сохранён рядом под именем config.json.unreadable-<время>.',
  settingsTooLargeTitle: 'Настройки слишком велики для сохранения',
  settingsTooLargeMessage:
    '{{path}} больше 32 MiB, которые Harrowmint может сохранить, поэтому ваши изменения действуют до закрытия Harrowmint, но не сохраняются.',
  openAssistantFailed: 'Не удалось открыть Помощь ИИ.',
  openSettingsFailed: 'Не удалось открыть настройки.',
  openWebPageFailed: 'Не удалось открыть веб-страницу.',
  webPageAddressOnly: 'В окне веб-страницы открываются только адреса http и https.',
  webPageTitle: 'Веб-страница',
  createWindowFailed: 'Не удалось создать окно: {{label}}',
};
