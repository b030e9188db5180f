// The first-run language choice.

export const onboarding = {
  language: {
    heading: '选择应用语言',
    body: 'Harrowmint 可以跟随系统语言，也可以固定使用某种语言。您以后可以在设置中更改。',
    detected: '从系统检测到：{{language}}',
    pickerLabel: '显示语言',
    startupFailed: '无法完成启动。',
  },
};
