// The settings window's Fonts page.

export const fontsPage = {
  wholeApp: {
    heading: 'V5 앱 전체 글꼴',
    useShell: '셸 UI 글꼴을 앱 전체에 사용',
    useAssistant: 'AI 도움말 글꼴을 앱 전체에 사용',
    note: '글꼴 패밀리, Google 글꼴, 두께, 간격, 텍스트 변환을 셸, 탭, 도크, 설정, AI 도움말, 상태 표시줄에 복사하며, 각 영역의 크기는 그대로 유지합니다.',
  },
  zones: {
    shell: '셸(UI)',
    tabs: '탭',
    presetDock: '명령 도크',
    settings: '설정 대화 상자',
    assistant: 'AI 도움말 창',
    statusBar: '상태 표시줄',
  },
  systemDefault: '(시스템 기본값)',
  defaultMono: '(기본 고정폭)',
  bundledSuffix: ' (기본 포함)',
  systemSuffix: ' (시스템)',
  localSuffix: ' (로컬)',
  detectedSuffix: ' (감지됨)',
  customStack: '사용자 지정 글꼴 스택',
  fontStack: '글꼴 스택',
  size: '크기',
  weight: '두께',
  boldWeight: '굵은 글꼴 두께',
  google: {
    heading: 'Google 글꼴',
    enable: 'Google 글꼴 불러오기 사용',
    note: '기본적으로 꺼져 있습니다. 끄면 현재 테마가 기본 포함 글꼴로 제한되고, 아래 선택기에도 기본 포함 글꼴만 표시됩니다.',
  },
  terminal: {
    heading: '터미널 글꼴',
    brightBold: '굵은 텍스트에 밝은 ANSI 색상 사용',
    detecting: '이 글꼴에서 어떤 두께가 다르게 렌더링되는지 확인하는 중...',
    detected: '이 앱에서 구별될 것으로 보이는 두께: {{weights}}. 렌더링 결과에 따른 추정이며 OS 글꼴 목록이 아닙니다.',
    fileWeights: '이 글꼴 파일의 실제 두께: {{weights}}.',
    files: '파일: {{files}}.',
  },
};
