// The optional reply e-mail dialog.

export const contactPreferences = {
  title: '회신 이메일(선택 사항)',
  intro:
    '선택 사항입니다. 이메일을 저장하면 Harrowmint가 기능 투표에 회신하거나, 피드백이 불분명할 때 후속 질문을 하거나, 정말 중요한 일로 연락할 수 있습니다. 스팸을 보낼 생각은 없습니다.',
  options: {
    importantOnly: {
      label: '매우 중요한 연락만',
      description: '제 이메일은 피드백이나 투표에 대한 회신, 계정과 관련된 중대한 문제, 정말 중요한 드문 제품 공지에만 사용해 주세요.',
    },
    occasionalUpdates: {
      label: '가끔 Harrowmint 소식을 받아도 괜찮음',
      description: '피드백과 투표에 대해 회신할 수 있으며, 타당한 이유가 있을 때는 가끔 제품이나 출시 관련 이메일을 보내도 괜찮습니다.',
    },
    doNotShare: {
      label: '이메일 주소 공유 안 함',
      description: '이메일을 완전히 건너뜁니다. 향후 투표 후속 연락, 피드백에 대한 확인 질문, 드문 릴리스 액세스 안내를 놓칠 수 있습니다.',
    },
  },
  status: {
    invalidEmail: '올바른 이메일 주소를 입력하거나 ‘이메일 주소 공유 안 함’을 선택하세요.',
    sharing: '이 이메일은 향후 Harrowmint가 호스팅하는 투표 페이지로 전달되고, 피드백의 기본 회신 주소로 사용될 수 있습니다.',
    notSharing: '이메일이 저장되지 않습니다. 개인 정보는 보호되지만, 향후 투표 회신, 확인 질문, 드문 릴리스 노트를 놓칠 수 있습니다.',
  },
  actions: {
    doNotShare: '이메일 공유 안 함',
    save: '기본 설정 저장',
  },
  notifications: {
    invalidEmail: '올바른 회신 이메일을 추가하거나, 건너뛰려면 ‘이메일 주소 공유 안 함’을 선택하세요.',
    saved: '이 설치의 연락 기본 설정을 저장했습니다.',
  },
};
