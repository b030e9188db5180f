// Texts of the status bar.

export const statusBar = {
  renderer: {
    button: '렌더러: {{renderer}}',
    inactive: '비활성',
    choose: '터미널 렌더러 선택',
    preference: '렌더러 기본 설정',
    webglPreferred: 'WebGL 우선',
    canvasOnly: 'Canvas만',
    domMode: 'DOM 모드',
    domUnavailable: 'xterm.js 5.5에서는 DOM을 렌더러 모드로 선택할 수 없습니다.',
  },
  gpu: {
    on: 'GPU 켜짐',
    fallback: 'GPU 대체',
    off: 'GPU 꺼짐',
  },
  links: '링크 켜짐',
  gradient: '그라데이션',
  tabPosition: '탭 {{current}}/{{total}}',
  layout_other: '레이아웃 창 {{count}}개',
  perf: '성능 F{{fitCount}}/{{averageFitMs}}ms S{{snapshotCount}}/{{averageSnapshotMs}}ms O{{outputKb}}KB L{{layoutSyncCount}}',
  zoom: {
    out: '터미널 글자 축소',
    in: '터미널 글자 확대',
    reset: '터미널 글자 크기 재설정',
  },
  aiDebug: 'AI 디버그',
  feedback: '피드백',
  agent: {
    button: '에이전트 안내',
    tooltip: '에이전트 CLI 안내를 클립보드에 복사',
    copied: '에이전트 안내를 클립보드에 복사했습니다.',
    copiedPartly: '에이전트 안내를 복사했지만 자동화 도우미 하나를 아직 사용할 수 없습니다.',
    failed: '에이전트 안내를 복사할 수 없습니다.',
  },
  aiHelp: 'AI 도움말',
  share: '공유',
};
