// The first-run language choice in Russian.

export const onboarding = {
  language: {
    heading: 'Выберите язык приложения',
    body: 'Harrowmint может следовать языку системы или всегда использовать выбранный язык. Это можно изменить позже в настройках.',
    detected: 'Язык системы: {{language}}',
    pickerLabel: 'Язык интерфейса',
    startupFailed: 'Не удалось завершить запуск.',
  },
};
