// The first-run language choice.

export const onboarding = {
  language: {
    heading: '選擇應用程式語言',
    body: 'Harrowmint 可以跟隨系統語言，也可以固定使用特定語言。您稍後可以在「設定」中變更。',
    detected: '從系統偵測到：{{language}}',
    pickerLabel: '顯示語言',
    startupFailed: '無法完成啟動。',
  },
};
