// The first-run language choice.

export const onboarding = {
  language: {
    heading: 'アプリの言語を選択',
    body: 'Harrowmint はシステムの言語に従うことも、特定の言語に固定することもできます。この設定は後で「設定」から変更できます。',
    detected: 'システムから検出: {{language}}',
    pickerLabel: '表示言語',
    startupFailed: '起動を完了できませんでした。',
  },
};
