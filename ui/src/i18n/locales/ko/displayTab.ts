// Texts of the web page tab.

export const displayTab = {
  kicker: 'Harrowmint 디스플레이',
  openWindow: '별도 창에서 열기',
  openBrowser: '브라우저에서 열기',
  linkedPage: '연결된 웹 페이지',
  loadingHost:
    '{{host}}을(를) 이 탭 안에서 불러오고 있습니다. 일부 웹사이트는 자체 X-Frame-Options 또는 Content-Security-Policy frame-ancestors 헤더로 iframe 삽입을 거부합니다.',
  loadingPage:
    '이 페이지를 이 탭 안에서 불러오고 있습니다. 일부 웹사이트는 자체 X-Frame-Options 또는 Content-Security-Policy frame-ancestors 헤더로 iframe 삽입을 거부합니다.',
  limitedNotice: '‘탭에서 모든 웹사이트 허용’이 꺼져 있으므로 인라인 웹사이트 탭은 {{host}}(으)로 제한됩니다.',
  limitedHelp: '외부 사이트를 다시 Harrowmint 탭에 표시하려면 설정 > 고급 > 보안에서 ‘탭에서 모든 웹사이트 허용’을 다시 켜세요.',
  frameTitle: '연결된 웹 페이지: {{title}}',
};
