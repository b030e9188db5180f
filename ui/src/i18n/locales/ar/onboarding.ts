// The first-run language choice.

export const onboarding = {
  language: {
    heading: 'اختر لغة التطبيق',
    body: 'يمكن لـ Harrowmint أن يتبع لغة نظامك أو أن يبقى مثبّتًا على لغة محددة. يمكنك تغيير ذلك لاحقًا من الإعدادات.',
    detected: 'مكتشفة من نظامك: {{language}}',
    pickerLabel: 'لغة العرض',
    startupFailed: 'تعذّر إكمال بدء التشغيل.',
  },
};
