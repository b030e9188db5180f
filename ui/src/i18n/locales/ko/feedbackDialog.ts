// Texts of the feedback dialog.

export const feedbackDialog = {
  title: '피드백 보내기',
  note:
    '버그 보고, 불만, 아이디어 또는 기능 요청을 보내세요. 이 양식은 터미널 내용, 명령, 클립보드 텍스트, 파일 경로, 비밀 정보를 자동으로 첨부하지 않습니다. 여기에 입력한 내용과 버전, OS, 로캘 같은 익명 앱 메타데이터만 보냅니다. 처음 실행할 때 회신 이메일을 이미 공유했다면 여기서 기본 연락처로 사용됩니다.',
  categories: {
    bugReport: '버그 보고',
    featureRequest: '기능 요청',
    uiIdea: 'UI 아이디어',
    aiHelp: 'AI 도움말에 대한 불만 또는 아이디어',
    performance: '성능 문제',
    pricing: '가격 관련 우려',
    other: '기타 불만 또는 아이디어',
  },
  messagePlaceholder: '무엇이 잘못되었는지, 무엇이 있었으면 하는지, 무엇을 바꾸고 싶은지 알려 주세요.',
  unavailable: '피드백 엔드포인트가 구성되지 않아 피드백을 일시적으로 사용할 수 없습니다.',
  sent: '피드백을 보냈습니다. 보고나 아이디어를 보내 주셔서 감사합니다.',
  sendFailed: '지금은 피드백을 보낼 수 없습니다.',
  errors: {
    notConfigured: '현재 피드백 엔드포인트가 구성되어 있지 않습니다.',
    emptyMessage: '피드백을 보내기 전에 메시지를 입력하세요.',
    requestFailed: '피드백 요청이 실패했습니다({{status}}).',
  },
};
