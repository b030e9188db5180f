// The first-run language choice.

export const onboarding = {
  language: {
    heading: '앱 언어 선택',
    body: 'Harrowmint는 시스템 언어를 따르거나 특정 언어로 고정할 수 있습니다. 나중에 설정에서 변경할 수 있습니다.',
    detected: '시스템에서 감지됨: {{language}}',
    pickerLabel: '표시 언어',
    startupFailed: '시작을 완료할 수 없습니다.',
  },
};
